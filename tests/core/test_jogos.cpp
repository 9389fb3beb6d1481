// The Jogos tab on the core: the PC / Console choice (the
// platform check, the reactions and the reset), the checks of each platform,
// the exit handlers and whole game posts against golden files.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "registered_tab.h"
#include "test_support.h"
#include "core/form/field_def.h"
#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "core/form/memory_form.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;

namespace {

// Golden game forms are read from the data folder named after the tab.
const QString postsDir = testsupport::dataPath(u"tbs_jogospc"_s);
// The two platform radios; most tests click one of them to choose which platform's fields are
// shown.
const QString pc = u"rbt_jogopc"_s;
const QString console = u"rbt_jogoc"_s;

const TabDef &gameTab()
{
    return testsupport::registeredTab(u"tbs_jogospc"_s);
}

// A parse failure stops the whole run with qFatal, naming the form, since no later check means
// anything without it.
FormFile loadForm(const QString &name)
{
    FormFile file;
    QString error;
    if (!parseFormFile(testsupport::readBytes(postsDir + u'/' + name + u".json"_s), file, error))
        qFatal("%s: %s", qPrintable(name), qPrintable(error));
    return file;
}

// The checks after the platform's, in order, for each platform.
const QStringList pcOrder = {
    u"edt_nomejogo"_s,     u"edt_sistemajogo"_s, u"edt_posterjogo"_s,   u"mem_descricaojogo"_s,
    u"mem_configuracaojogo"_s, u"edt_idiomajogo"_s, u"edt_tamanhojogo"_s, u"cbb_midiasjogo"_s,
    u"cbb_generojogo"_s,   u"edt_screen01jogo"_s, u"edt_screen02jogo"_s, u"cbb_compartjogo"_s,
};
// Console posts check the console list where PC posts check system and configuration; all other
// fields are shared, in the same order.
const QStringList consoleOrder = {
    u"edt_nomejogo"_s,   u"cbb_consolejogo"_s, u"edt_posterjogo"_s,   u"mem_descricaojogo"_s,
    u"edt_idiomajogo"_s, u"edt_tamanhojogo"_s, u"cbb_midiasjogo"_s,   u"cbb_generojogo"_s,
    u"edt_screen01jogo"_s, u"edt_screen02jogo"_s, u"cbb_compartjogo"_s,
};

// Puts a field into a state the checks must reject. Combos get their first item's text with no
// selection (index -1), memos a text that starts with a line break, poster and screenshot links a
// bare scheme, and anything else empty text.
void breakField(MemoryForm &form, const QString &name)
{
    if (name.startsWith(u"cbb_"))
        form.setComboState(name, form.items(name).first(), -1); // an item's text typed by hand
    else if (name.startsWith(u"mem_"))
        form.setText(name, u"\r\nTexto só na segunda linha"_s);
    else if (name == u"edt_posterjogo" || name.startsWith(u"edt_screen"))
        form.setText(name, u"http://"_s);
    else
        form.setText(name, {});
}

// One string per field with its text, selected index, checked and visible state, so a mismatch
// names the field. Highlights are left out and checked on their own.
QStringList snapshot(const TabDef &tab, const MemoryForm &form)
{
    QStringList values;
    for (const FieldDef &f : tab.fields) {
        values.append(f.name + u'=' + form.text(f.name) + u'#' + QString::number(form.selectedIndex(f.name))
                      + (form.isChecked(f.name) ? u" on"_s : u" off"_s)
                      + (form.isVisible(f.name) ? u" shown"_s : u" hidden"_s));
    }
    return values;
}

// Visibility of each platform-dependent control with its caption and asterisk label, plus the
// width of the information memo.
struct PlatformView
{
    bool system, systemCaption, systemAsterisk;
    bool console, consoleCaption, consoleAsterisk;
    bool configuration, configurationCaption, configurationAsterisk;
    bool information, informationCaption;
    // Only pcView has the narrower memo: 209 against 433 for no platform or console.
    int informationWidth;
    bool operator==(const PlatformView &) const = default;
};

PlatformView viewOf(const Form &form)
{
    return {form.isVisible(u"edt_sistemajogo"_s),      form.isVisible(u"lbl_sistemajogo"_s),
            form.isVisible(u"lbl_ast38"_s),            form.isVisible(u"cbb_consolejogo"_s),
            form.isVisible(u"lbl_consolejogo"_s),      form.isVisible(u"lbl_ast48"_s),
            form.isVisible(u"mem_configuracaojogo"_s), form.isVisible(u"lbl_configuracaojogo"_s),
            form.isVisible(u"lbl_ast41"_s),            form.isVisible(u"mem_informacoesjogo"_s),
            form.isVisible(u"lbl_informacoesjogo"_s),  form.width(u"mem_informacoesjogo"_s)};
}

// Differs from consoleView only in the three console flags, which are all off here.
const PlatformView noneView = {false, false, false, false, false, false, false, false, false, true, true, 433};
const PlatformView pcView = {true, true, true, false, false, false, true, true, true, true, true, 209};
const PlatformView consoleView = {false, false, false, true, true, true, false, false, false, true, true, 433};

} // namespace

Q_DECLARE_METATYPE(PlatformView)

class TestJogos : public QObject
{
    Q_OBJECT

private slots:
    void opensWithNoPlatform();
    void noPlatformMarksBothRadios();
    void platformReactions_data();
    void platformReactions();
    void switchingKeepsTheOtherPlatformsText();
    void checksInOrder_data();
    void checksInOrder();
    void exitHandlers();
    void resetRestoresTheOpeningState();
    void consoleReadsSelecioneAfterTheReset();
    void composeCommandNamesBothRadios();
};

void TestJogos::opensWithNoPlatform()
{
    const MemoryForm form(gameTab().fields);
    QVERIFY(!form.isChecked(pc));
    QVERIFY(!form.isChecked(console));
    QVERIFY(viewOf(form) == noneView);
}

// Every field but the radios holds a valid value: the radios alone stop it.
void TestJogos::noPlatformMarksBothRadios()
{
    // Starts from the full golden form and unchecks PC, so only the radios are left invalid.
    FormFile file = loadForm(u"full"_s);
    MemoryForm &form = file.form;
    form.setChecked(pc, false);
    // Focus is put elsewhere to show that this failure moves neither focus nor values.
    form.setFocus(u"edt_tamanhojogo"_s);
    const QStringList before = snapshot(gameTab(), form);
    TopicBuffer buffer;
    buffer.add(u"the previous post"_s);

    // With no platform chosen, the failure names both radios, separated by a comma.
    QCOMPARE(composeTopic(gameTab(), form, buffer), u"rbt_jogopc, rbt_jogoc"_s);

    QVERIFY(form.isHighlighted(pc));
    QVERIFY(form.isHighlighted(console));
    QCOMPARE(form.focused(), u"edt_tamanhojogo"_s);
    for (const FieldDef &f : gameTab().fields) {
        if (f.name != pc && f.name != console)
            QVERIFY2(!form.isHighlighted(f.name), qPrintable(f.name));
    }
    QCOMPARE(snapshot(gameTab(), form), before);
    // The buffer keeps its earlier text and gains only a line ending.
    QCOMPARE(buffer.text(), u"the previous post\r\n"_s);
}

void TestJogos::platformReactions_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<PlatformView>("expected");
    QTest::newRow("PC") << QStringList{pc} << pcView;
    QTest::newRow("Console") << QStringList{console} << consoleView;
    QTest::newRow("PC then Console") << QStringList{pc, console} << consoleView;
    QTest::newRow("Console then PC") << QStringList{console, pc} << pcView;
    // Clicking the checked radio again keeps PC.
    QTest::newRow("PC twice") << QStringList{pc, pc} << pcView;
    // The reset rows show that a reset unchecks both radios and hides both platforms, and that
    // clicking afterwards still works.
    QTest::newRow("PC, reset") << QStringList{pc, u"reset"_s} << noneView;
    QTest::newRow("Console, reset") << QStringList{console, u"reset"_s} << noneView;
    QTest::newRow("PC, reset, Console") << QStringList{pc, u"reset"_s, console} << consoleView;
    QTest::newRow("Console, reset, PC") << QStringList{console, u"reset"_s, pc} << pcView;
}

void TestJogos::platformReactions()
{
    QFETCH(QStringList, clicks);
    QFETCH(PlatformView, expected);
    MemoryForm form(gameTab().fields);
    for (const QString &click : clicks) {
        if (click == u"reset")
            resetTab(gameTab(), form);
        else
            clickControl(gameTab(), form, click);
    }
    QVERIFY(viewOf(form) == expected);
    // Exactly the radio of the platform shown must be checked, and none with noneView.
    QCOMPARE(form.isChecked(pc), expected == pcView);
    QCOMPARE(form.isChecked(console), expected == consoleView);
}

void TestJogos::switchingKeepsTheOtherPlatformsText()
{
    MemoryForm form(gameTab().fields);
    clickControl(gameTab(), form, console);
    // Values typed on one platform must survive a switch to the other and back, while they are
    // hidden.
    form.setSelectedIndex(u"cbb_consolejogo"_s, 2);
    clickControl(gameTab(), form, pc);
    form.setText(u"edt_sistemajogo"_s, u"Windows"_s);
    form.setText(u"mem_configuracaojogo"_s, u"1 GB"_s);
    clickControl(gameTab(), form, console);
    QCOMPARE(form.selectedIndex(u"cbb_consolejogo"_s), 2);
    QCOMPARE(form.text(u"edt_sistemajogo"_s), u"Windows"_s);
    QCOMPARE(form.text(u"mem_configuracaojogo"_s), u"1 GB"_s);
}

void TestJogos::checksInOrder_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("position");
    // One row per position in each list; the row name gives the platform, the position counted
    // from 1, and the field.
    for (int i = 0; i < pcOrder.size(); ++i)
        QTest::addRow("PC %d %s", i + 1, qPrintable(pcOrder.at(i))) << pc << pcOrder << i;
    for (int i = 0; i < consoleOrder.size(); ++i)
        QTest::addRow("Console %d %s", i + 1, qPrintable(consoleOrder.at(i))) << console << consoleOrder << i;
}

// This field and every later one fail; so do the other platform's fields,
// which must not be looked at.
void TestJogos::checksInOrder()
{
    QFETCH(QString, platform);
    QFETCH(QStringList, order);
    QFETCH(int, position);
    FormFile file = loadForm(u"full"_s);
    MemoryForm &form = file.form;
    // The full form is a PC post, so the console list gets a valid item. Console rows need it to
    // stay valid until their own position breaks it.
    form.setSelectedIndex(u"cbb_consolejogo"_s, 1);
    clickControl(gameTab(), form, platform);
    // Breaks this field and every later one, so the failure reported must be the earliest in
    // order. For example, PC row 3 breaks edt_posterjogo onward and must stop at edt_posterjogo.
    for (int i = position; i < order.size(); ++i)
        breakField(form, order.at(i));
    // The hidden platform's fields are broken too. A failure naming one of them would mean the
    // wrong platform's checks ran.
    const QStringList otherPlatform = platform == pc ? QStringList{u"cbb_consolejogo"_s}
                                                     : QStringList{u"edt_sistemajogo"_s, u"mem_configuracaojogo"_s};
    for (const QString &name : otherPlatform)
        breakField(form, name);
    TopicBuffer buffer;
    buffer.add(u"the previous post"_s);

    const QString expected = order.at(position);
    QCOMPARE(composeTopic(gameTab(), form, buffer), expected);
    // Only the failing field is highlighted and given focus, and the buffer keeps its earlier text
    // with only a line ending added.
    QVERIFY(form.isHighlighted(expected));
    QCOMPARE(form.focused(), expected);
    for (const FieldDef &f : gameTab().fields) {
        if (f.name != expected)
            QVERIFY2(!form.isHighlighted(f.name), qPrintable(f.name));
    }
    QCOMPARE(buffer.text(), u"the previous post\r\n"_s);
}

void TestJogos::exitHandlers()
{
    const TabDef &tab = gameTab();
    // Leaving PC runs the handler for both radios; leaving console runs it only for console.
    QCOMPARE(tab.exitTargets(pc), (QStringList{pc, console}));
    QCOMPARE(tab.exitTargets(console), QStringList{console});
    MemoryForm form(tab.fields);
    form.paintSkyBlue(pc);
    form.paintSkyBlue(console);
    // Both radios start painted. Leaving console clears only console, so PC stays highlighted.
    // After console is repainted, leaving PC clears both.
    runExitHandler(tab, form, console);
    QVERIFY(form.isHighlighted(pc));
    QVERIFY(!form.isHighlighted(console));
    form.paintSkyBlue(console);
    runExitHandler(tab, form, pc);
    QVERIFY(!form.isHighlighted(pc));
    QVERIFY(!form.isHighlighted(console));

    // Every other field with an exit handler targets only itself. Together they must be exactly
    // the PC check list plus the console list.
    QStringList withHandler;
    for (const FieldDef &field : tab.fields) {
        if (field.name == pc || field.name == console || tab.exitTargets(field.name).isEmpty())
            continue;
        QCOMPARE(tab.exitTargets(field.name), QStringList{field.name});
        withHandler.append(field.name);
    }
    QStringList expected = pcOrder;
    expected << u"cbb_consolejogo"_s;
    withHandler.sort();
    expected.sort();
    QCOMPARE(withHandler, expected);
}

void TestJogos::resetRestoresTheOpeningState()
{
    const TabDef &tab = gameTab();
    FormFile file = loadForm(u"pc_multiple_all_boxes"_s);
    MemoryForm &form = file.form;
    // Changes fields that are not checked and highlights one, to show that a reset restores text
    // and visibility but keeps highlights.
    form.setText(u"edt_trailerjogo"_s, u"[youtube]t[/youtube]"_s);
    form.setText(u"edt_anojogo"_s, u"2001"_s);
    form.highlight(u"edt_idiomajogo"_s);

    resetTab(tab, form);

    QStringList after = snapshot(tab, form);
    QStringList opening = snapshot(tab, MemoryForm(tab.fields));
    // The one difference: the console list reads "Selecione", still with no item.
    const qsizetype consoleAt = opening.indexOf(u"cbb_consolejogo=Selecione...#-1 off hidden"_s);
    QVERIFY(consoleAt >= 0);
    QCOMPARE(after.at(consoleAt), u"cbb_consolejogo=Selecione#-1 off hidden"_s);
    after.removeAt(consoleAt);
    opening.removeAt(consoleAt);
    QCOMPARE(after, opening);
    QVERIFY(viewOf(form) == noneView);
    // After a reset the game name field has focus.
    QCOMPARE(form.focused(), u"edt_nomejogo"_s);
    QVERIFY(form.isHighlighted(u"edt_idiomajogo"_s));
}

void TestJogos::consoleReadsSelecioneAfterTheReset()
{
    // After a reset the console list reads "Selecione" with no item, while the genre list still
    // shows its opening "Selecione...".
    MemoryForm form(gameTab().fields);
    resetTab(gameTab(), form);
    clickControl(gameTab(), form, console);
    QVERIFY(form.isVisible(u"cbb_consolejogo"_s));
    QCOMPARE(form.text(u"cbb_consolejogo"_s), u"Selecione"_s);
    QCOMPARE(form.selectedIndex(u"cbb_consolejogo"_s), -1);
    QCOMPARE(form.text(u"cbb_generojogo"_s), u"Selecione..."_s);
}

void TestJogos::composeCommandNamesBothRadios()
{
    QTemporaryDir dir;
    QByteArray json = testsupport::readBytes(postsDir + u"/full.json"_s);
    QVERIFY(json.contains("\"rbt_jogopc\": true"));
    // Unchecks PC in the full form so that only the radios fail.
    json.replace("\"rbt_jogopc\": true", "\"rbt_jogopc\": false");
    const QString formPath = dir.filePath(u"form.json"_s);
    QVERIFY(testsupport::writeBytes(formPath, json));
    QProcess rozevuz;
    // The working directory is the temporary folder, so the relative out.txt would land there.
    rozevuz.setWorkingDirectory(dir.path());
    rozevuz.start(QStringLiteral(ROZEVUZ_BINARY), {u"compose"_s, formPath, u"-o"_s, u"out.txt"_s});
    QVERIFY(rozevuz.waitForFinished());
    // A failed compose exits with 1, names both radios on standard error, and writes no output
    // file.
    QCOMPARE(rozevuz.exitCode(), 1);
    QVERIFY(rozevuz.readAllStandardError().contains("rbt_jogopc, rbt_jogoc"));
    QVERIFY(!QFile::exists(dir.filePath(u"out.txt"_s)));
}

QTEST_GUILESS_MAIN(TestJogos)
#include "test_jogos.moc"
