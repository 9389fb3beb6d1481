// libFuzzer target for the whole compose path, as `rozevuz compose` runs it:
// the bytes are the form file; reading, checking, composing and writing the
// post must keep the properties that checkComposeProperties states.
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "form_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir workFolder;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString problem = checkComposeProperties(bytes, workFolder.path());
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}
