// libFuzzer target for the preview: any bytes at all, read as a post and
// rendered, must keep the properties that checkPreviewProperties states.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "preview_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString problem = checkPreviewProperties(bytes);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}
