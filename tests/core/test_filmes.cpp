// The Filmes tab on the core: what its field table leaves out, exit handlers, reset,
// and whole movie posts against golden files.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "field_table.h"
#include "registered_tab.h"
#include "core/form/field_def.h"
#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "core/form/memory_form.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;

namespace {

// Folder named by the MOVIE_POSTS macro; loadForm, the golden comparison and the compose runs all
// read their forms and expected posts from here.
const QString postsDir = QStringLiteral(MOVIE_POSTS);

// Aborts the whole test run when the file cannot be opened, so a missing fixture stops everything
// instead of being compared as empty bytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Reads <name>.json from the posts folder; a parse failure is fatal and names the form along with
// the parser's message.
FormFile loadForm(const QString &name)
{
    FormFile file;
    QString error;
    if (!parseFormFile(readFile(postsDir + u'/' + name + u".json"_s), file, error))
        qFatal("%s: %s", qPrintable(name), qPrintable(error));
    return file;
}

// The validation order, from the tab's documented field table.
QStringList documentedValidationOrder()
{
    // QMap keeps its keys sorted, so values() returns the names in ascending requiredPlace order;
    // fields with place 0 are not required and are skipped, and if two fields share a place, the
    // later one replaces the earlier.
    QMap<int, QString> byPlace;
    for (const testsupport::DocumentedField &f :
         testsupport::readFieldTable(QStringLiteral(MOVIE_POSTS) + u"/fields.md"_s)) {
        if (f.requiredPlace > 0)
            byPlace.insert(f.requiredPlace, f.name);
    }
    return byPlace.values();
}

// Built once, at static initialisation, and shared by exitHandlers_data and
// onlyTheTableHasExitHandlers.
const QStringList validationOrder = documentedValidationOrder();

// Everything of the form a test compares: the input fields' values and the
// section's visibility.
QStringList snapshot(const TabDef &tab, const MemoryForm &form)
{
    QStringList values;
    for (const FieldDef &f : tab.fields) {
        // One entry per field, as name=text#index on|off shown|hidden; for example, a field
        // holding "Filme" with item 2 selected, checked and visible reads "edt_nomefilme=Filme#2
        // on shown". Highlight and focus are not included, so tests check those separately.
        values.append(f.name + u'=' + form.text(f.name) + u'#' + QString::number(form.selectedIndex(f.name))
                      + (form.isChecked(f.name) ? u" on"_s : u" off"_s)
                      + (form.isVisible(f.name) ? u" shown"_s : u" hidden"_s));
    }
    return values;
}

} // namespace

class TestFilmes : public QObject
{
    Q_OBJECT

private slots:
    void declaresWhatTheTableLeavesOut();
    void declaresTheVideoInformationButton();
    void passesAtTheBoundaries();
    void exitHandlers_data();
    void exitHandlers();
    void onlyTheTableHasExitHandlers();
    void resetRestoresTheOpeningState();
    void generationLeavesTheFormAsItWas();
    void composeCommandWritesTheMoviePost();
    void composeCommandNamesTheMissingField();
    void formFileRefusesLabelsAndButtons_data();
    void formFileRefusesLabelsAndButtons();
};

void TestFilmes::declaresWhatTheTableLeavesOut()
{
    // Covers values that fields.md does not carry: a hint, a label name and the tab's note.
    const TabDef &tab = testsupport::registeredTab(u"tbs_filmes"_s);
    QCOMPARE(tab.field(u"edt_trailerfilme"_s)->hint, u"Exemplo: [youtube]ID do Video[/youtube]"_s);
    QCOMPARE(tab.field(u"cbb_compartfilme"_s)->labelName, u"lbt_compartilhamentofilme"_s);
    QCOMPARE(tab.noteName, u"lbl_preenfilme"_s);
    QCOMPARE(tab.noteText, u"* Preenchimento obrigatório"_s);
}

// The buttons and the upload buttons are checked against fields.md
// (test_tab_framework); the video information button is not a field there.
void TestFilmes::declaresTheVideoInformationButton()
{
    const TabDef &tab = testsupport::registeredTab(u"tbs_filmes"_s);
    const FieldDef *mediainfo = tab.field(u"btn_mediainfofilme"_s);
    QVERIFY(mediainfo);
    QCOMPARE(mediainfo->kind, FieldKind::Button);
    QCOMPARE(mediainfo->caption, u"Obter Informações do Video"_s);
    QCOMPARE(mediainfo->hint, u"Obter Informações do Video"_s);
}

// The smallest inputs that should still pass: a single space in required text fields and a memo of
// only a space and CR LF.
void TestFilmes::passesAtTheBoundaries()
{
    FormFile file = loadForm(u"minimal"_s);
    MemoryForm &form = file.form;
    form.setText(u"edt_nomefilme"_s, u" "_s);
    form.setText(u"edt_tamanhofilme"_s, u" "_s);
    form.setText(u"edt_posterfilme"_s, u"http://x"_s);
    form.setText(u"edt_screen01filme"_s, u"http://y"_s);
    form.setText(u"edt_screen02filme"_s, u"http://z"_s);
    form.setText(u"mem_sinopsefilme"_s, u" \r\n"_s);
    TopicBuffer buffer;
    // An empty string from composeTopic means no field failed its check.
    QCOMPARE(composeTopic(testsupport::registeredTab(u"tbs_filmes"_s), form, buffer), QString());
    QVERIFY(buffer.text().endsWith(u"[/table]\r\n"));
}

// One row for each required field, in documented order, plus three fields that are never validated
// but still have handlers.
void TestFilmes::exitHandlers_data()
{
    QTest::addColumn<QString>("field");
    for (const QString &name : validationOrder)
        QTest::newRow(qPrintable(name)) << name;
    // Never highlighted by the checks, but they paint themselves back all the same.
    for (const char *name : {"cbb_formatofilme", "edt_screen03filme", "edt_screen04filme"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFilmes::exitHandlers()
{
    QFETCH(QString, field);
    // A fresh form built from the tab's fields alone, with no form file behind it.
    MemoryForm form(testsupport::registeredTab(u"tbs_filmes"_s).fields);
    // A second, unrelated field is highlighted as well, so the test can show that the handler
    // leaves it alone.
    form.highlight(field);
    form.highlight(u"edt_nomeoriginalfilme"_s);
    runExitHandler(testsupport::registeredTab(u"tbs_filmes"_s), form, field);
    QVERIFY(!form.isHighlighted(field));
    // It paints its own control only.
    QVERIFY(form.isHighlighted(u"edt_nomeoriginalfilme"_s));
}

// Every field with exit targets must target only itself, and the set of such fields must equal the
// required fields plus the three extras. Both lists are sorted first because tab order and
// validation order differ.
void TestFilmes::onlyTheTableHasExitHandlers()
{
    QStringList withHandler;
    const TabDef &tab = testsupport::registeredTab(u"tbs_filmes"_s);
    for (const FieldDef &field : tab.fields) {
        const QStringList targets = tab.exitTargets(field.name);
        if (targets.isEmpty())
            continue;
        QCOMPARE(targets, QStringList{field.name});
        withHandler.append(field.name);
    }
    QStringList expected = validationOrder;
    expected << u"cbb_formatofilme"_s << u"edt_screen03filme"_s << u"edt_screen04filme"_s;
    withHandler.sort();
    expected.sort();
    QCOMPARE(withHandler, expected);
}

void TestFilmes::resetRestoresTheOpeningState()
{
    const TabDef &tab = testsupport::registeredTab(u"tbs_filmes"_s);
    FormFile file = loadForm(u"full"_s);
    MemoryForm &form = file.form;
    // The full form shows this memo, so the reset has a visibility change to undo, not only
    // values.
    QVERIFY(form.isVisible(u"mem_multed2kfilme"_s));
    // A highlight and a focus elsewhere are set so the test can tell which of them the reset
    // touches.
    form.highlight(u"cbb_legendafilme"_s);
    form.setFocus(u"edt_tamanhofilme"_s);

    resetTab(tab, form);

    // A form built only from the tab's fields is the state a new tab opens in; after the reset,
    // the snapshots must match it exactly.
    const MemoryForm opening(tab.fields);
    QStringList after = snapshot(tab, form);
    QStringList expected = snapshot(tab, opening);
    QCOMPARE(after, expected);
    QCOMPARE(form.focused(), u"edt_nomefilme"_s);
    // Colours are not the reset's business.
    QVERIFY(form.isHighlighted(u"cbb_legendafilme"_s));
}

// Composing twice must give identical bytes and leave the snapshot unchanged, so composeTopic
// neither edits the form nor depends on an earlier run.
void TestFilmes::generationLeavesTheFormAsItWas()
{
    FormFile file = loadForm(u"full"_s);
    const QStringList before = snapshot(testsupport::registeredTab(u"tbs_filmes"_s), file.form);
    TopicBuffer first;
    TopicBuffer second;
    QCOMPARE(composeTopic(testsupport::registeredTab(u"tbs_filmes"_s), file.form, first), QString());
    QCOMPARE(composeTopic(testsupport::registeredTab(u"tbs_filmes"_s), file.form, second), QString());
    QCOMPARE(first.bytes(), second.bytes());
    QCOMPARE(snapshot(testsupport::registeredTab(u"tbs_filmes"_s), file.form), before);
}

// Runs the ROZEVUZ_BINARY program as compose <full.json> -o <out> inside a temporary folder; it
// must exit 0 and write a post byte-identical to full.txt.
void TestFilmes::composeCommandWritesTheMoviePost()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"post.txt"_s);
    QProcess rozevuz;
    rozevuz.setWorkingDirectory(dir.path());
    rozevuz.start(QStringLiteral(ROZEVUZ_BINARY), {u"compose"_s, postsDir + u"/full.json"_s, u"-o"_s, out});
    // False if the process fails to start or does not finish within waitForFinished's default
    // timeout.
    QVERIFY(rozevuz.waitForFinished());
    QCOMPARE(rozevuz.exitCode(), 0);
    QCOMPARE(readFile(out), readFile(postsDir + u"/full.txt"_s));
}

void TestFilmes::composeCommandNamesTheMissingField()
{
    QTemporaryDir dir;
    QFile form(dir.filePath(u"form.json"_s));
    QVERIFY(form.open(QIODevice::WriteOnly));
    // The selector's item typed by hand: everything else passes.
    QByteArray json = readFile(postsDir + u"/minimal.json"_s);
    // Turns the selector's plain value into an object with index -1, so the text is present but no
    // item is selected. If minimal.json lacks this exact text, nothing is replaced and the
    // exit-code check fails.
    json.replace("\"cbb_compartfilme\": \"torrent\"", "\"cbb_compartfilme\": {\"text\": \"torrent\", \"index\": -1}");
    form.write(json);
    form.close();
    QProcess rozevuz;
    rozevuz.setWorkingDirectory(dir.path());
    rozevuz.start(QStringLiteral(ROZEVUZ_BINARY), {u"compose"_s, form.fileName(), u"-o"_s, u"out.txt"_s});
    QVERIFY(rozevuz.waitForFinished());
    // A failed validation must exit with 1, name the field on stderr and create no output file.
    QCOMPARE(rozevuz.exitCode(), 1);
    QVERIFY(rozevuz.readAllStandardError().contains("cbb_compartfilme"));
    QVERIFY(!QFile::exists(dir.filePath(u"out.txt"_s)));
}

// Two labels and a button: controls that show a caption and take no input.
void TestFilmes::formFileRefusesLabelsAndButtons_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("instruction label") << u"lbl_httpfilme"_s;
    QTest::newRow("multiple label") << u"lbl_compartmultfilme"_s;
    QTest::newRow("video information button") << u"btn_mediainfofilme"_s;
}

// A form file sets what the member types or picks, never a caption.
void TestFilmes::formFileRefusesLabelsAndButtons()
{
    QFETCH(QString, control);
    // Smallest form file that sets only this control; parsing must fail, and the error must name
    // the control.
    const QByteArray json = "{\"tab\": \"tbs_filmes\", \"fields\": {\"" + control.toUtf8() + "\": \"x\"}}";
    FormFile file;
    QString error;
    QVERIFY(!parseFormFile(json, file, error));
    QVERIFY2(error.contains(control), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestFilmes)
#include "test_filmes.moc"
