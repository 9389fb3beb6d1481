// The Filmes tab in the real main window, offscreen: the page built from the
// table, the sharing section driven through the real combo box and boxes,
// generating, clearing and the "..." buttons.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/app_windows.h"
#include "codes/codigos.h"
#include "ui/colors.h"
#include "app_fixture.h"
#include "list_and_fit_checks.h"
#include "page_checks.h"
#include "recording_effects.h"
#include "registered_tab.h"
#include "core/post/generation.h"
#include "core/form/form_file.h"
#include "app/gerador.h"
#include "core/form/memory_form.h"
#include "web/navegador.h"
#include "core/post/sharing.h"
#include "sharing_state.h"
#include "app/tab_page.h"
#include "core/tabs/tabs.h"
#include "app/widget_form.h"

using namespace Qt::StringLiterals;
using testsupport::pickItem;

namespace {

// MOVIE_POSTS is set at build time and holds full.json and the full.txt it must produce.
const QString postsDir = QStringLiteral(MOVIE_POSTS);

// The five-mode section of this tab; the selector, boxes, memos and labels below are all obtained
// from this value.
sharing::Section movieSection()
{
    return {.suffix = u"filme"_s, .family = sharing::Family::FiveMode,
            .captionName = u"lbt_compartilhamentofilme"_s};
}

// Ends the run on an unreadable file; it is also used for the relative path "tempcod.txt" in the
// working folder.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

} // namespace

class TestFilmesPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buildsEveryFieldOfTheTable();
    void tabOrderFollowsTheTable();
    void sectionStartsHidden();
    void reactionsThroughTheRealWidgets_data();
    void reactionsThroughTheRealWidgets();
    void typingOverTheSelectorHidesTheSection();
    void fitsThePageInEveryMode_data();
    void fitsThePageInEveryMode();
    void widgetsAndMemoryAgree();
    void generatesTheSamePostAsTheComposeCommand();
    void highlightsAndPaintsBack();
    void clearButtonResetsTheTab();
    void uploadButtonsShowTheBrowser();

private:
    // Returns null when no such control exists, so buildsEveryFieldOfTheTable checks each lookup
    // with QVERIFY2 before using it.
    QWidget *child(const QString &name) const { return m_page->findChild<QWidget *>(name); }
    QComboBox *selector() const { return m_page->findChild<QComboBox *>(u"cbb_compartfilme"_s); }
    QCheckBox *box(const QString &name) const { return m_page->findChild<QCheckBox *>(name); }
    WidgetForm &form() const { return m_app.windows->frm_principal->form(); }

    testsupport::AppFixture m_app;
    QWidget *m_page = nullptr;
};

// A fresh program with the Filmes tab shown for every test function and data row.
void TestFilmesPage::init()
{
    QVERIFY(m_app.open());
    m_page = m_app.showTab(u"tbs_filmes"_s);
    QCOMPARE(m_page->objectName(), u"tbs_filmes"_s);
}

void TestFilmesPage::cleanup()
{
    m_app.close();
}

void TestFilmesPage::buildsEveryFieldOfTheTable()
{
    for (const FieldDef &f : testsupport::registeredTab(u"tbs_filmes"_s).fields) {
        QWidget *w = child(f.name);
        QVERIFY2(w, qPrintable(f.name));
        QCOMPARE(w->geometry().topLeft(), f.geometry.topLeft());
        QCOMPARE(w->height(), f.geometry.height());
        if (f.kind != FieldKind::Label)
            QCOMPARE(w->width(), f.geometry.width());
        QCOMPARE(w->isHidden(), f.hidden);
        if (!f.labelName.isEmpty()) {
            auto *label = m_page->findChild<QLabel *>(f.labelName);
            QVERIFY2(label, qPrintable(f.labelName));
            QCOMPARE(label->text(), f.caption);
            // The caption stands right above its control.
            QCOMPARE(label->geometry().top(), f.geometry.top() - 18);
        }
        if (f.requiredMark) {
            auto *asterisk = m_page->findChild<QLabel *>(f.asteriskName);
            QVERIFY2(asterisk, qPrintable(f.asteriskName));
            QCOMPARE(asterisk->text(), u"*"_s);
            QCOMPARE(asterisk->palette().color(QPalette::WindowText), QColor(Qt::red));
        }
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QVERIFY(combo->isEditable());
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(combo->currentText(), u"Selecione..."_s);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items.append(combo->itemText(i));
            QCOMPARE(items, f.items);
        }
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            QCOMPARE(edit->text(), f.initialText);
        if (f.kind == FieldKind::BoldEdit)
            QVERIFY(w->font().bold());
        if (!f.uploadButton.isEmpty()) {
            auto *upload = m_page->findChild<QPushButton *>(f.uploadButton);
            QVERIFY2(upload, qPrintable(f.uploadButton));
            QCOMPARE(upload->text(), u"..."_s);
            QCOMPARE(upload->toolTip(), u"Fazer upload de imagens"_s);
        }
    }
    QCOMPARE(child(u"edt_trailerfilme"_s)->toolTip(), u"Exemplo: [youtube]ID do Video[/youtube]"_s);
    auto *mediainfo = m_page->findChild<QPushButton *>(u"btn_mediainfofilme"_s);
    QCOMPARE(mediainfo->text(), u"Obter Informações do Video"_s);
    QCOMPARE(mediainfo->toolTip(), u"Obter Informações do Video"_s);
    auto *note = m_page->findChild<QLabel *>(u"lbl_preenfilme"_s);
    QCOMPARE(note->text(), u"* Preenchimento obrigatório"_s);
    QCOMPARE(m_page->findChild<QPushButton *>(u"btn_gerarfilme"_s)->text(), u"Gerar Códigos"_s);
    QCOMPARE(m_page->findChild<QPushButton *>(u"btn_limparfilme"_s)->text(), u"Limpar Campos"_s);
}

void TestFilmesPage::tabOrderFollowsTheTable()
{
    // The visible input fields as the table lists them, then the foot row.
    QStringList expected;
    for (const FieldDef &f : testsupport::registeredTab(u"tbs_filmes"_s).fields) {
        if (!f.hidden && f.kind != FieldKind::Label) {
            expected.append(f.name);
            if (!f.uploadButton.isEmpty())
                expected.append(f.uploadButton);
        }
    }
    // The buttons the window adds, where they stand: "Buscar dados..." after
    // the video information's button on its left, then the foot row from
    // left to right.
    expected.insert(expected.indexOf(u"btn_mediainfofilme"_s) + 1, u"btn_buscarfilme"_s);
    // The foot row from left to right, after the inserted "Buscar dados..." button.
    expected << u"btn_compartilhamentofilme"_s << u"btn_lerarquivosfilmes"_s << u"btn_capturasfilme"_s
             << u"btn_gerarfilme"_s << u"btn_limparfilme"_s;

    QWidget *first = child(u"edt_nomefilme"_s);
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QStringList visited = {first->objectName()};
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        // An editable list's line edit takes the focus on the list's behalf.
        while (focused && focused->objectName().isEmpty() && focused->parentWidget())
            focused = focused->parentWidget();
        visited.append(focused ? focused->objectName() : QString());
    }
    QCOMPARE(visited, expected);
}

// On opening only the caption and the selector show; every box, both memos and all five mode
// labels are hidden.
void TestFilmesPage::sectionStartsHidden()
{
    const sharing::Section s = movieSection();
    QVERIFY(child(u"lbt_compartilhamentofilme"_s)->isVisible());
    QVERIFY(selector()->isVisible());
    for (const QString &name : s.boxes() + QStringList{s.linkMemo(), s.ed2kMemo(), s.torrentLabel(), s.httpLabel(),
                                                         s.pandoLabel(), s.ed2kLabel(), s.multipleLabel()})
        QVERIFY2(!child(name)->isVisible(), qPrintable(name));
}

// Columns: the starting mode, a mask of boxes to tick, and the mode to switch to. In "multiple
// (http+ed2k) to ed2k", mode 4 is picked, the http and ed2k boxes are ticked, then mode 3 is
// picked.
void TestFilmesPage::reactionsThroughTheRealWidgets_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("to");
    QTest::newRow("none to http") << -1 << int(NoBox) << 1;
    QTest::newRow("http to ed2k") << 1 << int(NoBox) << 3;
    QTest::newRow("ed2k to multiple") << 3 << int(NoBox) << 4;
    QTest::newRow("multiple (http+ed2k) to ed2k") << 4 << int(HttpBox | Ed2kBox) << 3;
    QTest::newRow("multiple (all) to http") << 4 << int(AllBoxes) << 1;
    QTest::newRow("multiple (all) to torrent") << 4 << int(AllBoxes) << 0;
    QTest::newRow("multiple (http) to multiple") << 4 << int(HttpBox) << 4;
    QTest::newRow("pando to multiple") << 2 << int(NoBox) << 4;
}

// The same steps on the real window and on a MemoryForm end in the same state.
void TestFilmesPage::reactionsThroughTheRealWidgets()
{
    QFETCH(int, from);
    QFETCH(int, boxes);
    QFETCH(int, to);
    const sharing::Section s = movieSection();
    MemoryForm memory(testsupport::registeredTab(u"tbs_filmes"_s).fields);
    auto applyToMemory = [&](const QString &control) { reactToControl(testsupport::registeredTab(u"tbs_filmes"_s), memory, control); };

    // Picks through the real combo only for modes of zero or more, so -1 leaves the widget at its
    // opening state. The memory form always gets the index and then runs the same reaction the
    // window runs for the selector.
    auto choose = [&](int mode) {
        if (mode >= 0)
            QVERIFY(pickItem(selector(), mode));
        memory.setSelectedIndex(s.selector(), mode);
        applyToMemory(s.selector());
    };
    choose(from);
    // bits[i] belongs to box i in the order s.boxes() lists them; only the boxes in the mask are
    // clicked, and each click is mirrored on the memory form.
    const int bits[4] = {TorrentBox, HttpBox, PandoBox, Ed2kBox};
    for (int i = 0; i < 4; ++i) {
        if (!(boxes & bits[i]))
            continue;
        QTest::mouseClick(box(s.boxes().at(i)), Qt::LeftButton);
        memory.setChecked(s.boxes().at(i), true);
        applyToMemory(s.boxes().at(i));
    }
    // Each click must have ticked exactly the boxes in the mask.
    QCOMPARE(checkedBoxes(s, form()), boxes);
    // Both memos are filled identically on both forms, so any difference after the switch comes
    // from the reactions.
    for (Form *f : {static_cast<Form *>(&form()), static_cast<Form *>(&memory)}) {
        f->setText(s.linkMemo(), u"http://a\r\nhttp://b"_s);
        f->setText(s.ed2kMemo(), u"ed2k://c"_s);
    }
    QCOMPARE(captureSection(s, form()), captureSection(s, memory));

    choose(to);

    const SectionState shown = captureSection(s, form());
    QCOMPARE(shown, captureSection(s, memory));
    QCOMPARE(selector()->currentIndex(), to);
    QCOMPARE(shown.linkText, QString());
    QCOMPARE(shown.ed2kText, u"ed2k://c"_s);
    QCOMPARE(shown.multipleArea, to == 4);
    // The link memo shows in modes 1 and 3, and in mode 4 only when the http box is ticked.
    QCOMPARE(shown.linkMemo, to == 1 || to == 3 || (to == 4 && (boxes & HttpBox)));
}

// "qualquer" matches no item, so the index drops to -1. That hides the memo, the label and the
// http box, and also unticks the box.
void TestFilmesPage::typingOverTheSelectorHidesTheSection()
{
    const sharing::Section s = movieSection();
    QVERIFY(pickItem(selector(), 4));
    QTest::mouseClick(box(s.httpBox()), Qt::LeftButton);
    QVERIFY(child(s.linkMemo())->isVisible());
    selector()->lineEdit()->selectAll();
    QTest::keyClicks(selector()->lineEdit(), u"qualquer"_s);
    QCOMPARE(selector()->currentIndex(), -1);
    QVERIFY(!child(s.linkMemo())->isVisible());
    QVERIFY(!child(s.httpLabel())->isVisible());
    QVERIFY(!box(s.httpBox())->isVisible());
    QVERIFY(!box(s.httpBox())->isChecked());
}

void TestFilmesPage::fitsThePageInEveryMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("boxes");
    QTest::newRow("opening") << -1 << int(NoBox);
    QTest::newRow("torrent") << 0 << int(NoBox);
    QTest::newRow("http") << 1 << int(NoBox);
    QTest::newRow("pando") << 2 << int(NoBox);
    QTest::newRow("ed2k") << 3 << int(NoBox);
    QTest::newRow("multiple, both links") << 4 << int(AllBoxes);
    QTest::newRow("multiple, ed2k only") << 4 << int(Ed2kBox);
}

void TestFilmesPage::fitsThePageInEveryMode()
{
    QFETCH(int, mode);
    QFETCH(int, boxes);
    const sharing::Section s = movieSection();
    if (mode >= 0)
        QVERIFY(pickItem(selector(), mode));
    // Box i is clicked when bit i of the mask is set.
    for (int i = 0; i < 4; ++i) {
        if (boxes & (1 << i))
            QTest::mouseClick(box(s.boxes().at(i)), Qt::LeftButton);
    }
    QCOMPARE(testsupport::pageLayoutProblem(m_page), QString());
    QVERIFY(testsupport::saveShot(m_app.windows->frm_principal, u"filmes"_s));
}

// Labels, boxes and memos read the same through both forms from the start.
void TestFilmesPage::widgetsAndMemoryAgree()
{
    // Position and width are compared too; width is skipped for labels, as in the table check.
    const MemoryForm memory(testsupport::registeredTab(u"tbs_filmes"_s).fields);
    for (const FieldDef &f : testsupport::registeredTab(u"tbs_filmes"_s).fields) {
        QCOMPARE(form().text(f.name), memory.text(f.name));
        QCOMPARE(form().isVisible(f.name), memory.isVisible(f.name));
        QCOMPARE(form().left(f.name), memory.left(f.name));
        if (f.kind != FieldKind::Label)
            QCOMPARE(form().width(f.name), memory.width(f.name));
        QCOMPARE(form().selectedIndex(f.name), memory.selectedIndex(f.name));
        QCOMPARE(form().isChecked(f.name), memory.isChecked(f.name));
    }
}

void TestFilmesPage::generatesTheSamePostAsTheComposeCommand()
{
    FormFile file;
    QString error;
    QVERIFY2(parseFormFile(readFile(postsDir + u"/full.json"_s), file, error), qPrintable(error));
    // The member's choices through the window, the texts typed in.
    const sharing::Section s = movieSection();
    for (const FieldDef &f : testsupport::registeredTab(u"tbs_filmes"_s).fields) {
        // The sharing selector is left out here because it is set to 4 with every box ticked
        // whatever the file holds.
        if (f.kind == FieldKind::Combo && file.form.selectedIndex(f.name) >= 0 && f.name != s.selector())
            QVERIFY(pickItem(m_page->findChild<QComboBox *>(f.name), file.form.selectedIndex(f.name)));
    }
    QVERIFY(pickItem(selector(), 4));
    for (const QString &name : s.boxes())
        QTest::mouseClick(box(name), Qt::LeftButton);
    for (const FieldDef &f : testsupport::registeredTab(u"tbs_filmes"_s).fields + generalFields()) {
        if (f.kind == FieldKind::Edit || f.kind == FieldKind::BoldEdit || f.kind == FieldKind::Memo)
            form().setText(f.name, file.form.text(f.name));
    }

    bool codesShown = false;
    // Fires from the event loop once the click has shown the codes window. It records that the
    // window is visible and rejects it, so the click can return.
    QTimer::singleShot(0, m_app.windows->frm_codigos, [&] {
        codesShown = m_app.windows->frm_codigos->isVisible();
        m_app.windows->frm_codigos->reject();
    });
    QTest::mouseClick(m_page->findChild<QPushButton *>(u"btn_gerarfilme"_s), Qt::LeftButton);

    QVERIFY(codesShown);
    // The post is read from the working folder and must equal full.txt byte for byte.
    QCOMPARE(readFile(u"tempcod.txt"_s), readFile(postsDir + u"/full.txt"_s));
}

void TestFilmesPage::highlightsAndPaintsBack()
{
    // On an empty page generation stops at the name: it is highlighted and focused, and no file is
    // written.
    QTest::mouseClick(m_page->findChild<QPushButton *>(u"btn_gerarfilme"_s), Qt::LeftButton);
    QWidget *name = child(u"edt_nomefilme"_s);
    QVERIFY(isHighlighted(name));
    QTRY_COMPARE(QApplication::focusWidget(), name);
    QVERIFY(!QFile::exists(u"tempcod.txt"_s));

    // Never highlighted by the checks, yet it has its own exit handler.
    QWidget *screen4 = child(u"edt_screen04filme"_s);
    // Highlighted by hand; moving the focus onto it takes the highlight off the name, which has
    // just lost the focus.
    paintHighlight(screen4, true);
    screen4->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), screen4);
    QVERIFY(!isHighlighted(name));
    child(u"edt_nomeoriginalfilme"_s)->setFocus();
    // Leaving the field triggers its exit handler, which removes the hand-painted highlight.
    QTRY_VERIFY(!isHighlighted(screen4));
}

void TestFilmesPage::clearButtonResetsTheTab()
{
    const sharing::Section s = movieSection();
    // A non-default state across list, selector, all boxes, both memos and two other fields. After
    // the clear, all of it must equal a fresh MemoryForm, ticks included, with the focus on the
    // name.
    QVERIFY(pickItem(m_page->findChild<QComboBox *>(u"cbb_qualidadefilme"_s), 2));
    QVERIFY(pickItem(selector(), 4));
    for (const QString &name : s.boxes())
        QTest::mouseClick(box(name), Qt::LeftButton);
    form().setText(s.ed2kMemo(), u"ed2k://c"_s);
    form().setText(s.linkMemo(), u"http://a"_s);
    form().setText(u"edt_screen03filme"_s, u"http://s3"_s);
    form().setText(u"mem_sinopsefilme"_s, u"Sinopse"_s);

    QTest::mouseClick(m_page->findChild<QPushButton *>(u"btn_limparfilme"_s), Qt::LeftButton);

    const MemoryForm opening(testsupport::registeredTab(u"tbs_filmes"_s).fields);
    for (const FieldDef &f : testsupport::registeredTab(u"tbs_filmes"_s).fields) {
        QCOMPARE(form().text(f.name), opening.text(f.name));
        QCOMPARE(form().isVisible(f.name), opening.isVisible(f.name));
        QCOMPARE(form().selectedIndex(f.name), opening.selectedIndex(f.name));
        QCOMPARE(form().isChecked(f.name), opening.isChecked(f.name));
    }
    QTRY_COMPARE(QApplication::focusWidget(), child(u"edt_nomefilme"_s));
}

void TestFilmesPage::uploadButtonsShowTheBrowser()
{
    // The five "..." buttons of this tab, under their names as they stand; each must show the
    // browser, which is hidden again before every click.
    for (const char *name : {"btn_uppfilme", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"}) {
        m_app.windows->frm_navegador->hide();
        QTest::mouseClick(m_page->findChild<QPushButton *>(QString::fromLatin1(name)), Qt::LeftButton);
        QVERIFY2(m_app.windows->frm_navegador->isVisible(), name);
    }
    m_app.windows->frm_navegador->hide();
}

QTEST_MAIN(TestFilmesPage)
#include "test_filmes_page.moc"
