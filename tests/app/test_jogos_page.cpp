// The Jogos tab in the real main window, offscreen: the PC / Console radios
// through the real widgets (what shows, widths, texts, what the generator
// asks for), the no-platform mark, the radios' exit handlers, the page's
// layout in each platform state and the post generated from the window.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app_fixture.h"
#include "list_and_fit_checks.h"
#include "page_checks.h"
#include "registered_tab.h"
#include "app/widget_form.h"
#include "codes/codigos.h"
#include "core/form/form_file.h"
#include "ui/colors.h"

using namespace Qt::StringLiterals;
using testsupport::pickItem;

namespace {

// The registry's entry for the games sheet, looked up by its sheet name. Its index brings the page
// up in init, and its field list drives the generation test.
const TabDef &gameTab()
{
    return testsupport::registeredTab(u"tbs_jogospc"_s);
}

} // namespace

// QtTest calls init before each test function and each data row, and cleanup after. So every test
// starts from a freshly opened fixture with the Jogos tab current.
class TestJogosPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_app.close(); }
    void buildsThePlatformControls();
    void radiosThroughTheRealWidgets_data();
    void radiosThroughTheRealWidgets();
    void noPlatformPaintsBothRadios();
    void leavingTheRadiosPaintsThemBack();
    void fitsThePage_data();
    void fitsThePage();
    void generatesTheSamePostAsTheComposeCommand();

private:
    // Searches only under m_page, so a control with this name on another tab is not found. A
    // missing name stops the whole run through qFatal, because callers use the pointer at once.
    // The default QWidget type is enough for checks that need only visibility or geometry.
    template<typename T = QWidget> T *child(const QString &name) const
    {
        T *w = m_page->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // The main window's form. Tests use it to set a field's text by name instead of typing into
    // the widget.
    WidgetForm &form() const { return m_app.windows->frm_principal->form(); }
    // Clicks through QTest's mouse events, so the press and release path runs. The platform-mark
    // tests use click() instead, which leaves the focus alone.
    void clickButton(const QString &name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Each step is either a radio's object name or the word "reset".
    void applySteps(const QStringList &steps);

    testsupport::AppFixture m_app;
    // Set in init to the current tab's page, and null until then.
    QWidget *m_page = nullptr;
};

void TestJogosPage::init()
{
    QVERIFY(m_app.open());
    auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
    // The index must be set before reading currentWidget. The object name check then confirms that
    // the registry's index really points at the games page.
    tabs->setCurrentIndex(gameTab().index);
    m_page = tabs->currentWidget();
    QCOMPARE(m_page->objectName(), u"tbs_jogospc"_s);
}

void TestJogosPage::applySteps(const QStringList &steps)
{
    for (const QString &step : steps) {
        // "reset" stands for "Limpar Campos". Any other step is taken as a radio name, so a
        // misspelled step aborts the run through child.
        if (step == u"reset")
            clickButton(u"btn_limparjogo"_s);
        else
            QTest::mouseClick(child<QRadioButton>(step), Qt::LeftButton);
    }
}

void TestJogosPage::buildsThePlatformControls()
{
    QCOMPARE(child<QLabel>(u"lbl_tipojogo"_s)->text(), u"Tipo:"_s);
    // The platform is required: a red asterisk, right after the caption.
    auto *asterisk = child<QLabel>(u"lbl_asttipojogo"_s);
    QCOMPARE(asterisk->text(), u"*"_s);
    // The asterisk's colour comes from its palette's WindowText role, not from a style sheet.
    QCOMPARE(asterisk->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(asterisk->isVisible());
    auto *pc = child<QRadioButton>(u"rbt_jogopc"_s);
    auto *console = child<QRadioButton>(u"rbt_jogoc"_s);
    QCOMPARE(pc->text(), u"PC"_s);
    QCOMPARE(console->text(), u"Console"_s);
    QCOMPARE(pc->toolTip(), u"Jogos para computador"_s);
    QCOMPARE(console->toolTip(), u"Jogos PS2, Xbox, PSP, Nintendo Wii..."_s);
    // The page opens with no platform chosen.
    QVERIFY(!pc->isChecked() && !console->isChecked());
    QCOMPARE(child<QLabel>(u"lbl_ast38"_s)->text(), u"*"_s);
    QCOMPARE(child<QLabel>(u"lbl_configuracaojogo"_s)->text(), u"Configuração Mínima:"_s);
    QCOMPARE(child<QPushButton>(u"btn_gerarjogo"_s)->text(), u"Gerar Códigos"_s);
    QCOMPARE(child<QPushButton>(u"btn_limparjogo"_s)->text(), u"Limpar Campos"_s);
    QCOMPARE(child<QLabel>(u"lbl_preenjogo"_s)->text(), u"* Preenchimento obrigatório"_s);
    // The five upload buttons share one tooltip, so a single loop checks them all.
    for (const char *button : {"btn_uppjogo", "BitBtn16", "BitBtn17", "BitBtn18", "BitBtn19"})
        QCOMPARE(child<QPushButton>(QString::fromLatin1(button))->toolTip(), u"Fazer upload de imagens"_s);
}

void TestJogosPage::radiosThroughTheRealWidgets_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("platform"); // the checked radio, or empty
    QTest::newRow("PC") << QStringList{u"rbt_jogopc"_s} << u"rbt_jogopc"_s;
    QTest::newRow("Console") << QStringList{u"rbt_jogoc"_s} << u"rbt_jogoc"_s;
    QTest::newRow("PC then Console") << QStringList{u"rbt_jogopc"_s, u"rbt_jogoc"_s} << u"rbt_jogoc"_s;
    QTest::newRow("Console then PC") << QStringList{u"rbt_jogoc"_s, u"rbt_jogopc"_s} << u"rbt_jogopc"_s;
    // After a reset no radio is checked. The expected platform is then empty and the test returns
    // before generating.
    QTest::newRow("PC, reset") << QStringList{u"rbt_jogopc"_s, u"reset"_s} << QString();
    QTest::newRow("Console, reset") << QStringList{u"rbt_jogoc"_s, u"reset"_s} << QString();
    QTest::newRow("PC, reset, Console") << QStringList{u"rbt_jogopc"_s, u"reset"_s, u"rbt_jogoc"_s} << u"rbt_jogoc"_s;
    QTest::newRow("Console, reset, PC") << QStringList{u"rbt_jogoc"_s, u"reset"_s, u"rbt_jogopc"_s} << u"rbt_jogopc"_s;
}

// The member's clicks, then what shows, how wide, what the console list
// reads, and which platform field the generator asks for first.
void TestJogosPage::radiosThroughTheRealWidgets()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, platform);
    applySteps(steps);

    // With an empty platform both flags are false, so every platform-specific control below is
    // expected to be hidden.
    const bool pc = platform == u"rbt_jogopc";
    const bool console = platform == u"rbt_jogoc";
    QCOMPARE(child<QRadioButton>(u"rbt_jogopc"_s)->isChecked(), pc);
    QCOMPARE(child<QRadioButton>(u"rbt_jogoc"_s)->isChecked(), console);
    // The PC-only controls show exactly when PC is checked: hidden for Console and for no
    // platform.
    for (const char *name : {"edt_sistemajogo", "lbl_sistemajogo", "lbl_ast38", "mem_configuracaojogo",
                             "lbl_configuracaojogo", "lbl_ast41"})
        QVERIFY2(child(QString::fromLatin1(name))->isVisible() == pc, name);
    for (const char *name : {"cbb_consolejogo", "lbl_consolejogo", "lbl_ast48"})
        QVERIFY2(child(QString::fromLatin1(name))->isVisible() == console, name);
    QVERIFY(child(u"mem_informacoesjogo"_s)->isVisible());
    QVERIFY(child(u"lbl_informacoesjogo"_s)->isVisible());
    // The information memo is 209 wide with PC, which makes room for the configuration memo beside
    // it. It is 433 in every other state, including no platform.
    QCOMPARE(child(u"mem_informacoesjogo"_s)->width(), pc ? 209 : 433);
    if (pc) // the configuration stands beside the narrowed information memo
        QVERIFY(child(u"mem_configuracaojogo"_s)->x() > child(u"mem_informacoesjogo"_s)->geometry().right());
    auto *consoleList = child<QComboBox>(u"cbb_consolejogo"_s);
    QCOMPARE(consoleList->currentIndex(), -1);
    // In every row no console is picked (index -1), so the text shown is a placeholder. After
    // "Limpar Campos" that placeholder reads "Selecione" instead of "Selecione...".
    QCOMPARE(consoleList->currentText(), steps.contains(u"reset"_s) ? u"Selecione"_s : u"Selecione..."_s);
    QCOMPARE(child<QComboBox>(u"cbb_generojogo"_s)->currentText(), u"Selecione..."_s);
    if (platform.isEmpty())
        return;

    // Everything before the platform field passes: the generator stops there.
    form().setText(u"edt_nomejogo"_s, u"Jogo"_s);
    clickButton(u"btn_gerarjogo"_s);
    // The first platform field the generator checks: the system edit for PC, the console list for
    // Console.
    const QString expected = pc ? u"edt_sistemajogo"_s : u"cbb_consolejogo"_s;
    QVERIFY(isHighlighted(child(expected)));
    // QTRY waits because the focus arrives through the event loop. The focus may also land on a
    // widget inside the control rather than on the control itself.
    QTRY_VERIFY(child(expected)->hasFocus() || child(expected)->isAncestorOf(QApplication::focusWidget()));
    // The absence of tempcod.txt shows that generation stopped before any post was written.
    QVERIFY(!QFile::exists(m_app.path(u"tempcod.txt"_s)));
}

void TestJogosPage::noPlatformPaintsBothRadios()
{
    // The focus is put on the name first, so the test can later show that a failed platform check
    // does not move it.
    auto *name = child(u"edt_nomejogo"_s);
    name->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), name);

    child<QPushButton>(u"btn_gerarjogo"_s)->click(); // the button's own action, leaving the focus alone

    // With no radio checked there is no single field to focus, so both radios are painted instead.
    QVERIFY(isHighlighted(child(u"rbt_jogopc"_s)));
    QVERIFY(isHighlighted(child(u"rbt_jogoc"_s)));
    QCOMPARE(QApplication::focusWidget(), name);
    QVERIFY(!isHighlighted(name));
    QVERIFY(!child<QRadioButton>(u"rbt_jogopc"_s)->isChecked());
    QVERIFY(!child<QRadioButton>(u"rbt_jogoc"_s)->isChecked());
    QVERIFY(!QFile::exists(m_app.path(u"tempcod.txt"_s)));
    // The failed check also leaves the codes window closed.
    QVERIFY(!m_app.windows->frm_codigos->isVisible());
}

void TestJogosPage::leavingTheRadiosPaintsThemBack()
{
    QWidget *pc = child(u"rbt_jogopc"_s);
    QWidget *console = child(u"rbt_jogoc"_s);
    QWidget *name = child(u"edt_nomejogo"_s);
    // Generating with nothing chosen paints both radios, as noPlatformPaintsBothRadios shows. This
    // sets up the exit handlers tested below.
    child<QPushButton>(u"btn_gerarjogo"_s)->click();

    // Leaving "Console" paints only itself back.
    console->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), console);
    name->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), name);
    QVERIFY(!isHighlighted(console));
    QVERIFY(isHighlighted(pc));

    // Leaving "PC" paints both back.
    paintHighlight(console, true);
    pc->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), pc);
    name->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), name);
    QVERIFY(!isHighlighted(pc));
    QVERIFY(!isHighlighted(console));
}

void TestJogosPage::fitsThePage_data()
{
    QTest::addColumn<QStringList>("steps");
    // The item to pick in the sharing list, or -1 to leave the list untouched.
    QTest::addColumn<int>("mode");
    QTest::newRow("opening") << QStringList{} << -1;
    QTest::newRow("PC") << QStringList{u"rbt_jogopc"_s} << 1;
    QTest::newRow("Console") << QStringList{u"rbt_jogoc"_s} << 4;
    QTest::newRow("PC then reset") << QStringList{u"rbt_jogopc"_s, u"reset"_s} << -1;
}

void TestJogosPage::fitsThePage()
{
    QFETCH(QStringList, steps);
    QFETCH(int, mode);
    form().setText(u"edt_nomejogo"_s, u"Corrida no Sertão"_s);
    if (mode >= 0)
        QVERIFY(pickItem(child<QComboBox>(u"cbb_compartjogo"_s), mode));
    // Mode 4 is the only mode for which the four check boxes are also clicked. The page is then
    // measured with them in their clicked state.
    if (mode == 4) {
        for (const char *box : {"ckb_torjogo", "ckb_httpjogo", "ckb_pandojogo", "ckb_ed2kjogo"})
            QTest::mouseClick(child(QString::fromLatin1(box)), Qt::LeftButton);
    }
    // The steps run after the list and the boxes, so the layout is measured in the final platform
    // state.
    applySteps(steps);
    // Returns an empty string when the page is laid out correctly. Otherwise it returns a
    // description, which becomes the failure message.
    const QString problem = testsupport::pageLayoutProblem(m_page);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(testsupport::saveShot(m_app.windows->frm_principal, u"jogos"_s));
}

void TestJogosPage::generatesTheSamePostAsTheComposeCommand()
{
    const QString postsDir = testsupport::dataPath(u"tbs_jogospc"_s);
    FormFile file;
    QString error;
    // full.json gives the form's input, and full.txt beside it holds the post expected from that
    // input.
    QVERIFY2(parseFormFile(testsupport::readBytes(postsDir + u"/full.json"_s), file, error), qPrintable(error));
    // PC is chosen before filling, so the PC-only fields the file fills are the ones on show.
    QTest::mouseClick(child(u"rbt_jogopc"_s), Qt::LeftButton);
    // Lists are set first, and only those with a selection in the file (index 0 or more).
    for (const FieldDef &f : gameTab().fields) {
        if (f.kind == FieldKind::Combo && file.form.selectedIndex(f.name) >= 0)
            QVERIFY(pickItem(child<QComboBox>(f.name), file.form.selectedIndex(f.name)));
    }
    // The texts come from the tab's own fields plus the general fields, since the generated post
    // uses both.
    for (const FieldDef &f : gameTab().fields + generalFields()) {
        if (f.kind == FieldKind::Edit || f.kind == FieldKind::BoldEdit || f.kind == FieldKind::Memo)
            form().setText(f.name, file.form.text(f.name));
    }

    bool codesShown = false;
    // A zero timer fires only while an event loop runs, here the one that runs during the click
    // while the codes window is open. It records that the window is up and rejects it, so the
    // click can return. If the timer never fires, codesShown stays false.
    QTimer::singleShot(0, m_app.windows->frm_codigos, [&] {
        codesShown = m_app.windows->frm_codigos->isVisible();
        m_app.windows->frm_codigos->reject();
    });
    clickButton(u"btn_gerarjogo"_s);

    QVERIFY(codesShown);
    // The files are compared byte for byte, so line endings and encoding must match too.
    QCOMPARE(testsupport::readBytes(m_app.path(u"tempcod.txt"_s)),
             testsupport::readBytes(postsDir + u"/full.txt"_s));
}

QTEST_MAIN(TestJogosPage)
#include "test_jogos_page.moc"
