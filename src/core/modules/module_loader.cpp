#include "core/modules/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include <memory>
#include <vector>

#include "core/files/places.h"

using namespace Qt::StringLiterals;

namespace {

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

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
constexpr bool sanitized = __has_feature(address_sanitizer);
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
    const auto override = testOverrides().constFind(name);
    if (override != testOverrides().cend())
        return override->isEmpty() ? QStringList() : QStringList{*override};
    const QDir dir(executableDir);
    return {dir.filePath(name),
            QDir::cleanPath(dir.filePath(QStringLiteral(ROZEVUZ_MODULE_DIR_FROM_BIN) + u'/' + name))};
}

QFunctionPointer resolveModuleSymbol(RunTimeModule module, const char *symbol, QString *error, SymbolSearch search)
{
    QFunctionPointer &function = resolved()[moduleName(module)][QByteArray(symbol)];
    if (!function) {
        QString openedFileName;
        function = resolveFrom(module, executableFolder(), symbol, search, error, &openedFileName);
    }
    return function;
}

bool moduleLoaded(RunTimeModule module)
{
    for (const QFunctionPointer function : resolved().value(moduleName(module)))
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
    testOverrides().insert(moduleName(module), fileName);
    resolved().remove(moduleName(module));
}

void setModuleMissingForTests(RunTimeModule module)
{
    setModuleFileForTests(module, QString());
}

void resetModuleForTests(RunTimeModule module)
{
    testOverrides().remove(moduleName(module));
    resolved().remove(moduleName(module));
}
