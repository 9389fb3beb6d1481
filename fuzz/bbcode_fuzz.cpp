// libFuzzer target for the BBCode reading: any bytes at all must keep the
// properties that checkBbcodeProperties states.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bbcode_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString problem = checkBbcodeProperties(bytes);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}
