// The Músicas, Livros and Revistas tabs in the real main window, offscreen:
// each page built from its table, the four-mode sharing section driven
// through the real selector, lists left unchosen, generating, highlighting,
// clearing and the "..." buttons. One table of cases runs over the three tabs.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app_fixture.h"
#include "modal_closer.h"
#include "list_and_fit_checks.h"
#include "registered_tab.h"
#include "app/widget_form.h"
#include "core/form/form_file.h"
#include "core/form/memory_form.h"
#include "core/tabs/tabs.h"
#include "ui/colors.h"
#include "web/navegador.h"

using namespace Qt::StringLiterals;
using testsupport::pickItem;
using testsupport::readBytes;

namespace {

// ROZEVUZ_TEST_DATA is set at build time; each case reads "<sheet>/<name>.json" and
// "<sheet>/<name>.txt" beneath it.
const QString dataDir = QStringLiteral(ROZEVUZ_TEST_DATA);

// One row per tab, keyed by the page's object name; most data functions below share it, so each of
// those tests runs once for every tab.
void addSheetRows()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("music") << u"tbs_musicas"_s;
    QTest::newRow("book") << u"tbs_ebooks"_s;
    QTest::newRow("magazine") << u"tbs_revistas"_s;
}

// For example, loadForm("tbs_ebooks", "full") reads dataDir + "/tbs_ebooks/full.json". A parse
// error ends the whole run through qFatal rather than failing a single row.
FormFile loadForm(const QString &sheet, const QString &name)
{
    FormFile file;
    QString error;
    if (!parseFormFile(readBytes(dataDir + u'/' + sheet + u'/' + name + u".json"_s), file, error))
        qFatal("%s/%s: %s", qPrintable(sheet), qPrintable(name), qPrintable(error));
    return file;
}

} // namespace

class TestAlbumBookMagazinePages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buildsEveryFieldOfTheTable_data() { addSheetRows(); }
    void buildsEveryFieldOfTheTable();
    void tabOrderFollowsTheTable_data() { addSheetRows(); }
    void tabOrderFollowsTheTable();
    void linkMemoSurvivesModeChanges_data() { addSheetRows(); }
    void linkMemoSurvivesModeChanges();
    void fitsThePageInEveryMode_data();
    void fitsThePageInEveryMode();
    void generatesTheSamePostAsTheComposeCommand_data() { addSheetRows(); }
    void generatesTheSamePostAsTheComposeCommand();
    void listShowingTextWithoutItemIsHighlighted_data();
    void listShowingTextWithoutItemIsHighlighted();
    void highlightsAndPaintsBack_data() { addSheetRows(); }
    void highlightsAndPaintsBack();
    void clearButtonResetsTheTab_data() { addSheetRows(); }
    void clearButtonResetsTheTab();
    void uploadButtonShowsTheBrowser_data() { addSheetRows(); }
    void uploadButtonShowsTheBrowser();

private:
    // Shows the tab's page; its controls are made on its first show.
    const TabDef &showTab(const QString &sheet);
    // Looks only beneath the page that showTab last set, so showTab has to come first. A missing
    // control ends the run instead of returning null, so callers never check the result.
    template<typename T = QWidget> T *child(const QString &name) const
    {
        T *w = m_page->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // The window's form, which reads and writes controls by name; the tests compare it with
    // MemoryForm and the table.
    WidgetForm &form() const { return m_app.windows->frm_principal->form(); }
    // The member's choices through the window, then the texts typed in.
    void fillFrom(const TabDef &tab, const FormFile &file);
    void click(const QString &button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    // A fresh program for every test function and data row: init opens it and cleanup closes it,
    // so no state carries over between rows.
    testsupport::AppFixture m_app;
    // Set by showTab and cleared in cleanup, so no pointer into a closed window is kept for the
    // next row.
    QWidget *m_page = nullptr;
};

void TestAlbumBookMagazinePages::init()
{
    QVERIFY(m_app.open());
}

void TestAlbumBookMagazinePages::cleanup()
{
    m_page = nullptr;
    m_app.close();
}

// Selecting the tab's index shows its page. The object-name check aborts when the registered index
// points at some other page.
const TabDef &TestAlbumBookMagazinePages::showTab(const QString &sheet)
{
    const TabDef &tab = testsupport::registeredTab(sheet);
    auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
    tabs->setCurrentIndex(tab.index);
    m_page = tabs->currentWidget();
    if (m_page->objectName() != sheet)
        qFatal("tab %d is %s", tab.index, qPrintable(m_page->objectName()));
    return tab;
}

void TestAlbumBookMagazinePages::fillFrom(const TabDef &tab, const FormFile &file)
{
    // Lists come first. An index of zero or more is picked through the real combo box, so the
    // window's reactions run as they would for a member. A negative index means no item was
    // chosen, so only the shown text is set.
    for (const FieldDef &f : tab.fields) {
        if (f.kind != FieldKind::Combo)
            continue;
        const int index = file.form.selectedIndex(f.name);
        if (index >= 0)
            QVERIFY2(pickItem(child<QComboBox>(f.name), index), qPrintable(f.name));
        else
            form().setShownText(f.name, file.form.text(f.name));
    }
    // Next come the texts of edits, bold edits and memos, including the general fields shared by
    // the tabs; labels and other kinds are skipped.
    for (const FieldDef &f : tab.fields + generalFields()) {
        if (f.kind == FieldKind::Edit || f.kind == FieldKind::BoldEdit || f.kind == FieldKind::Memo)
            form().setText(f.name, file.form.text(f.name));
    }
}

void TestAlbumBookMagazinePages::buildsEveryFieldOfTheTable()
{
    QFETCH(QString, sheet);
    const TabDef &tab = showTab(sheet);
    for (const FieldDef &f : tab.fields) {
        QWidget *w = child(f.name);
        // Labels are checked for position and height only; every other kind must also match the
        // table's width.
        QCOMPARE(w->geometry().topLeft(), f.geometry.topLeft());
        QCOMPARE(w->height(), f.geometry.height());
        if (f.kind != FieldKind::Label)
            QCOMPARE(w->width(), f.geometry.width());
        QCOMPARE(w->isHidden(), f.hidden);
        if (!f.labelName.isEmpty()) {
            auto *label = child<QLabel>(f.labelName);
            QCOMPARE(label->text(), f.caption);
            // A caption stands 18 pixels above its control: a control at y 100 has its label at y
            // 82.
            QCOMPARE(label->geometry().top(), f.geometry.top() - 18);
        }
        if (f.requiredMark) {
            auto *asterisk = child<QLabel>(f.asteriskName);
            QCOMPARE(asterisk->text(), u"*"_s);
            QCOMPARE(asterisk->palette().color(QPalette::WindowText), QColor(Qt::red));
        }
        // Every list starts editable, with no item chosen, "Selecione..." shown, and the table's
        // items in the table's order.
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QVERIFY(combo->isEditable());
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(combo->currentText(), u"Selecione..."_s);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items.append(combo->itemText(i));
            QCOMPARE(items, f.items);
        }
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            QCOMPARE(edit->text(), f.initialText);
            // The length limit is compared only where the table sets one above zero.
            if (f.maxLength > 0)
                QCOMPARE(edit->maxLength(), f.maxLength);
        }
        if (f.kind == FieldKind::BoldEdit)
            QVERIFY(w->font().bold());
        if (!f.uploadButton.isEmpty()) {
            auto *upload = child<QPushButton>(f.uploadButton);
            QCOMPARE(upload->text(), u"..."_s);
            QCOMPARE(upload->toolTip(), u"Fazer upload de imagens"_s);
        }
    }
    // The sharing section's caption is visible as soon as the page opens.
    QVERIFY(child(tab.sharing->captionName)->isVisible());
    QCOMPARE(child<QLabel>(tab.noteName)->text(), u"* Preenchimento obrigatório"_s);
    QCOMPARE(child<QPushButton>(tab.generateButton)->text(), u"Gerar Códigos"_s);
    QCOMPARE(child<QPushButton>(tab.clearButton)->text(), u"Limpar Campos"_s);
}

// Expected order: the table's visible non-label fields, each followed by its "..." button if it
// has one, then the foot row.
void TestAlbumBookMagazinePages::tabOrderFollowsTheTable()
{
    QFETCH(QString, sheet);
    const TabDef &tab = showTab(sheet);
    QStringList expected;
    for (const FieldDef &f : tab.fields) {
        if (!f.hidden && f.kind != FieldKind::Label) {
            expected.append(f.name);
            if (!f.uploadButton.isEmpty())
                expected.append(f.uploadButton);
        }
    }
    // The foot row from left to right: "Ler arquivos...", then "Buscar
    // dados..." where the tab has it.
    expected << u"btn_lerarquivos"_s + tab.sheetName.mid(4);
    // mid(4) drops the first four characters of the sheet name, so "tbs_musicas" yields
    // "btn_lerarquivosmusicas".
    if (tab.lookup)
        expected << tab.lookup->button;
    expected << tab.generateButton << tab.clearButton;

    QWidget *first = child(expected.first());
    first->setFocus();
    // Offscreen, focus arrives through queued events, so the comparison retries until it holds.
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QStringList visited = {first->objectName()};
    // One Tab press for each remaining expected name; wherever the focus lands is recorded, so a
    // skip or a detour shows up in the final comparison.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        // An editable list's line edit takes the focus on the list's behalf.
        while (focused && focused->objectName().isEmpty() && focused->parentWidget())
            focused = focused->parentWidget();
        // A lost focus is recorded as an empty name, so the list comparison points at the step
        // where it broke.
        visited.append(focused ? focused->objectName() : QString());
    }
    QCOMPARE(visited, expected);
}

// On the four-mode tabs nothing but the clear button empties the link memo:
// links typed in one mode are there again when a link mode comes back, the
// memo never moves or changes size, and only the modes' labels take turns.
void TestAlbumBookMagazinePages::linkMemoSurvivesModeChanges()
{
    QFETCH(QString, sheet);
    const sharing::Section s = *showTab(sheet).sharing;
    auto *selector = child<QComboBox>(s.selector());
    auto *memo = child<QPlainTextEdit>(s.linkMemo());
    const QRect memoPlace = memo->geometry();
    // The memo stands at x 472 with width 351, whatever its top and height are.
    QCOMPARE(memoPlace, QRect(472, memoPlace.top(), 351, memoPlace.height()));
    // Lists which of the four mode labels are visible; each mode must show exactly its own.
    auto shownLabels = [&] {
        QStringList shown;
        for (const QString &label : {s.torrentLabel(), s.httpLabel(), s.pandoLabel(), s.ed2kLabel()}) {
            if (child(label)->isVisible())
                shown.append(label);
        }
        return shown;
    };

    QVERIFY(pickItem(selector, 1));
    QVERIFY(memo->isVisible());
    memo->setFocus();
    QTest::keyClicks(memo, u"http://a"_s);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, u"http://b"_s);
    // Typing Return in the memo reads back through the form as "\r\n" between the lines.
    const QString links = u"http://a\r\nhttp://b"_s;
    QCOMPARE(form().text(s.linkMemo()), links);

    // Goes through every mode and back to 1. In each mode only that mode's label shows, the memo
    // is visible only in modes 1 and 3, and its text and geometry never change. The http and ed2k
    // labels both stay at x 570.
    const QList<std::pair<int, QString>> steps = {
        {0, s.torrentLabel()}, {2, s.pandoLabel()}, {3, s.ed2kLabel()}, {0, s.torrentLabel()}, {1, s.httpLabel()}};
    for (const auto &[mode, label] : steps) {
        QVERIFY(pickItem(selector, mode));
        QCOMPARE(shownLabels(), QStringList{label});
        QCOMPARE(memo->isVisible(), mode == 1 || mode == 3);
        QCOMPARE(form().text(s.linkMemo()), links);
        QCOMPARE(memo->geometry(), memoPlace);
        QCOMPARE(child(s.httpLabel())->x(), 570);
        QCOMPARE(child(s.ed2kLabel())->x(), 570);
    }

    // Typing over the selector leaves no mode: all is hidden, nothing emptied.
    selector->lineEdit()->selectAll();
    // "htt" matches no item, so the index drops to -1 and the whole section hides.
    QTest::keyClicks(selector->lineEdit(), u"htt"_s);
    QCOMPARE(selector->currentIndex(), -1);
    QVERIFY(shownLabels().isEmpty());
    QVERIFY(!memo->isVisible());
    // Adding "p" brings the selector back to index 1, and the memo reappears still holding both
    // links.
    QTest::keyClicks(selector->lineEdit(), u"p"_s);
    QCOMPARE(selector->currentIndex(), 1);
    QVERIFY(memo->isVisible());
    QCOMPARE(form().text(s.linkMemo()), links);
}

// Three sheets times modes -1 to 3 make 15 rows. modes[mode + 1] names each one: mode -1 gives
// "opening" and mode 3 gives "ed2k", so one row is "tbs_ebooks ed2k".
void TestAlbumBookMagazinePages::fitsThePageInEveryMode_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("mode");
    const char *modes[] = {"opening", "torrent", "http", "pando", "ed2k"};
    for (const char *sheet : {"tbs_musicas", "tbs_ebooks", "tbs_revistas"}) {
        for (int mode = -1; mode <= 3; ++mode)
            QTest::addRow("%s %s", sheet, modes[mode + 1]) << QString::fromLatin1(sheet) << mode;
    }
}

void TestAlbumBookMagazinePages::fitsThePageInEveryMode()
{
    QFETCH(QString, sheet);
    QFETCH(int, mode);
    const TabDef &tab = showTab(sheet);
    if (mode >= 0)
        QVERIFY(pickItem(child<QComboBox>(tab.sharing->selector()), mode));
    // The memo shows only in modes 1 and 3, so only there is it filled with two lines, and the
    // layout is checked with content in place.
    if (mode == 1 || mode == 3)
        form().setText(tab.sharing->linkMemo(), u"http://files.example/parte1\r\nhttp://files.example/parte2"_s);
    // An empty string means the page fits; any other text is passed on as the failure message.
    const QString problem = testsupport::pageLayoutProblem(m_page);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QVERIFY(testsupport::saveShot(m_app.windows->frm_principal, sheet));
}

// Filling full.json through the window and generating must write tempcod.txt byte for byte the
// same as full.txt.
void TestAlbumBookMagazinePages::generatesTheSamePostAsTheComposeCommand()
{
    QFETCH(QString, sheet);
    const TabDef &tab = showTab(sheet);
    fillFrom(tab, loadForm(sheet, u"full"_s));

    // Closes each modal window the click opens and records its name, so the click returns; the
    // codes window must be the one and only window seen.
    testsupport::ModalCloser closer;
    click(tab.generateButton);

    QCOMPARE(closer.seen, QStringList{u"frm_codigos"_s});
    QCOMPARE(readBytes(m_app.path(u"tempcod.txt"_s)), readBytes(dataDir + u'/' + sheet + u"/full.txt"_s));
}

void TestAlbumBookMagazinePages::listShowingTextWithoutItemIsHighlighted_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("list");
    // The empty case needs no typing, because setShownText puts the first item's text on display
    // while no item stays chosen.
    QTest::addColumn<QString>("typed"); // typed by the member; empty: the first item's text shown, no item chosen
    QTest::newRow("genre typed in other case") << u"tbs_musicas"_s << u"cbb_generomusica"_s << u"rock"_s;
    QTest::newRow("codec typed, no such item") << u"tbs_musicas"_s << u"cbb_codecmusica"_s << u"FLAC"_s;
    QTest::newRow("media showing an item") << u"tbs_musicas"_s << u"cbb_midiasmusica"_s << QString();
    QTest::newRow("book language showing an item") << u"tbs_ebooks"_s << u"cbb_idiomaebook"_s << QString();
    QTest::newRow("book selector typed with a space") << u"tbs_ebooks"_s << u"cbb_compartebook"_s << u"http "_s;
    QTest::newRow("magazine language typed") << u"tbs_revistas"_s << u"cbb_idiomarev"_s << u"Portugues"_s;
    QTest::newRow("magazine selector showing an item") << u"tbs_revistas"_s << u"cbb_compartrev"_s << QString();
}

// Whatever the list shows, only a selected item counts as a choice.
void TestAlbumBookMagazinePages::listShowingTextWithoutItemIsHighlighted()
{
    QFETCH(QString, sheet);
    QFETCH(QString, list);
    QFETCH(QString, typed);
    const TabDef &tab = showTab(sheet);
    fillFrom(tab, loadForm(sheet, u"full"_s));
    auto *combo = child<QComboBox>(list);
    if (typed.isEmpty()) {
        form().setSelectedIndex(list, -1);
        form().setShownText(list, combo->itemText(0));
    } else {
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), typed);
    }
    // Precondition for every row: the list shows some text but has no chosen item.
    QCOMPARE(combo->currentIndex(), -1);

    testsupport::ModalCloser closer;
    click(tab.generateButton);

    // Generation stops at this list: it is highlighted and focused, no window opens, and no
    // tempcod.txt is written.
    QVERIFY(isHighlighted(combo));
    QTRY_VERIFY(QApplication::focusWidget() == combo || QApplication::focusWidget() == combo->lineEdit());
    QVERIFY(closer.seen.isEmpty());
    QVERIFY(!QFile::exists(m_app.path(u"tempcod.txt"_s)));
}

// Starts from an empty page, so the first required field fails first. Typing "Nome" and tabbing
// away removes its highlight. The page needs at least two required fields, since the second click
// stops at required[1].
void TestAlbumBookMagazinePages::highlightsAndPaintsBack()
{
    QFETCH(QString, sheet);
    const TabDef &tab = showTab(sheet);
    click(tab.generateButton);
    QWidget *first = child(tab.required.first().name);
    QVERIFY(isHighlighted(first));
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QTest::keyClicks(first, u"Nome"_s);
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(!isHighlighted(first));
    // The next check stops at the next field.
    click(tab.generateButton);
    QWidget *second = child(tab.required.at(1).name);
    QVERIFY(isHighlighted(second));
    QTRY_COMPARE(QApplication::focusWidget(), second);
    QVERIFY(!QFile::exists(m_app.path(u"tempcod.txt"_s)));
}

void TestAlbumBookMagazinePages::clearButtonResetsTheTab()
{
    QFETCH(QString, sheet);
    const TabDef &tab = showTab(sheet);
    fillFrom(tab, loadForm(sheet, u"full"_s));
    // Either the link memo or the torrent label being visible shows that the full form left a
    // sharing mode chosen before the clear.
    QVERIFY(child(tab.sharing->linkMemo())->isVisible() || child(tab.sharing->torrentLabel())->isVisible());

    click(tab.clearButton);

    // A MemoryForm built from the table holds the opening state. After the clear, every field's
    // text, visibility and chosen index must match it, and focus returns to the table's first
    // field.
    const MemoryForm opening(tab.fields);
    for (const FieldDef &f : tab.fields) {
        QCOMPARE(form().text(f.name), opening.text(f.name));
        QCOMPARE(form().isVisible(f.name), opening.isVisible(f.name));
        QCOMPARE(form().selectedIndex(f.name), opening.selectedIndex(f.name));
    }
    QTRY_COMPARE(QApplication::focusWidget(), child(tab.fields.first().name));
}

void TestAlbumBookMagazinePages::uploadButtonShowsTheBrowser()
{
    QFETCH(QString, sheet);
    const TabDef &tab = showTab(sheet);
    for (const FieldDef &f : tab.fields) {
        if (f.uploadButton.isEmpty())
            continue;
        // Hidden before each click, so the browser being visible can only come from that button.
        m_app.windows->frm_navegador->hide();
        click(f.uploadButton);
        QVERIFY2(m_app.windows->frm_navegador->isVisible(), qPrintable(f.uploadButton));
    }
    m_app.windows->frm_navegador->hide();
}

// The moc include is needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestAlbumBookMagazinePages)
#include "test_album_book_magazine_pages.moc"
