// libFuzzer target for the form-file reader: any bytes at all must keep the
// properties that checkFormFileProperties states.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "form_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString problem = checkFormFileProperties(bytes);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}
