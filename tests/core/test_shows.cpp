// The Shows tab on the core: what its documented table does not say (the
// buttons, the four-mode section, the video fill-in), the checks in order,
// its own language list and the compose command. The table itself, the
// golden posts, the highlight and the reset are checked for every tab by the
// framework's tests.
#include <QTest>

#include "core/post/generation.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"
#include "registered_tab.h"
#include "tab_checks.h"

using namespace Qt::StringLiterals;

namespace {

const QString sheet = u"tbs_shows"_s;

const TabDef &concertTab()
{
    return testsupport::registeredTab(sheet);
}

const QStringList screenshots = {u"edt_screen01show"_s, u"edt_screen02show"_s, u"edt_screen03show"_s,
                                 u"edt_screen04show"_s};

} // namespace

class TestShows : public QObject
{
    Q_OBJECT

private slots:
    void isTheFourModeConcertSheet();
    void declaresWhatTheTableLeavesOut();
    void screenshotsAreNeitherCheckedNorLeftOut();
    void bilingualAudioIsNoItemOfTheList();
    void composeCommandWritesTheConcertPost();
};

void TestShows::isTheFourModeConcertSheet()
{
    const TabDef &tab = concertTab();
    QCOMPARE(tab.caption, u"Shows"_s);
    QCOMPARE(tab.index, 5);
    QCOMPARE(tab.videoSuffix, u"show"_s);
    QVERIFY(tab.sharing);
    QVERIFY(!tab.sharing->isFiveMode());
    QCOMPARE(tab.field(u"cbb_compartshow"_s)->labelName, u"lbl_compartshow"_s);
    // No multiple-sharing area.
    for (const char *absent : {"mem_multed2kshow", "ckb_torshow", "ckb_httpshow", "ckb_pandoshow", "ckb_ed2kshow",
                               "lbl_compartmultshow"})
        QVERIFY2(!tab.field(QString::fromLatin1(absent)), absent);
    QCOMPARE(tab.field(u"mem_compartshow"_s)->geometry.width(), 351);
}

void TestShows::declaresWhatTheTableLeavesOut()
{
    const TabDef &tab = concertTab();
    QCOMPARE(tabchecks::validationOrder(sheet).size(), 12);
    QCOMPARE(tab.field(u"edt_trailershow"_s)->hint, u"Exemplo: [youtube]ID do Video[/youtube]"_s);
    QCOMPARE(tab.noteName, u"lbl_preenshow"_s);
    QCOMPARE(tab.noteText, u"* Preenchimento obrigatório"_s);
    QCOMPARE(tab.generateButton, u"btn_gerarshow"_s);
    QCOMPARE(tab.clearButton, u"btn_limparshow"_s);
    const FieldDef *mediainfo = tab.field(u"btn_mediainfoshow"_s);
    QVERIFY(mediainfo);
    QCOMPARE(mediainfo->kind, FieldKind::Button);
    QCOMPARE(mediainfo->caption, u"Obter Informações do Video"_s);
    QStringList uploads;
    for (const FieldDef &f : tab.fields) {
        if (!f.uploadButton.isEmpty())
            uploads.append(f.name + u':' + f.uploadButton);
    }
    QCOMPARE(uploads, (QStringList{u"edt_postershow:btn_uppshow"_s, u"edt_screen01show:BitBtn21"_s,
                                   u"edt_screen02show:BitBtn22"_s, u"edt_screen03show:BitBtn23"_s,
                                   u"edt_screen04show:BitBtn24"_s}));
}

void TestShows::screenshotsAreNeitherCheckedNorLeftOut()
{
    FormFile file = tabchecks::loadForm(sheet, u"full"_s);
    for (const QString &name : screenshots)
        file.form.setText(name, u"http://"_s);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(concertTab(), file.form, buffer), QString());
    QVERIFY(buffer.text().contains(u"[center][shot]http://[/shot] [shot]http://[/shot]\r\n\r\n"
                                   "[shot]http://[/shot] [shot]http://[/shot]\r\n"));
}

// The movie's and the series' lists have it; the concert's has not, so the
// text typed there chooses nothing and the check stops on the list.
void TestShows::bilingualAudioIsNoItemOfTheList()
{
    QByteArray json = testsupport::readBytes(testsupport::dataPath(sheet + u"/full.json"_s));
    json.replace("\"cbb_idiomashow\": \"Português\"", "\"cbb_idiomashow\": \"Português / Inglês\"");
    FormFile file;
    QString error;
    QVERIFY2(parseFormFile(json, file, error), qPrintable(error));
    QCOMPARE(file.form.text(u"cbb_idiomashow"_s), u"Português / Inglês"_s);
    QCOMPARE(file.form.selectedIndex(u"cbb_idiomashow"_s), -1);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(concertTab(), file.form, buffer), u"cbb_idiomashow"_s);
}

void TestShows::composeCommandWritesTheConcertPost()
{
    const auto [exitCode, post] = tabchecks::composeCommand(sheet, u"full"_s);
    QCOMPARE(exitCode, 0);
    QCOMPARE(post, tabchecks::expectedPost(sheet, u"full"_s));
}

QTEST_GUILESS_MAIN(TestShows)
#include "test_shows.moc"
