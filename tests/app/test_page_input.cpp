// A newly shown tab answers the member's first click and first key, through
// the real window as the window system delivers them: nothing invisible is
// left on screen to take the mouse or the keyboard. And the game tab's
// platform radios, when neither is chosen, are drawn sky blue.
#include <QAction>
#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app_fixture.h"
#include "core/form/field_def.h"
#include "core/form/form_writer.h"
#include "core/text/memo_text.h"
#include "core/tabs/tabs.h"
#include "modal_closer.h"
#include "registered_tab.h"
#include "page_checks.h"

using namespace Qt::StringLiterals;

namespace {

// The visible windows other than `main`, by class and name.
QStringList otherVisibleWindows(const QWidget *main)
{
    QStringList others;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != main && w->isVisible())
            others.append(QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName());
    }
    return others;
}

// The tab's first line edit the member can see.
QLineEdit *firstVisibleEdit(const TabDef &tab, QWidget *page)
{
    for (const FieldDef &field : tab.fields) {
        auto *edit = page->findChild<QLineEdit *>(field.name);
        if (edit && edit->isVisible())
            return edit;
    }
    return nullptr;
}

} // namespace

class TestPageInput : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_app.open()); }
    void cleanup() { m_app.close(); }
    void firstClickAndKeyReachTheField_data() { testsupport::addTabRows(); }
    void firstClickAndKeyReachTheField();
    void openingAFormLeavesNoWindowBehind_data() { testsupport::addTabRows(); }
    void openingAFormLeavesNoWindowBehind();
    void noPlatformPaintsBothRadiosSkyBlue();
    void lineSeparatorsInAMemoAreLineBreaks_data() { testsupport::addTabRows(); }
    void lineSeparatorsInAMemoAreLineBreaks();

private:
    QWidget *main() const { return m_app.windows->frm_principal; }
    void expectTypingReaches(const TabDef &tab, QWidget *page);

    testsupport::AppFixture m_app;
};

// A click into the field, then a key, as the window system delivers them to
// the main window: the click gives the field the focus, the key types into it.
void TestPageInput::expectTypingReaches(const TabDef &tab, QWidget *page)
{
    QCOMPARE(otherVisibleWindows(main()), QStringList());
    QLineEdit *edit = firstVisibleEdit(tab, page);
    QVERIFY(edit);
    const QString before = edit->text();
    QTest::mouseClick(main()->windowHandle(), Qt::LeftButton, {}, edit->mapTo(main(), edit->rect().center()));
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClick(main()->windowHandle(), 'x');
    QCOMPARE(edit->text().size(), before.size() + 1);
    QVERIFY(edit->text().contains(u'x'));
}

void TestPageInput::firstClickAndKeyReachTheField()
{
    QFETCH(QString, sheet);
    const TabDef &tab = *findTab(sheet);
    auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
    tabs->setCurrentIndex(tab.index);
    expectTypingReaches(tab, tabs->currentWidget());
}

// "Abrir formulário..." builds the form's tab when it was never shown.
void TestPageInput::openingAFormLeavesNoWindowBehind()
{
    QFETCH(QString, sheet);
    const TabDef &tab = *findTab(sheet);
    m_app.files.answers = {testsupport::dataPath(sheet + u"/full.json"_s)};
    m_app.find<QAction>(u"mnu_abrirform"_s)->trigger();
    QVERIFY(m_app.messages.shown.isEmpty());
    auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
    QCOMPARE(tabs->currentIndex(), tab.index);
    expectTypingReaches(tab, tabs->currentWidget());
}

void TestPageInput::noPlatformPaintsBothRadiosSkyBlue()
{
    const TabDef &game = *findTab(u"tbs_jogospc"_s);
    auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
    tabs->setCurrentIndex(game.index);
    testsupport::ModalCloser closer;
    QTest::mouseClick(m_app.find<QPushButton>(game.generateButton), Qt::LeftButton);
    QVERIFY(closer.seen.isEmpty());
    for (const QString &radio : {u"rbt_jogopc"_s, u"rbt_jogoc"_s})
        QVERIFY2(testsupport::paintedSkyBlue(m_app.find<QWidget>(radio)), qPrintable(radio));
}

// Shift+Enter types the toolkit's line separator, and a paste may bring it
// or a paragraph separator: each is a line break of the post and of the
// form file, never a character of its own.
void TestPageInput::lineSeparatorsInAMemoAreLineBreaks()
{
    QFETCH(QString, sheet);
    const TabDef &tab = *findTab(sheet);
    auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
    tabs->setCurrentIndex(tab.index);
    QPlainTextEdit *memo = nullptr;
    for (const FieldDef &field : tab.fields) {
        if (field.kind == FieldKind::Memo && !memo)
            memo = tabs->currentWidget()->findChild<QPlainTextEdit *>(field.name);
    }
    if (!memo)
        QSKIP("the tab has no memo");
    memo->clear();
    QTest::keyClicks(memo, u"a"_s);
    QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(memo, u"b"_s);
    memo->insertPlainText(u"\u2028c\u2029d"_s);
    WidgetForm &form = m_app.windows->frm_principal->form();
    QCOMPARE(form.text(memo->objectName()), u"a\r\nb\r\nc\r\nd"_s);
    const QString saved = formFields(tab, form).value(memo->objectName()).toString();
    QCOMPARE(memo::lines(saved), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
}

QTEST_MAIN(TestPageInput)
#include "test_page_input.moc"
