// The Programas tab on the core: its field table, checks, exit handlers,
// reset, the "Site Oficial" rule and whole software posts against golden files.
#include <QDir>
#include <QFile>
#include <QTest>

#include "registered_tab.h"
#include "test_support.h"
#include "core/form/field_def.h"
#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "core/form/memory_form.h"
#include "core/post/official_site.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;

namespace {

// Built during static initialisation, before any test slot runs.
const QString postsDir = testsupport::dataPath(u"tbs_programas"_s);

const TabDef &softwareTab()
{
    return testsupport::registeredTab(u"tbs_programas"_s);
}

// Takes the fixture name without ".json". A parse error stops the whole run, naming the fixture.
FormFile loadForm(const QString &name)
{
    FormFile file;
    QString error;
    if (!parseFormFile(testsupport::readBytes(postsDir + u'/' + name + u".json"_s), file, error))
        qFatal("%s: %s", qPrintable(name), qPrintable(error));
    return file;
}

// The fields the tab checks. Here it is used only as a set: exitHandlersPaintTheirOwnField sorts
// it before comparing.
const QStringList validationOrder = {
    u"edt_nomeprograma"_s,   u"edt_versaoprograma"_s, u"edt_posterprograma"_s,  u"mem_descricaoprograma"_s,
    u"mem_configuracaoprograma"_s, u"edt_idiomaprograma"_s, u"edt_tamanhoprograma"_s, u"edt_funcaoprograma"_s,
    u"cbb_sistemaprograma"_s, u"cbb_compartprograma"_s,
};

// One string per field with its text, selected index, checked state and visibility. Comparing two
// snapshots compares all four at once, and a failure shows the field that differs. Highlight and
// focus are not included.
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

} // namespace

class TestProgramas : public QObject
{
    Q_OBJECT

private slots:
    void isRegisteredAfterTheMovieTab();
    void fieldsOpenShownOnThePage();
    void passesAtTheBoundaries();
    void exitHandlersPaintTheirOwnField();
    void resetRestoresTheOpeningState();
    void officialSiteLine_data();
    void officialSiteLine();
};

void TestProgramas::isRegisteredAfterTheMovieTab()
{
    // Index 2, and directly after tbs_filmes in contentTabs().
    QCOMPARE(softwareTab().index, 2);
    QCOMPARE(softwareTab().caption, u"Programas"_s);
    QCOMPARE(contentTabs().indexOf(&softwareTab()), contentTabs().indexOf(&testsupport::registeredTab(u"tbs_filmes"_s)) + 1);
}

// The table's order, captions, lists and required marks are checked against
// fields.md (test_tab_framework); here, that every field of the tab's own
// opens shown, with nothing chosen, inside the page.
void TestProgramas::fieldsOpenShownOnThePage()
{
    // Walks the input fields up to and including cbb_compartprograma. Each must open with no
    // choice (-1), shown, with a valid rectangle whose right edge is under 836 and bottom edge
    // under 520.
    const TabDef &tab = softwareTab();
    const MemoryForm form(tab.fields);
    for (const FieldDef &f : tab.fields) {
        if (!isInputKind(f.kind))
            continue;
        QCOMPARE(form.selectedIndex(f.name), -1);
        QVERIFY2(form.isVisible(f.name), qPrintable(f.name));
        QVERIFY2(f.geometry.isValid() && f.geometry.right() < 836 && f.geometry.bottom() < 520, qPrintable(f.name));
        if (f.name == u"cbb_compartprograma")
            break; // the sharing section's own controls follow the selector
    }
    // The sharing selector's label name and the tab's note text are fixed values.
    QCOMPARE(tab.field(u"cbb_compartprograma"_s)->labelName, u"lbl_compartprograma"_s);
    QCOMPARE(tab.noteText, u"* Preenchimento obrigatório"_s);
}

void TestProgramas::passesAtTheBoundaries()
{
    FormFile file = loadForm(u"minimal"_s);
    MemoryForm &form = file.form;
    form.setText(u"edt_nomeprograma"_s, u" "_s);
    form.setText(u"edt_posterprograma"_s, u"http://x"_s);
    form.setText(u"mem_descricaoprograma"_s, u" \r\n"_s);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(softwareTab(), form, buffer), QString());
    QVERIFY(buffer.text().contains(u"[poster]http://x[/poster]"_s));
}

// Every field that has exit targets must target only itself. The set of such fields must equal the
// checked fields plus cbb_midiasprograma; both lists are sorted because tab.fields need not follow
// validationOrder.
void TestProgramas::exitHandlersPaintTheirOwnField()
{
    QStringList withHandler;
    const TabDef &tab = softwareTab();
    for (const FieldDef &field : tab.fields) {
        const QStringList targets = tab.exitTargets(field.name);
        if (targets.isEmpty())
            continue;
        QCOMPARE(targets, QStringList{field.name});
        withHandler.append(field.name);
    }
    // The checked fields, and the media list that no check highlights.
    QStringList expected = validationOrder;
    expected << u"cbb_midiasprograma"_s;
    withHandler.sort();
    expected.sort();
    QCOMPARE(withHandler, expected);
}

// A filled fixture, extra texts, a highlight and moved focus are set up. After resetTab the
// snapshot must equal that of a fresh MemoryForm, and focus returns to the name field.
void TestProgramas::resetRestoresTheOpeningState()
{
    const TabDef &tab = softwareTab();
    FormFile file = loadForm(u"multiple_all_boxes"_s);
    MemoryForm &form = file.form;
    form.setText(u"edt_fabricanteprograma"_s, u"Alguém"_s);
    form.setText(u"edt_siteprograma"_s, u"http://site"_s);
    form.highlight(u"cbb_sistemaprograma"_s);
    form.setFocus(u"edt_tamanhoprograma"_s);

    resetTab(tab, form);

    QCOMPARE(snapshot(tab, form), snapshot(tab, MemoryForm(tab.fields)));
    QCOMPARE(form.focused(), u"edt_nomeprograma"_s);
    // Colours are not the reset's business.
    QVERIFY(form.isHighlighted(u"cbb_sistemaprograma"_s));
}

void TestProgramas::officialSiteLine_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("expected");
    const QString label = u"[b]Site Oficial:[/b] "_s;
    QTest::newRow("left at http://") << u"http://"_s << QString();
    QTest::newRow("seven other characters") << u"abcdefg"_s << QString();
    QTest::newRow("seven spaces") << u"       "_s << QString();
    QTest::newRow("emptied") << QString() << label + u"\r\n"_s;
    QTest::newRow("one character") << u"x"_s << label + u"x\r\n"_s;
    QTest::newRow("six characters") << u"http:/"_s << label + u"http:/\r\n"_s;
    QTest::newRow("eight characters") << u"http://x"_s << label + u"http://x\r\n"_s;
    QTest::newRow("an address") << u"http://editor.example"_s << label + u"http://editor.example\r\n"_s;
}

// The line goes out unless the text is exactly as long as "http://".
void TestProgramas::officialSiteLine()
{
    // Only the site field is set, and the buffer starts empty, so buffer.text() is exactly the
    // line addOfficialSite wrote, or nothing.
    QFETCH(QString, site);
    QFETCH(QString, expected);
    MemoryForm form(softwareTab().fields);
    form.setText(u"edt_siteprograma"_s, site);
    TopicBuffer buffer;
    addOfficialSite(form, buffer, u"edt_siteprograma"_s);
    QCOMPARE(buffer.text(), expected);
}

QTEST_GUILESS_MAIN(TestProgramas)
#include "test_programas.moc"
