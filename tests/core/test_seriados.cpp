// The Seriados tab on the core: what its documented table does not say (the
// buttons, the sharing family, the video fill-in), the checks in order, and
// the compose command. The table itself, the golden posts, the highlight and
// the reset are checked for every tab by the framework's tests.
#include <QTest>

#include "core/post/generation.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"
#include "registered_tab.h"
#include "tab_checks.h"

using namespace Qt::StringLiterals;

namespace {

// Checks how the Seriados tab is registered in the core: its identity and sharing family, the
// buttons and hints that the table-driven framework checks do not cover, how composeTopic handles
// nearly blank input, and the exit code and output of the compose command against the stored
// expected post. Every test looks the tab up by this sheet name through
// testsupport::registeredTab.
const QString sheet = u"tbs_seriados"_s;

const TabDef &seriesTab()
{
    return testsupport::registeredTab(sheet);
}

} // namespace

class TestSeriados : public QObject
{
    Q_OBJECT

private slots:
    void isTheFiveModeSeriesSheet();
    void declaresWhatTheTableLeavesOut();
    void passesAtTheBoundaries();
    void composeCommandWritesTheSeriesPost();
};

void TestSeriados::isTheFiveModeSeriesSheet()
{
    const TabDef &tab = seriesTab();
    QCOMPARE(tab.caption, u"Seriados"_s);
    QCOMPARE(tab.index, 6);
    QCOMPARE(tab.videoSuffix, u"seriado"_s);
    QVERIFY(tab.sharing);
    // The five-mode family is the one whose selector also offers the multiple item, as the sharing
    // tests show.
    QVERIFY(tab.sharing->isFiveMode());
    QCOMPARE(tab.field(u"cbb_compartseriado"_s)->labelName, u"lbl_compartseriado"_s);
    // The pointer comparison proves that looking up a control by name returns this same tab
    // definition.
    QCOMPARE(tabOfControl(u"mem_multed2kseriado"_s), &tab);
    // The link memo starts one pixel wider than the movie's.
    QCOMPARE(tab.field(u"mem_compartseriado"_s)->geometry.width(), 351);
}

void TestSeriados::declaresWhatTheTableLeavesOut()
{
    const TabDef &tab = seriesTab();
    // Checks only how many validations the tab runs. The framework's tests check their order.
    QCOMPARE(tabchecks::validationOrder(sheet).size(), 14);
    QCOMPARE(tab.field(u"edt_trailerseriado"_s)->hint, u"Exemplo: [youtube]ID do Video[/youtube]"_s);
    QCOMPARE(tab.noteName, u"lbl_preenseriado"_s);
    QCOMPARE(tab.noteText, u"* Preenchimento obrigatório"_s);
    QCOMPARE(tab.generateButton, u"btn_gerarseriado"_s);
    QCOMPARE(tab.clearButton, u"btn_limparseriado"_s);
    const FieldDef *mediainfo = tab.field(u"btn_mediainfoseriado"_s);
    QVERIFY(mediainfo);
    QCOMPARE(mediainfo->kind, FieldKind::Button);
    QCOMPARE(mediainfo->caption, u"Obter Informações do Video"_s);
    QCOMPARE(mediainfo->hint, u"Obter Informações do Video"_s);
    QStringList uploads;
    for (const FieldDef &f : tab.fields) {
        if (!f.uploadButton.isEmpty())
            uploads.append(f.name + u':' + f.uploadButton);
    }
    // The list is built in tab.fields order, so reordering the fields changes this comparison even
    // when every pair is still right.
    QCOMPARE(uploads, (QStringList{u"edt_posterseriado:btn_uppseriado"_s, u"edt_screen01seriado:BitBtn6"_s,
                                   u"edt_screen02seriado:BitBtn7"_s, u"edt_screen03seriado:BitBtn8"_s,
                                   u"edt_screen04seriado:BitBtn9"_s}));
}

void TestSeriados::passesAtTheBoundaries()
{
    FormFile file = tabchecks::loadForm(sheet, u"minimal"_s);
    MemoryForm &form = file.form;
    // Single spaces and a lone line break count as filled. An empty string from composeTopic below
    // means no check failed.
    form.setText(u"edt_nomeseriado"_s, u" "_s);
    form.setText(u"edt_temporadaseriado"_s, u" "_s);
    form.setText(u"edt_posterseriado"_s, u"http://x"_s);
    form.setText(u"edt_screen02seriado"_s, u"http://z"_s);
    form.setText(u"mem_fichaseriado"_s, u" \r\n"_s);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(seriesTab(), form, buffer), QString());
    // The name and season reach the post as typed, spaces included.
    QVERIFY(buffer.text().contains(u"\r\n[b][size=5] [/size][/b] [size=3]( )[/size]\r\n"));
    // The data-sheet memo keeps its trailing break inside the cell.
    QVERIFY(buffer.text().contains(u"[/tdvtop][tdvtop] \r\n[/tdvtop][/tr]"));
}

void TestSeriados::composeCommandWritesTheSeriesPost()
{
    // Runs the compose command on the full fixture and returns its exit code together with the
    // post it wrote.
    const auto [exitCode, post] = tabchecks::composeCommand(sheet, u"full"_s);
    QCOMPARE(exitCode, 0);
    QCOMPARE(post, tabchecks::expectedPost(sheet, u"full"_s));
}

QTEST_GUILESS_MAIN(TestSeriados)
#include "test_seriados.moc"
