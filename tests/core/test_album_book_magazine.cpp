// The Músicas, Livros and Revistas tabs on the core (their field tables and
// the order of their checks are tested over every tab from the documented
// tables): buttons, exit handlers, reset, the official-site rule and whole
// posts against golden files. One table of cases runs over the three tabs.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "registered_tab.h"
#include "tab_checks.h"
#include "core/form/field_def.h"
#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "core/form/memory_form.h"
#include "core/post/official_site.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;

namespace {

// Folder given by the build; every golden form and post is read below it.
const QString dataDir = QStringLiteral(ROZEVUZ_TEST_DATA);
const QStringList sheets = {u"tbs_musicas"_s, u"tbs_ebooks"_s, u"tbs_revistas"_s};

// An unreadable file stops the whole test run with qFatal instead of failing a single test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// The extension includes the dot: ("tbs_ebooks", "full", ".txt") gives <data>/tbs_ebooks/full.txt.
QString postPath(const QString &sheet, const QString &name, const char *extension)
{
    return dataDir + u'/' + sheet + u'/' + name + QLatin1StringView(extension);
}

// Parsing from bytes lets a test edit the JSON first; a form that fails to parse stops the run.
FormFile loadForm(const QByteArray &json)
{
    FormFile file;
    QString error;
    if (!parseFormFile(json, file, error))
        qFatal("bad form file: %s", qPrintable(error));
    return file;
}

FormFile loadForm(const QString &sheet, const QString &name)
{
    return loadForm(readFile(postPath(sheet, name, ".json")));
}

// The required fields in validation order, from the tab's documented table.
QStringList validationOrder(const QString &sheet)
{
    // Only the names are kept, in the order of the required places in the documented table.
    QStringList names;
    for (const testsupport::DocumentedField &f : tabchecks::validationOrder(sheet))
        names.append(f.name);
    return names;
}

// One string per field, holding its text, selected index and shown or hidden. Comparing two
// snapshots therefore compares all three for every field of the tab at once.
QStringList snapshot(const TabDef &tab, const MemoryForm &form)
{
    QStringList values;
    for (const FieldDef &f : tab.fields) {
        values.append(f.name + u'=' + form.text(f.name) + u'#' + QString::number(form.selectedIndex(f.name))
                      + (form.isVisible(f.name) ? u" shown"_s : u" hidden"_s));
    }
    return values;
}

// Shared data function: one row per sheet, named after that sheet.
void addSheetRows()
{
    QTest::addColumn<QString>("sheet");
    for (const QString &sheet : sheets)
        QTest::newRow(qPrintable(sheet)) << sheet;
}

} // namespace

class TestAlbumBookMagazine : public QObject
{
    Q_OBJECT

private slots:
    void declaresButtonsAndUpload_data();
    void declaresButtonsAndUpload();
    void yearFieldsTakeTenCharacters_data();
    void yearFieldsTakeTenCharacters();
    void exitHandlersPaintTheirOwnField_data() { addSheetRows(); }
    void exitHandlersPaintTheirOwnField();
    void resetRestoresTheOpeningState_data() { addSheetRows(); }
    void resetRestoresTheOpeningState();
    void officialSite_data();
    void officialSite();
    void typedItemInFormFileIsNotChosen_data();
    void typedItemInFormFileIsNotChosen();
    void composeCommandWritesTheExamples_data();
    void composeCommandWritesTheExamples();
};

void TestAlbumBookMagazine::declaresButtonsAndUpload_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("generate");
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QString>("imageField");
    QTest::addColumn<QString>("upload");
    QTest::addColumn<QString>("sharingCaption");
    QTest::newRow("music") << u"tbs_musicas"_s << u"btn_gerarmusica"_s << u"btn_limparmusica"_s
                           << u"edt_postermusica"_s << u"btn_uppmusica"_s << u"lbl_compartmusica"_s;
    QTest::newRow("book") << u"tbs_ebooks"_s << u"btn_gerarebook"_s << u"btn_limparebook"_s << u"edt_posterebook"_s
                          << u"btn_upplivro"_s << u"lbl_compartebook"_s;
    QTest::newRow("magazine") << u"tbs_revistas"_s << u"btn_gerarrev"_s << u"btn_limparrev"_s << u"edt_posterrev"_s
                              << u"btn_upprev"_s << u"lbl_compartrev"_s;
}

void TestAlbumBookMagazine::declaresButtonsAndUpload()
{
    QFETCH(QString, sheet);
    QFETCH(QString, generate);
    QFETCH(QString, clear);
    QFETCH(QString, imageField);
    QFETCH(QString, upload);
    QFETCH(QString, sharingCaption);
    const TabDef &tab = testsupport::registeredTab(sheet);
    QCOMPARE(tab.generateButton, generate);
    QCOMPARE(tab.clearButton, clear);
    // Exactly one field of each tab must declare an upload button, and it must be the image field.
    QStringList withUpload;
    for (const FieldDef &f : tab.fields) {
        if (!f.uploadButton.isEmpty())
            withUpload.append(f.name);
    }
    QCOMPARE(withUpload, QStringList{imageField});
    QCOMPARE(tab.field(imageField)->uploadButton, upload);
    QCOMPARE(tab.field(tab.sharing->selector())->labelName, sharingCaption);
}

void TestAlbumBookMagazine::yearFieldsTakeTenCharacters_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("field");
    QTest::newRow("music year") << u"tbs_musicas"_s << u"edt_anomusica"_s;
    QTest::newRow("book year") << u"tbs_ebooks"_s << u"edt_anoebook"_s;
    QTest::newRow("magazine release") << u"tbs_revistas"_s << u"edt_lancamentorev"_s;
}

void TestAlbumBookMagazine::yearFieldsTakeTenCharacters()
{
    QFETCH(QString, sheet);
    QFETCH(QString, field);
    const TabDef &tab = testsupport::registeredTab(sheet);
    // A ten-character limit fits "01/02/2003"; the eleven-character text set next is cut to its
    // first ten characters.
    QCOMPARE(tab.field(field)->maxLength, 10);
    MemoryForm form(tab.fields);
    form.setText(field, u"01/02/20031"_s);
    QCOMPARE(form.text(field), u"01/02/2003"_s);
}

void TestAlbumBookMagazine::exitHandlersPaintTheirOwnField()
{
    QFETCH(QString, sheet);
    const TabDef &tab = testsupport::registeredTab(sheet);
    QStringList withHandler;
    for (const FieldDef &field : tab.fields) {
        // Each field with an exit handler must target only itself, and running the handler must
        // clear a highlight set just before.
        const QStringList targets = tab.exitTargets(field.name);
        if (targets.isEmpty())
            continue;
        QCOMPARE(targets, QStringList{field.name});
        withHandler.append(field.name);
        MemoryForm form(tab.fields);
        form.highlight(field.name);
        runExitHandler(tab, form, field.name);
        QVERIFY(!form.isHighlighted(field.name));
    }
    // Exactly the fields a check can highlight have one.
    QStringList expected = validationOrder(sheet);
    withHandler.sort();
    expected.sort();
    QCOMPARE(withHandler, expected);
}

void TestAlbumBookMagazine::resetRestoresTheOpeningState()
{
    QFETCH(QString, sheet);
    const TabDef &tab = testsupport::registeredTab(sheet);
    FormFile file = loadForm(sheet, u"full"_s);
    MemoryForm &form = file.form;
    // The full form shows the sharing link memo or the torrent label, so the reset has shown state
    // to undo.
    QVERIFY(form.isVisible(tab.sharing->linkMemo()) || form.isVisible(tab.sharing->torrentLabel()));
    // The last required field is highlighted so the test can later see that the reset leaves
    // highlights alone.
    const QString highlighted = validationOrder(sheet).last();
    form.highlight(highlighted);

    resetTab(tab, form);

    // After the reset, every field's text, index and visibility equals that of a freshly built
    // form, and focus is on the first required field.
    QCOMPARE(snapshot(tab, form), snapshot(tab, MemoryForm(tab.fields)));
    QCOMPARE(form.focused(), validationOrder(sheet).first());
    // Colours are not the reset's business.
    QVERIFY(form.isHighlighted(highlighted));
}

void TestAlbumBookMagazine::officialSite_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("expected");
    const QString label = u"[b]Site Oficial:[/b] "_s;
    QTest::newRow("left at the default") << u"http://"_s << QString();
    QTest::newRow("any seven characters") << u"abc.com"_s << QString();
    QTest::newRow("emptied") << QString() << label + u"\r\n"_s;
    QTest::newRow("shorter than the default") << u"www.a"_s << label + u"www.a\r\n"_s;
    QTest::newRow("one past the default") << u"http://x"_s << label + u"http://x\r\n"_s;
}

void TestAlbumBookMagazine::officialSite()
{
    QFETCH(QString, site);
    QFETCH(QString, expected);
    MemoryForm form(testsupport::registeredTab(u"tbs_musicas"_s).fields);
    form.setText(u"edt_sitemusica"_s, site);
    TopicBuffer buffer;
    addOfficialSite(form, buffer, u"edt_sitemusica"_s);
    QCOMPARE(buffer.text(), expected);
}

void TestAlbumBookMagazine::typedItemInFormFileIsNotChosen_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("list");
    for (const QString &sheet : sheets) {
        // One row for each required combo box (a name starting with cbb_) across the three sheets.
        for (const QString &name : validationOrder(sheet)) {
            if (name.startsWith(u"cbb_"))
                QTest::addRow("%s", qPrintable(name)) << sheet << name;
        }
    }
}

// The list shows the text of one of its items, yet no item is selected: the
// check stops there.
void TestAlbumBookMagazine::typedItemInFormFileIsNotChosen()
{
    QFETCH(QString, sheet);
    QFETCH(QString, list);
    const TabDef &tab = testsupport::registeredTab(sheet);
    // The second item is used, so each list needs at least two items.
    const QString item = tab.field(list)->items.at(1);
    QByteArray json = readFile(postPath(sheet, u"minimal"_s, ".json"));
    // Finds the field's `"name": "` in minimal.json and replaces everything from the key through
    // the value's closing quote with an object holding the item's text and index -1.
    const QByteArray chosenLine = "\"" + list.toUtf8() + "\": \"";
    const qsizetype at = json.indexOf(chosenLine);
    QVERIFY(at >= 0);
    // end is the value's closing quote, so the replaced length end + 1 - at covers the key, the
    // colon and the quoted value.
    const qsizetype end = json.indexOf('"', at + chosenLine.size());
    const QByteArray typed = "\"" + list.toUtf8() + "\": {\"text\": \"" + item.toUtf8() + "\", \"index\": -1}";
    json.replace(at, end + 1 - at, typed);
    FormFile file = loadForm(json);
    QCOMPARE(file.form.text(list), item);
    QCOMPARE(file.form.selectedIndex(list), -1);
    TopicBuffer buffer;
    // composeTopic returns the name of the field it stopped on, and the list must also end up
    // highlighted.
    QCOMPARE(composeTopic(tab, file.form, buffer), list);
    QVERIFY(file.form.isHighlighted(list));
}

void TestAlbumBookMagazine::composeCommandWritesTheExamples_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("music") << u"musica"_s << u"tbs_musicas"_s;
    QTest::newRow("book") << u"livro"_s << u"tbs_ebooks"_s;
    QTest::newRow("magazine") << u"revista"_s << u"tbs_revistas"_s;
}

// The example forms are the full golden posts without the group settings,
// which a member's config.ini gives; here the form file gives them.
void TestAlbumBookMagazine::composeCommandWritesTheExamples()
{
    QFETCH(QString, example);
    QFETCH(QString, sheet);
    QJsonObject form = QJsonDocument::fromJson(readFile(QStringLiteral(ROZEVUZ_EXAMPLES) + u'/' + example
                                                        + u".json"_s)).object();
    QJsonObject fields = form.value(u"fields").toObject();
    // The example forms must not already carry edt_nick, so the three group fields are added here
    // rather than overwritten.
    QVERIFY(!fields.contains(u"edt_nick"));
    fields.insert(u"edt_imggrupo"_s, u"http://img.example/grupo.png"_s);
    fields.insert(u"edt_grupo"_s, u"Kalvora Som"_s);
    fields.insert(u"edt_nick"_s, u"Zeca"_s);
    form.insert(u"fields"_s, fields);
    QTemporaryDir dir;
    QFile file(dir.filePath(u"form.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(form).toJson());
    file.close();
    QProcess rozevuz;
    rozevuz.setWorkingDirectory(dir.path());
    // With "-o -" the post is expected on standard output, which is compared byte for byte with
    // the full golden post.
    rozevuz.start(QStringLiteral(ROZEVUZ_BINARY), {u"compose"_s, file.fileName(), u"-o"_s, u"-"_s});
    // waitForFinished gives false if the process has not ended within its default timeout.
    QVERIFY(rozevuz.waitForFinished());
    QCOMPARE(rozevuz.exitCode(), 0);
    QCOMPARE(rozevuz.readAllStandardOutput(), readFile(postPath(sheet, u"full"_s, ".txt")));
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestAlbumBookMagazine)
#include "test_album_book_magazine.moc"
