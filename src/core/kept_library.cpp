#include "core/kept_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <memory>
#include <vector>

namespace {

// Destroying a QLibrary does not unload it, so the code stays in memory for
// the objects it made, while the QLibrary objects themselves are freed at exit.
std::vector<std::unique_ptr<QLibrary>> &keptLibraries()
{
    static std::vector<std::unique_ptr<QLibrary>> libraries;
    return libraries;
}

} // namespace

QFunctionPointer resolveInKeptLibrary(const QString &fileName, const char *symbol, QString *error,
                                      QString *openedFileName)
{
    auto library = std::make_unique<QLibrary>(fileName);
    const QFunctionPointer function = library->resolve(symbol);
    if (!function) {
        *error = library->errorString();
        return nullptr;
    }
    if (openedFileName)
        *openedFileName = library->fileName();
    keptLibraries().push_back(std::move(library));
    return function;
}

QString moduleBesideExecutable(const QString &baseName, const QString &overridden)
{
    if (!overridden.isEmpty())
        return overridden;
    return QDir(QCoreApplication::applicationDirPath()).filePath(baseName);
}
