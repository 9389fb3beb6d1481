#include "core/modules/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include <memory>
#include <mutex>
#include <vector>

#include "core/files/places.h"

using namespace Qt::StringLiterals;

namespace {

// The loader is called from any thread (the spelling thread opens its module
// while the window's thread may open the network's): one lock over its
// tables. It is not held while a library opens, so a thread that wants a
// module already open never waits for another's slow open.
std::mutex &loaderLock()
{
    static std::mutex lock;
    return lock;
}

// What a test said about a module: opened from this file, or missing (an
// empty file name).
QHash<QString, QString> &testOverrides()
{
    static QHash<QString, QString> overrides;
    return overrides;
}

// The functions already found, by module, then symbol.
QHash<QString, QHash<QByteArray, QFunctionPointer>> &resolved()
{
    static QHash<QString, QHash<QByteArray, QFunctionPointer>> functions;
    return functions;
}

// Destroying a QLibrary does not unload it, so the code stays in memory for
// the objects it made, while the QLibrary objects themselves are freed at exit.
std::vector<std::unique_ptr<QLibrary>> &keptLibraries()
{
    static std::vector<std::unique_ptr<QLibrary>> libraries;
    return libraries;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
constexpr bool sanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool sanitized = false;
#endif

QFunctionPointer resolveIn(const QString &fileName, const char *symbol, SymbolSearch search, QString *error,
                           QString *openedFileName)
{
    auto library = std::make_unique<QLibrary>(fileName);
    if (search == SymbolSearch::OwnLibrariesFirst && !sanitized)
        library->setLoadHints(QLibrary::DeepBindHint);
    const QFunctionPointer function = library->resolve(symbol);
    if (!function) {
        *error = library->errorString();
        return nullptr;
    }
    *openedFileName = library->fileName();
    const std::scoped_lock locked(loaderLock());
    keptLibraries().push_back(std::move(library));
    return function;
}

QFunctionPointer resolveFrom(RunTimeModule module, const QString &executableDir, const char *symbol,
                             SymbolSearch search, QString *error, QString *openedFileName)
{
    if (!moduleHasEntry(module, symbol)) {
        *error = moduleName(module) + u": a função "_s + QLatin1StringView(symbol)
            + u" não está na tabela de módulos"_s;
        return nullptr;
    }
    QStringList reasons;
    for (const QString &candidate : moduleCandidates(module, executableDir)) {
        QString reason;
        if (const QFunctionPointer function = resolveIn(candidate, symbol, search, &reason, openedFileName))
            return function;
        reasons.append(reason);
    }
    *error = reasons.isEmpty() ? moduleName(module) + u": módulo ausente"_s : reasons.join(u"; ");
    return nullptr;
}

// The windows are themselves a module, opened before any application object
// exists to say where the program is; the system knows it then too.
QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return executableFolderFromSystem();
}

} // namespace

QStringList moduleCandidates(RunTimeModule module, const QString &executableDir)
{
    const QString name = moduleName(module);
    const std::scoped_lock locked(loaderLock());
    const auto override = testOverrides().constFind(name);
    if (override != testOverrides().cend())
        return override->isEmpty() ? QStringList() : QStringList{*override};
    const QDir dir(executableDir);
    return {dir.filePath(name),
            QDir::cleanPath(dir.filePath(QStringLiteral(ROZEVUZ_MODULE_DIR_FROM_BIN) + u'/' + name))};
}

QFunctionPointer resolveModuleSymbol(RunTimeModule module, const char *symbol, QString *error, SymbolSearch search)
{
    const QString name = moduleName(module);
    const QByteArray symbolName(symbol);
    {
        const std::scoped_lock locked(loaderLock());
        if (const QFunctionPointer known = resolved().value(name).value(symbolName))
            return known;
    }
    // Two threads may both open it: the system opens a library once, and the
    // first function found is the one kept.
    QString openedFileName;
    const QFunctionPointer function = resolveFrom(module, executableFolder(), symbol, search, error, &openedFileName);
    if (!function)
        return nullptr;
    const std::scoped_lock locked(loaderLock());
    QFunctionPointer &kept = resolved()[name][symbolName];
    if (!kept)
        kept = function;
    return kept;
}

bool moduleLoaded(RunTimeModule module)
{
    const QString name = moduleName(module);
    const std::scoped_lock locked(loaderLock());
    for (const QFunctionPointer function : resolved().value(name))
        if (function)
            return true;
    return false;
}

QString loadModuleFrom(RunTimeModule module, const QString &executableDir, const char *symbol, QString *error)
{
    QString openedFileName;
    resolveFrom(module, executableDir, symbol, SymbolSearch::ProgramFirst, error, &openedFileName);
    return openedFileName;
}

void setModuleFileForTests(RunTimeModule module, const QString &fileName)
{
    const QString name = moduleName(module);
    const std::scoped_lock locked(loaderLock());
    testOverrides().insert(name, fileName);
    resolved().remove(name);
}

void setModuleMissingForTests(RunTimeModule module)
{
    setModuleFileForTests(module, QString());
}

void resetModuleForTests(RunTimeModule module)
{
    const QString name = moduleName(module);
    const std::scoped_lock locked(loaderLock());
    testOverrides().remove(name);
    resolved().remove(name);
}
