// The module table against what the build makes: every module CMake builds
// has a row, every row that is not optional is built, each row's folder
// declares its module, each function a row lists is exported by its module,
// and the README's table of modules names the same modules, folders and
// libraries, in the same order.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "core/modules/module_loader.h"
#include "core/modules/module_table.h"

using namespace Qt::StringLiterals;

namespace {

// Converts by the view's own length, so no terminator is read; table names are compared as QString
// through this.
QString text(std::string_view view)
{
    return QString::fromLatin1(view.data(), qsizetype(view.size()));
}

// "name=file,name=file" from CMake: the modules it builds and their files.
QHash<QString, QString> builtModules()
{
    QHash<QString, QString> built;
    // Each pair splits at its first '=', e.g. "rozevuz_network=/b/librozevuz_network.so" gives key
    // "rozevuz_network". An empty define skips every part and gives an empty hash, which
    // everyBuiltModuleHasARow rejects.
    for (const QString &pair : QStringLiteral(ROZEVUZ_BUILT_MODULES).split(u',', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        built.insert(pair.left(equals), pair.mid(equals + 1));
    }
    return built;
}

QString readSource(const QString &relative)
{
    QFile file(QDir(QStringLiteral(ROZEVUZ_SOURCE_DIR)).filePath(relative));
    // A missing file reads as empty text, so the contains() and regex checks fail with their own
    // message instead of stopping the run.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct ReadmeRow
{
    QString module;
    QString folder;
    QString links;
};

// The rows of the README's table under "### Modules".
QList<ReadmeRow> readmeRows()
{
    const QString readme = readSource(u"README.md"_s);
    // The newlines on both sides make the heading match only as a whole line.
    const qsizetype section = readme.indexOf(u"\n### Modules\n"_s);
    if (section < 0)
        return {};
    // Searching from section + 1 skips this heading's own "\n###", so end is the next line that
    // starts with '#', the next heading; with none, the section runs to the end of the README.
    const qsizetype end = readme.indexOf(u"\n#"_s, section + 1);
    QList<ReadmeRow> rows;
    // MultilineOption lets ^ match at every line start. The first cell is a backticked word, the
    // second a backticked folder with anything after it up to the pipe, and the third cell is
    // taken whole and trimmed below.
    static const QRegularExpression row(u"^\\| `(\\w+)` \\| `([^`]+)`[^|]*\\| ([^|]+) \\|"_s,
                                        QRegularExpression::MultilineOption);
    auto match = row.globalMatch(readme.sliced(section, (end < 0 ? readme.size() : end) - section));
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        rows.append({found.captured(1), found.captured(2), found.captured(3).trimmed()});
    }
    return rows;
}

} // namespace

class TestModuleTable : public QObject
{
    Q_OBJECT

private slots:
    void everyBuiltModuleHasARow();
    void everyRowIsBuilt_data();
    void everyRowIsBuilt();
    void rowsFolderDeclaresItsModule_data();
    void rowsFolderDeclaresItsModule();
    void moduleExportsWhatItsRowLists_data();
    void moduleExportsWhatItsRowLists();
    void loaderRefusesAFunctionNotListed();
    void readmeTableIsTheTable();
};

// Checks one direction, from CMake's list to the table; everyRowIsBuilt checks the other.
void TestModuleTable::everyBuiltModuleHasARow()
{
    const QHash<QString, QString> built = builtModules();
    QVERIFY(!built.isEmpty());
    for (auto it = built.cbegin(); it != built.cend(); ++it) {
        const bool hasRow = std::any_of(moduleTable.begin(), moduleTable.end(),
                                        [&](const ModuleRow &row) { return text(row.name) == it.key(); });
        QVERIFY2(hasRow, qPrintable(it.key() + u" is built but has no row in the module table"_s));
    }
}

void TestModuleTable::everyRowIsBuilt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("optional");
    for (const ModuleRow &row : moduleTable)
        QTest::newRow(row.name.data()) << text(row.name) << row.optional;
}

void TestModuleTable::everyRowIsBuilt()
{
    QFETCH(QString, name);
    QFETCH(bool, optional);
    // An optional row is skipped only when it is not built; a built optional module still has to
    // pass the check below.
    if (optional && !builtModules().contains(name))
        QSKIP("built only where its library is found");
    QVERIFY2(builtModules().contains(name), qPrintable(name + u" has a row but CMake builds no such module"_s));
}

void TestModuleTable::rowsFolderDeclaresItsModule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    for (const ModuleRow &row : moduleTable)
        QTest::newRow(row.name.data()) << text(row.name) << text(row.folder);
}

void TestModuleTable::rowsFolderDeclaresItsModule()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    const QString cmake = readSource(folder + u"CMakeLists.txt"_s);
    // The folder is joined to the file name directly, so it must end in '/'. The trailing space
    // keeps one name from matching a longer name that starts with it.
    QVERIFY2(cmake.contains(u"rozevuz_add_module("_s + name + u' '), qPrintable(folder + u" does not declare "_s + name));
}

void TestModuleTable::moduleExportsWhatItsRowLists_data()
{
    QTest::addColumn<RunTimeModule>("module");
    QTest::addColumn<QByteArray>("symbol");
    const QHash<QString, QString> built = builtModules();
    for (const ModuleRow &row : moduleTable) {
        // Modules CMake did not build, such as an optional one whose library is absent, get no
        // rows here.
        if (!built.contains(text(row.name)))
            continue;
        for (std::string_view entry : row.entries) {
            if (!entry.empty())
                QTest::addRow("%s %s", row.name.data(), entry.data()) << row.id << QByteArray(entry.data(), qsizetype(entry.size()));
        }
    }
}

void TestModuleTable::moduleExportsWhatItsRowLists()
{
    QFETCH(RunTimeModule, module);
    QFETCH(QByteArray, symbol);
    // Points the loader at the file CMake built. It is reset right after resolving and before any
    // assertion, so a failing row leaves no override behind for the next row.
    setModuleFileForTests(module, builtModules().value(moduleName(module)));
    QString error;
    const QFunctionPointer function = resolveModuleSymbol(module, symbol.constData(), &error);
    resetModuleForTests(module);
    QVERIFY2(function, qPrintable(error));
}

void TestModuleTable::loaderRefusesAFunctionNotListed()
{
    setModuleFileForTests(RunTimeModule::Network, builtModules().value(moduleName(RunTimeModule::Network)));
    QString error;
    // The loader refuses by the table before looking in the file; its message names the module and
    // the function.
    const QFunctionPointer function = resolveModuleSymbol(RunTimeModule::Network, "rozevuz_create_keyring", &error);
    resetModuleForTests(RunTimeModule::Network);
    QVERIFY(!function);
    QCOMPARE(error, u"rozevuz_network: a função rozevuz_create_keyring não está na tabela de módulos"_s);
}

void TestModuleTable::readmeTableIsTheTable()
{
    const QList<ReadmeRow> rows = readmeRows();
    // The counts are compared first, so the loop below can pair README rows and table rows by
    // index, which also checks their order.
    QCOMPARE(rows.size(), qsizetype(moduleTable.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ModuleRow &row = moduleTable[std::size_t(i)];
        QCOMPARE(rows.at(i).module, text(row.name));
        QCOMPARE(rows.at(i).folder, text(row.folder));
        QCOMPARE(rows.at(i).links, text(row.links));
    }
}

QTEST_GUILESS_MAIN(TestModuleTable)
#include "test_module_table.moc"
