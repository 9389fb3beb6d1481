// The Programas tab in the real main window, offscreen: the page built from
// the table, its layout in each sharing mode, the "..." buttons and the post
// generated from the window.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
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
#include "web/navegador.h"

using namespace Qt::StringLiterals;
using testsupport::pickItem;

namespace {

// The registered table for the Programas tab, which lists its fields.
const TabDef &softwareTab()
{
    return testsupport::registeredTab(u"tbs_programas"_s);
}

} // namespace

class TestProgramasPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_app.close(); }
    void buildsEveryFieldOfTheTable();
    void fitsThePageInEveryMode_data();
    void fitsThePageInEveryMode();
    void uploadButtonsShowTheBrowser();
    void generatesTheSamePostAsTheComposeCommand();

private:
    template<typename T = QWidget> T *child(const QString &name) const
    {
        T *w = m_page->findChild<T *>(name);
        // qFatal stops the run at once, so a missing control is never dereferenced.
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    WidgetForm &form() const { return m_app.windows->frm_principal->form(); }

    testsupport::AppFixture m_app;
    QWidget *m_page = nullptr;
};

void TestProgramasPage::init()
{
    QVERIFY(m_app.open());
    auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
    tabs->setCurrentIndex(softwareTab().index);
    // Later lookups in child() search only this page.
    m_page = tabs->currentWidget();
    QCOMPARE(m_page->objectName(), u"tbs_programas"_s);
}

void TestProgramasPage::buildsEveryFieldOfTheTable()
{
    // Each field of the table is checked: its position, whether it is hidden, its label's caption
    // and its required mark.
    for (const FieldDef &f : softwareTab().fields) {
        QWidget *w = child(f.name);
        QCOMPARE(w->geometry().topLeft(), f.geometry.topLeft());
        QCOMPARE(w->isHidden(), f.hidden);
        if (!f.labelName.isEmpty())
            QCOMPARE(child<QLabel>(f.labelName)->text(), f.caption);
        if (f.requiredMark)
            QCOMPARE(child<QLabel>(f.asteriskName)->text(), u"*"_s);
    }
    QCOMPARE(child<QPushButton>(u"btn_gerarprograma"_s)->text(), u"Gerar Códigos"_s);
    QCOMPARE(child<QPushButton>(u"btn_limparprograma"_s)->text(), u"Limpar Campos"_s);
    QCOMPARE(child<QLabel>(u"lbl_preenprograma"_s)->text(), u"* Preenchimento obrigatório"_s);
}

void TestProgramasPage::fitsThePageInEveryMode_data()
{
    QTest::addColumn<int>("mode");
    // Mode is the index picked in the sharing combo. -1 leaves the combo as it opened.
    QTest::newRow("opening") << -1;
    QTest::newRow("torrent") << 0;
    QTest::newRow("http") << 1;
    QTest::newRow("ed2k") << 3;
    QTest::newRow("multiple") << 4;
}

void TestProgramasPage::fitsThePageInEveryMode()
{
    QFETCH(int, mode);
    // A name is filled in before the layout is checked.
    form().setText(u"edt_nomeprograma"_s, u"Kalvora Editor"_s);
    if (mode >= 0)
        QVERIFY(pickItem(child<QComboBox>(u"cbb_compartprograma"_s), mode));
    if (mode == 4) {
        // In mode 4 all four boxes are ticked.
        for (const char *box : {"ckb_torprograma", "ckb_httpprograma", "ckb_pandoprograma", "ckb_ed2kprograma"})
            QTest::mouseClick(child(QString::fromLatin1(box)), Qt::LeftButton);
    }
    const QString problem = testsupport::pageLayoutProblem(m_page);
    // An empty result means the layout passed. Otherwise the text describes the problem and
    // becomes the failure message.
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(testsupport::saveShot(m_app.windows->frm_principal, u"programas"_s));
}

void TestProgramasPage::uploadButtonsShowTheBrowser()
{
    for (const char *name : {"btn_uppprorama", "BitBtn11", "BitBtn12", "BitBtn13", "BitBtn14"}) {
        // The browser is hidden before each click, so its visibility proves that this button
        // showed it.
        m_app.windows->frm_navegador->hide();
        QTest::mouseClick(child(QString::fromLatin1(name)), Qt::LeftButton);
        QVERIFY2(m_app.windows->frm_navegador->isVisible(), name);
    }
    m_app.windows->frm_navegador->hide();
}

void TestProgramasPage::generatesTheSamePostAsTheComposeCommand()
{
    const QString postsDir = testsupport::dataPath(u"tbs_programas"_s);
    FormFile file;
    QString error;
    QVERIFY2(parseFormFile(testsupport::readBytes(postsDir + u"/full.json"_s), file, error), qPrintable(error));
    for (const FieldDef &f : softwareTab().fields) {
        // Combo choices are picked first, only where the file selects an index of 0 or more. The
        // text fields are filled after them.
        if (f.kind == FieldKind::Combo && file.form.selectedIndex(f.name) >= 0)
            QVERIFY(pickItem(child<QComboBox>(f.name), file.form.selectedIndex(f.name)));
    }
    // Only fields of the text kinds are set, from this tab's fields and the general ones.
    for (const FieldDef &f : softwareTab().fields + generalFields()) {
        if (f.kind == FieldKind::Edit || f.kind == FieldKind::BoldEdit || f.kind == FieldKind::Memo)
            form().setText(f.name, file.form.text(f.name));
    }

    bool codesShown = false;
    // The timer fires on the first pass of an event loop, which is the codes window's own loop if
    // the click opens it modally. It notes that the window was visible and rejects it so the click
    // can return.
    QTimer::singleShot(0, m_app.windows->frm_codigos, [&] {
        codesShown = m_app.windows->frm_codigos->isVisible();
        m_app.windows->frm_codigos->reject();
    });
    QTest::mouseClick(child(u"btn_gerarprograma"_s), Qt::LeftButton);

    QVERIFY(codesShown);
    // The post written by the window must equal the golden text for the same form file.
    QCOMPARE(testsupport::readBytes(m_app.path(u"tempcod.txt"_s)), testsupport::readBytes(postsDir + u"/full.txt"_s));
}

QTEST_MAIN(TestProgramasPage)
#include "test_programas_page.moc"
