// The Seriados and Shows tabs in the real main window, offscreen: every
// sharing mode fitting the page, the four-mode selector on the real combo
// box and what each of its modes posts, and the "..." buttons. The page,
// the golden posts, the highlight and the clear button are checked for every
// tab by the window tests over the registry.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/widget_form.h"
#include "app_fixture.h"
#include "list_and_fit_checks.h"
#include "page_checks.h"
#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "core/form/memory_form.h"
#include "core/post/sharing.h"
#include "core/tabs/tabs.h"
#include "modal_closer.h"
#include "registered_tab.h"
#include "sharing_state.h"
#include "web/navegador.h"

using namespace Qt::StringLiterals;
using testsupport::pickItem;

namespace {

// Object names of the two pages; fitsThePageInEveryMode_data drops the first four characters
// ("tbs_") to tag its rows.
const QString series = u"tbs_seriados"_s;
const QString concert = u"tbs_shows"_s;

void addTabRows()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("seriados") << series;
    QTest::newRow("shows") << concert;
}

} // namespace

// init opens the application afresh for each row and cleanup closes it, so no mode or text carries
// over between tests.
class TestVideoReleasePages : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_app.open()); }
    void cleanup() { m_app.close(); }
    void fitsThePageInEveryMode_data();
    void fitsThePageInEveryMode();
    void fourModeSelectorKeepsTheLinks();
    void fourModePostsLinksOnlyInTheirModes_data();
    void fourModePostsLinksOnlyInTheirModes();
    void uploadButtonsShowTheBrowser_data() { addTabRows(); }
    void uploadButtonsShowTheBrowser();

private:
    // Makes the named page current in the main tab widget and returns it.
    QWidget *openSheet(const QString &sheet)
    {
        auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
        tabs->setCurrentWidget(m_app.find<QWidget>(sheet));
        return tabs->currentWidget();
    }
    template<typename T = QWidget> T *child(const QString &name) const { return m_app.find<T>(name); }
    // The main window's form, through which texts are set and read the same way the post
    // generation sees them.
    WidgetForm &form() const { return m_app.windows->frm_principal->form(); }

    testsupport::AppFixture m_app;
};

void TestVideoReleasePages::fitsThePageInEveryMode_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("mode");
    // boxes is a bit mask: bit i asks for a click on the section's i-th check box.
    QTest::addColumn<int>("boxes");
    for (const QString &sheet : {series, concert}) {
        const QByteArray tag = sheet.mid(4).toLatin1();
        // Mode -1 leaves the selector as it opens; only Seriados gets rows for item 4 with its
        // check boxes.
        QTest::addRow("%s opening", tag.data()) << sheet << -1 << int(NoBox);
        QTest::addRow("%s torrent", tag.data()) << sheet << 0 << int(NoBox);
        QTest::addRow("%s http", tag.data()) << sheet << 1 << int(NoBox);
        QTest::addRow("%s pando", tag.data()) << sheet << 2 << int(NoBox);
        QTest::addRow("%s ed2k", tag.data()) << sheet << 3 << int(NoBox);
    }
    QTest::newRow("seriados multiple, both links") << series << 4 << int(AllBoxes);
    QTest::newRow("seriados multiple, ed2k only") << series << 4 << int(Ed2kBox);
}

void TestVideoReleasePages::fitsThePageInEveryMode()
{
    QFETCH(QString, sheet);
    QFETCH(int, mode);
    QFETCH(int, boxes);
    QWidget *page = openSheet(sheet);
    const sharing::Section &s = *testsupport::registeredTab(sheet).sharing;
    if (mode >= 0)
        QVERIFY(pickItem(child<QComboBox>(s.selector()), mode));
    // Only the first four boxes are looked at, and each click toggles a box from the state it
    // opens in.
    for (int i = 0; i < 4; ++i) {
        if (boxes & (1 << i))
            QTest::mouseClick(child<QCheckBox>(s.boxes().at(i)), Qt::LeftButton);
    }
    QCOMPARE(testsupport::pageLayoutProblem(page), QString());
    QVERIFY(testsupport::saveShot(m_app.windows->frm_principal, sheet));
}

// Links typed in "http" stay in the memo through "torrent" and back; the
// memo neither narrows nor moves.
void TestVideoReleasePages::fourModeSelectorKeepsTheLinks()
{
    openSheet(concert);
    const TabDef &tab = testsupport::registeredTab(concert);
    const sharing::Section &s = *tab.sharing;
    auto *selector = child<QComboBox>(s.selector());
    auto *memo = child<QPlainTextEdit>(s.linkMemo());
    // The memory form takes the same picks and the same reaction, and captureSection must read the
    // same from both, so the window reacts exactly as the in-memory form does.
    MemoryForm memory(tab.fields);
    const auto choose = [&](int mode) {
        QVERIFY(pickItem(selector, mode));
        memory.setSelectedIndex(s.selector(), mode);
        reactToControl(tab, memory, s.selector());
        QCOMPARE(captureSection(s, form()), captureSection(s, memory));
    };
    // Return in the memo shows up as "\r\n" in the text the form reports.
    const QString links = u"http://a\r\nhttp://b"_s;

    choose(1);
    QVERIFY(memo->isVisible());
    QVERIFY(child(s.httpLabel())->isVisible());
    memo->setFocus();
    QTest::keyClicks(memo, u"http://a"_s);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, u"http://b"_s);
    // The memory form gets the same links so that the later captures compare equal.
    memory.setText(s.linkMemo(), links);
    QCOMPARE(form().text(s.linkMemo()), links);
    // The memo's place in http mode, to be compared after going through every other mode and back.
    const QRect opening = memo->geometry();

    choose(0);
    QVERIFY(!memo->isVisible());
    QVERIFY(child(s.torrentLabel())->isVisible());
    QCOMPARE(form().text(s.linkMemo()), links);
    choose(2);
    QVERIFY(child(s.pandoLabel())->isVisible());
    choose(3);
    QVERIFY(memo->isVisible());
    QVERIFY(child(s.ed2kLabel())->isVisible());
    choose(1);
    QVERIFY(memo->isVisible());
    QCOMPARE(form().text(s.linkMemo()), links);
    QCOMPARE(memo->geometry(), opening);
    // Besides keeping its place, the memo keeps a width of 351 and the http and ed2k labels sit at
    // the shared left position.
    QCOMPARE(memo->width(), 351);
    QCOMPARE(child(s.httpLabel())->x(), sharing::sharedLabelLeft);
    QCOMPARE(child(s.ed2kLabel())->x(), sharing::sharedLabelLeft);

    // Typing over the selector leaves no mode: all hidden, the links kept.
    selector->lineEdit()->selectAll();
    // Typing a text that matches no item leaves the selector with index -1.
    QTest::keyClicks(selector->lineEdit(), u"qualquer"_s);
    QCOMPARE(selector->currentIndex(), -1);
    for (const QString &name : {s.linkMemo(), s.torrentLabel(), s.httpLabel(), s.pandoLabel(), s.ed2kLabel()})
        QVERIFY2(!child(name)->isVisible(), qPrintable(name));
    QCOMPARE(form().text(s.linkMemo()), links);
}

void TestVideoReleasePages::fourModePostsLinksOnlyInTheirModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("download");
    // The notices that torrent and pando post in place of the links, whatever the memo holds.
    const QString torrent = u"Arquivo .torrent anexado.\r\n[color=red][b]Ao baixar um torrent deixe semeando pelo "
                            "menos 2x o tamanho do arquivo que baixou. Ajude a manter o torrent sempre vivo![/b]"
                            "[/color]\r\n"_s;
    const QString pando = u"Arquivo .pando anexado.\r\n[color=red][b]Ao baixar um arquivo pando não se esqueça de "
                          "clicar em FORWARD do arquivo que baixou. Ajude a manter o arquivo sempre vivo![/b]"
                          "[/color]\r\n"_s;
    // In http and ed2k the memo's two lines are posted, each ending in "\r\n".
    const QString links = u"http://a\r\nhttp://b\r\n"_s;
    QTest::newRow("torrent") << 0 << torrent;
    QTest::newRow("http") << 1 << links;
    QTest::newRow("pando") << 2 << pando;
    QTest::newRow("ed2k") << 3 << links;
}

// Whatever the memo holds, the Download cell carries what the mode says.
void TestVideoReleasePages::fourModePostsLinksOnlyInTheirModes()
{
    QFETCH(int, mode);
    QFETCH(QString, download);
    openSheet(concert);
    const TabDef &tab = testsupport::registeredTab(concert);
    FormFile file;
    QString error;
    QVERIFY(parseFormFile(testsupport::readBytes(testsupport::dataPath(u"tbs_shows/minimal.json"_s)), file, error));
    // minimal.json is copied into the window: combos other than the selector are picked on the
    // real control, edits and memos get their text, and other kinds are left as they open.
    for (const FieldDef &f : tab.fields) {
        if (f.kind == FieldKind::Combo && f.name != tab.sharing->selector() && file.form.selectedIndex(f.name) >= 0)
            QVERIFY(pickItem(child<QComboBox>(f.name), file.form.selectedIndex(f.name)));
        else if (f.kind == FieldKind::Edit || f.kind == FieldKind::BoldEdit || f.kind == FieldKind::Memo)
            form().setText(f.name, file.form.text(f.name));
    }
    // The links are put in while http is chosen and only then is the tested mode picked, so the
    // memo still holds them in torrent and pando.
    QVERIFY(pickItem(child<QComboBox>(tab.sharing->selector()), 1));
    form().setText(tab.sharing->linkMemo(), u"http://a\r\nhttp://b"_s);
    QVERIFY(pickItem(child<QComboBox>(tab.sharing->selector()), mode));

    testsupport::ModalCloser closer;
    QTest::mouseClick(child<QPushButton>(tab.generateButton), Qt::LeftButton);

    // The only modal window seen on generating must be frm_codigos.
    QCOMPARE(closer.seen, QStringList{u"frm_codigos"_s});
    const QString post = QString::fromLatin1(testsupport::readBytes(m_app.path(u"tempcod.txt"_s)));
    const QString expectedEnd = u"[tr][td2kv]Download[/td2kv][/tr][tr][td2col]\r\n"_s + download
        + u"[/td2col][/tr][/table]\r\n"_s;
    // On failure the last 400 characters of the post are printed.
    QVERIFY2(post.endsWith(expectedEnd), qPrintable(post.right(400)));
}

void TestVideoReleasePages::uploadButtonsShowTheBrowser()
{
    QFETCH(QString, sheet);
    openSheet(sheet);
    for (const FieldDef &f : testsupport::registeredTab(sheet).fields) {
        // Fields without a "..." button are skipped.
        if (f.uploadButton.isEmpty())
            continue;
        // The browser is hidden before each click, so seeing it afterwards shows that this button
        // opened it.
        m_app.windows->frm_navegador->hide();
        QTest::mouseClick(child<QPushButton>(f.uploadButton), Qt::LeftButton);
        QVERIFY2(m_app.windows->frm_navegador->isVisible(), qPrintable(f.uploadButton));
    }
    // The loop's last click leaves the browser showing; it is hidden again at the end.
    m_app.windows->frm_navegador->hide();
}

QTEST_MAIN(TestVideoReleasePages)
#include "test_video_release_pages.moc"
