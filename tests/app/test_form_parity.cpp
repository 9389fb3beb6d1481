// The two Forms agree: the same clicks, texts, refills and visibility give
// the same state in memory and in real widgets. And an exit handler runs only
// when the focus moves to another control of the same window.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/tab_page.h"
#include "app/widget_form.h"
#include "app_fixture.h"
#include "core/post/generation.h"
#include "core/form/memory_form.h"
#include "small_tab.h"
#include "ui/colors.h"

using namespace Qt::StringLiterals;

namespace {

// The small tab built as the main window builds a tab, with its reactions.
struct SmallPage
{
    // Builds the widgets first, then roots the form on the page, and only then wires the
    // reactions, which take the rooted form. It sets a fixed size and shows the page because QTest
    // clicks go to real widgets, and QWidget::isVisible stays false under a hidden parent.
    SmallPage()
        : tab(testsupport::smallTab())
    {
        populateTabPage(tab, &page);
        form.setRoot(&page);
        wireReactions(tab, &page, form);
        page.resize(844, 614);
        page.show();
    }

    // A copy owned here, so the page and both forms in a test read the same field definitions.
    TabDef tab;
    QWidget page;
    // Reads and writes the controls found under page, once setRoot has given it that root.
    WidgetForm form;
};

// Lists the checked fields in the order the tab defines them, not the order they were clicked, so
// two forms compare equal when the same radios are checked. A form with nothing checked gives an
// empty list.
QStringList checkedOf(const TabDef &tab, const Form &form)
{
    QStringList checked;
    for (const FieldDef &f : tab.fields) {
        if (form.isChecked(f.name))
            checked.append(f.name);
    }
    return checked;
}

} // namespace

class TestFormParity : public QObject
{
    Q_OBJECT

private slots:
    void radioClicks_data();
    void radioClicks();
    void memoTexts_data();
    void memoTexts();
    void listRefillHiddenCaptionsAndLimits();
    void exitHandlerTiming_data();
    void exitHandlerTiming();
};

void TestFormParity::radioClicks_data()
{
    QTest::addColumn<QStringList>("clicks");
    // The rows cover a single click, a click on a radio that is already checked, a switch within
    // one group and back, and radios of two prefixes mixed together.
    QTest::newRow("one") << QStringList{u"rdb_a"_s};
    QTest::newRow("the checked one again") << QStringList{u"rdb_a"_s, u"rdb_a"_s};
    QTest::newRow("the other of the group") << QStringList{u"rdb_a"_s, u"rdb_b"_s, u"rdb_a"_s};
    QTest::newRow("two groups") << QStringList{u"rdb_b"_s, u"rbt_x"_s, u"rbt_y"_s, u"rbt_y"_s, u"rdb_a"_s};
}

// Clicks on real radios and clicks on the memory form: the same checked
// radios after each click and the same reactions run; then the reset
// unchecks every radio of both, running no reaction.
void TestFormParity::radioClicks()
{
    QFETCH(QStringList, clicks);
    SmallPage window;
    MemoryForm memory(window.tab.fields);
    QStringList widgetRuns;
    QStringList memoryRuns;
    for (const QString &radio : clicks) {
        // Cleared before each side's click, so the real click and the memory click each collect
        // only their own reactions.
        testsupport::reacted.clear();
        // The fixed point lies inside the button's top-left corner, so the click lands on the
        // control itself.
        QTest::mouseClick(window.page.findChild<QRadioButton *>(radio), Qt::LeftButton, {}, QPoint(4, 8));
        widgetRuns += testsupport::reacted;
        testsupport::reacted.clear();
        clickControl(window.tab, memory, radio);
        memoryRuns += testsupport::reacted;
        // Compared after every click, not only at the end, so a difference that a later click
        // would hide still fails.
        QCOMPARE(checkedOf(window.tab, window.form), checkedOf(window.tab, memory));
    }
    QCOMPARE(widgetRuns, memoryRuns);
    // Cleared so that the check below sees only what the two resets ran.
    testsupport::reacted.clear();
    resetTab(window.tab, window.form);
    resetTab(window.tab, memory);
    QCOMPARE(checkedOf(window.tab, window.form), QStringList());
    QCOMPARE(checkedOf(window.tab, memory), QStringList());
    QCOMPARE(testsupport::reacted, QStringList());
}

void TestFormParity::memoTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    // A no-break space stays as it is; a lone CR and a bare LF both become CRLF, also at the end
    // of the text.
    QTest::newRow("no-break space") << u"a\u00A0b"_s << u"a\u00A0b"_s;
    QTest::newRow("lone CR") << u"a\rb"_s << u"a\r\nb"_s;
    QTest::newRow("LF") << u"a\nb\n"_s << u"a\r\nb\r\n"_s;
    QTest::newRow("only a break") << u"\r\n"_s << u"\r\n"_s;
    QTest::newRow("no-break space at a line's end") << u"x\u00A0\r\ny"_s << u"x\u00A0\r\ny"_s;
}

void TestFormParity::memoTexts()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    SmallPage window;
    MemoryForm memory(window.tab.fields);
    window.form.setText(u"mem_texto"_s, typed);
    memory.setText(u"mem_texto"_s, typed);
    QCOMPARE(window.form.text(u"mem_texto"_s), text);
    QCOMPARE(memory.text(u"mem_texto"_s), text);
    // Besides the text, both forms must split it into the same lines.
    QCOMPARE(window.form.lines(u"mem_texto"_s), memory.lines(u"mem_texto"_s));
}

void TestFormParity::listRefillHiddenCaptionsAndLimits()
{
    SmallPage window;
    MemoryForm memory(window.tab.fields);
    for (Form *form : {static_cast<Form *>(&window.form), static_cast<Form *>(&memory)}) {
        // Selects index 1 before the items are replaced, so both forms must handle an existing
        // selection the same way when the list is refilled.
        form->setSelectedIndex(u"cbb_lista"_s, 1);
        form->setItems(u"cbb_lista"_s, {u"Selecione..."_s, u"três"_s});
        // Thirteen characters: the memory form keeps the first ten, and the widget form must match
        // it.
        form->setText(u"edt_titulo"_s, u"0123456789abc"_s);
    }
    for (const QString &name : {u"cbb_lista"_s, u"edt_titulo"_s}) {
        QCOMPARE(window.form.text(name), memory.text(name));
        QCOMPARE(window.form.selectedIndex(name), memory.selectedIndex(name));
        QCOMPARE(window.form.items(name), memory.items(name));
    }
    QCOMPARE(memory.text(u"edt_titulo"_s), u"0123456789"_s);
    // Runs hide, show, hide, so hiding is checked both from the start and after the field was
    // shown.
    for (bool shown : {false, true, false}) {
        window.form.setVisible(u"edt_oculto"_s, shown);
        memory.setVisible(u"edt_oculto"_s, shown);
        // Setting the visibility of the field also shows or hides both of its labels.
        for (const QString &name : {u"edt_oculto"_s, u"lbl_oculto"_s, u"lbl_astoculto"_s}) {
            QCOMPARE(window.form.isVisible(name), shown);
            QCOMPARE(memory.isVisible(name), shown);
        }
    }
}

void TestFormParity::exitHandlerTiming_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("leaving");
    // False means the highlight was removed, so the exit handler ran; true means it is still on.
    QTest::addColumn<bool>("stillBlue");
    // A line edit, a memo and a combo box each go through every way of leaving.
    for (const QString &field : {u"edt_nomefilme"_s, u"mem_sinopsefilme"_s, u"cbb_qualidadefilme"_s}) {
        QTest::newRow(qPrintable(field + u" / Tab"_s)) << field << u"tab"_s << false;
        QTest::newRow(qPrintable(field + u" / click on another field"_s)) << field << u"click"_s << false;
        QTest::newRow(qPrintable(field + u" / a menu"_s)) << field << u"menu"_s << true;
        QTest::newRow(qPrintable(field + u" / another window"_s)) << field << u"window"_s << true;
    }
    // Only the combo box has a drop-down of its own, so this row is added once.
    QTest::newRow("cbb_qualidadefilme / its own drop-down") << u"cbb_qualidadefilme"_s << u"dropdown"_s << true;
}

void TestFormParity::exitHandlerTiming()
{
    QFETCH(QString, field);
    QFETCH(QString, leaving);
    QFETCH(bool, stillBlue);
    // Each row opens a new fixture, so focus and highlight left by an earlier row cannot carry
    // over.
    testsupport::AppFixture app;
    QVERIFY(app.open());
    app.showTab(u"tbs_filmes"_s);
    WidgetForm &form = app.windows->frm_principal->form();
    QWidget *control = app.find<QWidget>(field);
    form.highlight(field);
    // Waits until focus reaches the control, because focus changes arrive through the event loop.
    QTRY_COMPARE(QApplication::focusWidget(), control);

    if (leaving == u"tab") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else if (leaving == u"click") {
        QTest::mouseClick(app.find<QLineEdit>(u"edt_nomeoriginalfilme"_s), Qt::LeftButton);
    } else if (leaving == u"menu") {
        auto *menu = app.find<QMenu>(u"mnu_arquivo"_s);
        menu->popup(app.windows->frm_principal->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // Gives pending focus events time to run before the highlight is checked.
        QTest::qWait(20);
        // Checked while the menu is still open, because closing it can hand focus back to the
        // control.
        QVERIFY(isHighlighted(control) == stillBlue);
        menu->close();
    } else if (leaving == u"window") {
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(isHighlighted(control) == stillBlue);
    } else if (leaving == u"dropdown") {
        auto *combo = qobject_cast<QComboBox *>(control);
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        QVERIFY(isHighlighted(control) == stillBlue);
        combo->hidePopup();
    }
    // The final check, made after the menu, window or drop-down is gone, must give the same
    // result.
    QCOMPARE(isHighlighted(control), stillBlue);
}

QTEST_MAIN(TestFormParity)
#include "test_form_parity.moc"
