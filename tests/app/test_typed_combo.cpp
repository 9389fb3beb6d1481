// An editable drop-down list as a member types into it, picks from it and
// presses Enter in it.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "ui/typed_combo.h"

using namespace Qt::StringLiterals;

// Each test gets a fresh editable combo from init, and m_changes counts how often the callback
// handed to watchTypedCombo runs, so every test can say exactly how many changes a keystroke or
// pick produced.
class TestTypedCombo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // The combo is created without a parent in init, so cleanup deletes it itself before the next
    // row builds another.
    void cleanup() { delete m_combo; }
    void typedText_data();
    void typedText();
    void typingOverAChosenItemLeavesNoneChosen();
    void arrowKeysAndTheListPickItems();
    void enterPicksNothingAgain();

private:
    QComboBox *m_combo = nullptr;
    int m_changes = 0;
};

void TestTypedCombo::init()
{
    m_combo = new QComboBox;
    m_combo->setEditable(true);
    // With NoInsert, Enter in the edit does not append the typed text as a new item, which
    // enterPicksNothingAgain relies on to see the index stay at 1.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->addItems({u"torrent"_s, u"http"_s, u"pando"_s, u"ed2k"_s, u"Múltiplos"_s});
    // Index -1 with "Selecione..." in the edit gives the opening state: text shown, no item
    // chosen.
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(u"Selecione..."_s);
    m_changes = 0;
    watchTypedCombo(m_combo, [this] { ++m_changes; });
    m_combo->show();
    // Key clicks are sent only once the window is active, so they reach the line edit.
    QVERIFY(QTest::qWaitForWindowActive(m_combo));
}

void TestTypedCombo::typedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");
    // Only an exact, case-sensitive match chooses an item: "ht" is the start of "http" and "HTTP"
    // differs in case, so both leave -1.
    QTest::newRow("an item exactly") << u"http"_s << 1;
    QTest::newRow("the start of an item") << u"ht"_s << -1;
    QTest::newRow("an item in other case") << u"HTTP"_s << -1;
    QTest::newRow("no item") << u"ftp"_s << -1;
    QTest::newRow("another item") << u"ed2k"_s << 3;
}

void TestTypedCombo::typedText()
{
    QFETCH(QString, typed);
    QFETCH(int, chosen);
    // Selecting all first makes the typed text replace "Selecione..." rather than add to it.
    m_combo->lineEdit()->selectAll();
    QTest::keyClicks(m_combo->lineEdit(), typed);
    QCOMPARE(m_combo->currentText(), typed); // what was typed, not completed
    QCOMPARE(m_combo->currentIndex(), chosen);
    QCOMPARE(m_changes, typed.size()); // one change per key
}

void TestTypedCombo::typingOverAChosenItemLeavesNoneChosen()
{
    // Setting the index from code gives "ed2k"; the count of 1 after one Backspace shows this
    // setting is not counted.
    m_combo->setCurrentIndex(3);
    m_combo->lineEdit()->end(false);
    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(m_combo->currentText(), u"ed2"_s);
    QCOMPARE(m_combo->currentIndex(), -1);
    QCOMPARE(m_changes, 1);
}

void TestTypedCombo::arrowKeysAndTheListPickItems()
{
    m_combo->setCurrentIndex(0);
    // The Down key on the closed combo steps from item 0 to 1, one change.
    QTest::keyClick(m_combo, Qt::Key_Down);
    QCOMPARE(m_combo->currentIndex(), 1);
    QCOMPARE(m_changes, 1);
    m_combo->showPopup();
    QTRY_VERIFY(m_combo->view()->isVisible());
    // In the open list, Down then Return moves the pick from 1 to 2, the second change.
    QTest::keyClick(m_combo->view(), Qt::Key_Down);
    QTest::keyClick(m_combo->view(), Qt::Key_Return);
    QCOMPARE(m_combo->currentIndex(), 2);
    QCOMPARE(m_changes, 2);
}

void TestTypedCombo::enterPicksNothingAgain()
{
    m_combo->lineEdit()->selectAll();
    QTest::keyClicks(m_combo->lineEdit(), u"http"_s);
    QCOMPARE(m_combo->currentIndex(), 1);
    // Enter is pressed in the edit and then on the combo; the count must not grow for either.
    const int changes = m_changes;
    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Return);
    QTest::keyClick(m_combo, Qt::Key_Enter);
    QCOMPARE(m_changes, changes);
    QCOMPARE(m_combo->currentIndex(), 1);
}

QTEST_MAIN(TestTypedCombo)
#include "test_typed_combo.moc"
