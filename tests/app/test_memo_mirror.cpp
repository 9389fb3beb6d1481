// The memo mirror stays equal to the memo's own text through every kind of
// edit a member or the program makes: typing, line breaks, deleting across
// lines, pasting, undo and redo, replacing and clearing the whole text, and a
// long seeded run of random edits.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

#include "ui/memo_mirror.h"

using namespace Qt::StringLiterals;

namespace {

using Edit = std::function<void(QPlainTextEdit &)>;

QString memoText(const QPlainTextEdit &memo)
{
    QString text = memo.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// Moves the caret to position, capped at characterCount() - 1. characterCount counts the
// document's trailing paragraph separator, so that cap is the end of the text. In a 10-character
// memo, asking for 13 lands at 10.
void moveTo(QPlainTextEdit &memo, int position)
{
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(std::min(position, memo.document()->characterCount() - 1));
    memo.setTextCursor(cursor);
}

// The anchor is set first and the caret then moves with KeepAnchor, so the selection runs from
// `from` to `to`. Both ends are capped at the end of the text, as in moveTo.
void selectRange(QPlainTextEdit &memo, int from, int to)
{
    const int end = memo.document()->characterCount() - 1;
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(std::min(from, end));
    cursor.setPosition(std::min(to, end), QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}

} // namespace

// Each slot makes its own QPlainTextEdit and gets its mirror from MemoMirror::of, then holds
// mirror.text() against what the memo shows.
class TestMemoMirror : public QObject
{
    Q_OBJECT

private slots:
    void followsEachKindOfEdit_data();
    void followsEachKindOfEdit();
    void lineSeparatorsAreLineBreaks();
    void followsARandomRunOfEdits();
    void aKeystrokeCopiesOnlyItsPiece();
    void oneMirrorPerMemo();
};

// Positions in these rows count characters of the four-line text that followsEachKindOfEdit puts
// in the memo before the edit runs.
void TestMemoMirror::followsEachKindOfEdit_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("typing at the end") << Edit([](QPlainTextEdit &m) {
        m.moveCursor(QTextCursor::End);
        QTest::keyClicks(&m, u"mais texto"_s);
    });
    QTest::newRow("line break in the middle") << Edit([](QPlainTextEdit &m) {
        moveTo(m, 3);
        QTest::keyClick(&m, Qt::Key_Return);
    });
    QTest::newRow("backspace joining lines") << Edit([](QPlainTextEdit &m) {
        moveTo(m, 13); // the start of the second line
        QTest::keyClick(&m, Qt::Key_Backspace);
    });
    QTest::newRow("deleting across lines") << Edit([](QPlainTextEdit &m) {
        // "Primeira linha" is 14 characters, so 5 to 20 takes the break at 14 and "Segun". What is
        // left is "Primeda linha\n\nQuarta\n".
        selectRange(m, 5, 20);
        QTest::keyClick(&m, Qt::Key_Delete);
    });
    QTest::newRow("pasting lines over a selection") << Edit([](QPlainTextEdit &m) {
        // The clipboard mixes \n and \r\n endings and ends with a break, so the mirror must match
        // whatever the memo makes of them.
        QApplication::clipboard()->setText(u"colado 1\ncolado 2\r\ncolado 3\n"_s);
        selectRange(m, 2, 15);
        m.paste();
    });
    // This ends undone, so the text is back to where it started. The mirror must follow changes
    // made through the undo stack, not only through keys.
    QTest::newRow("undo and redo") << Edit([](QPlainTextEdit &m) {
        moveTo(m, 4);
        QTest::keyClicks(&m, u"xyz"_s);
        m.undo();
        m.redo();
        m.undo();
    });
    QTest::newRow("replacing the whole text") << Edit([](QPlainTextEdit &m) { m.setPlainText(u"novo\ntexto"_s); });
    QTest::newRow("clearing") << Edit([](QPlainTextEdit &m) { m.clear(); });
    // The starting text ends in '\n', so the end is an empty last block. The first Backspace
    // removes that break and the second removes the final 'a' of "Quarta".
    QTest::newRow("deleting the last line break") << Edit([](QPlainTextEdit &m) {
        m.moveCursor(QTextCursor::End);
        QTest::keyClick(&m, Qt::Key_Backspace);
        QTest::keyClick(&m, Qt::Key_Backspace);
    });
    // Shift+Enter types U+2028. The inserted text brings another U+2028 and a U+2029, and memoText
    // turns each one into '\n'.
    QTest::newRow("Shift+Enter and pasted separators") << Edit([](QPlainTextEdit &m) {
        moveTo(m, 3);
        QTest::keyClick(&m, Qt::Key_Return, Qt::ShiftModifier);
        m.insertPlainText(u"x\u2028y\u2029z"_s);
    });
    // memoText leaves both characters alone, so the mirror must keep them as they are.
    QTest::newRow("a no-break space and a tab") << Edit([](QPlainTextEdit &m) {
        moveTo(m, 1);
        m.insertPlainText(u"\u00a0\t"_s);
    });
}

// This checks against a literal rather than memoText, which pins every separator to exactly one
// '\n'.
void TestMemoMirror::lineSeparatorsAreLineBreaks()
{
    QPlainTextEdit memo;
    const MemoMirror &mirror = MemoMirror::of(&memo);
    QTest::keyClicks(&memo, u"a"_s);
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&memo, u"b"_s);
    memo.insertPlainText(u"\u2028c\u2029d"_s);
    QCOMPARE(mirror.text(), u"a\nb\nc\nd"_s);
}

void TestMemoMirror::followsEachKindOfEdit()
{
    QFETCH(Edit, edit);
    QPlainTextEdit memo;
    memo.setPlainText(u"Primeira linha\nSegunda linha\n\nQuarta\n"_s);
    const MemoMirror &mirror = MemoMirror::of(&memo);
    // The mirror is taken after setPlainText, so this first check covers the text it starts from.
    // A later mismatch then comes from the edit.
    QCOMPARE(mirror.text(), memoText(memo));
    edit(memo);
    QCOMPARE(mirror.text(), memoText(memo));
}

// Over a memo of several pieces: edits within a piece, across pieces, and
// pastes longer than a piece.
void TestMemoMirror::followsARandomRunOfEdits()
{
    QPlainTextEdit memo;
    // Each copy is 15 characters, so the memo holds 60000 characters, including non-ASCII ones.
    memo.setPlainText(QString(u"abc\ndef\nghi çé\n"_s).repeated(4000));
    const MemoMirror &mirror = MemoMirror::of(&memo);
    // A fixed seed replays the same 1500 edits on every run, so a failing step number can be
    // reproduced.
    QRandomGenerator random(20261215);
    const QString longPaste = QString(u"colado\n"_s).repeated(6000);
    // Inserting the empty string only deletes the selection. longPaste is 42000 characters, longer
    // than a piece.
    const QStringList pieces = {u"x"_s, u"\n"_s, u"linha\noutra"_s, u"\n\n"_s, u"çé"_s, QString(), longPaste};
    for (int step = 0; step < 1500; ++step) {
        const int end = memo.document()->characterCount() - 1;
        const int from = random.bounded(end + 1);
        // One step in ten selects up to 39999 characters across many pieces. The others select at
        // most 7, and selectRange caps both ends at the text's end.
        const int span = random.bounded(10) == 0 ? random.bounded(40000) : random.bounded(8);
        selectRange(memo, from, std::min(end, from + span));
        switch (random.bounded(4)) {
        case 0: memo.insertPlainText(pieces.at(random.bounded(int(pieces.size())))); break;
        case 1: QTest::keyClick(&memo, Qt::Key_Backspace); break;
        case 2: QTest::keyClick(&memo, Qt::Key_Return); break;
        // This undoes the memo's latest change, which may be a large paste or deletion.
        case 3: memo.undo(); break;
        }
        QVERIFY2(mirror.text() == memoText(memo), qPrintable(u"step "_s + QString::number(step)));
    }
}

// A copy taken for saving stays shared while the member types on: a
// keystroke copies only the piece it lands in, however long the memo.
void TestMemoMirror::aKeystrokeCopiesOnlyItsPiece()
{
    QPlainTextEdit memo;
    // 20000 lines of 28 characters make 560000 characters, so position 300000 falls well inside
    // the memo.
    memo.setPlainText(QString(u"uma linha de texto qualquer\n"_s).repeated(20000));
    const MemoMirror &mirror = MemoMirror::of(&memo);
    const QStringList taken = mirror.pieces();
    // With more than ten pieces, "only one changed" shows that the keystroke did not copy the
    // whole memo.
    QVERIFY(taken.size() > 10);
    moveTo(memo, 300000);
    QTest::keyClick(&memo, Qt::Key_A);
    const QStringList after = mirror.pieces();
    // A letter adds no line break, so the number of pieces must stay the same.
    QCOMPARE(after.size(), taken.size());
    int copied = 0;
    for (qsizetype i = 0; i < after.size(); ++i)
        copied += after.at(i).constData() != taken.at(i).constData();
    QCOMPARE(copied, 1);
    QCOMPARE(mirror.text(), memoText(memo));
}

void TestMemoMirror::oneMirrorPerMemo()
{
    QPlainTextEdit memo;
    memo.setPlainText(u"um"_s);
    // Repeated calls for one memo must return the same mirror, and a second memo gets its own.
    QCOMPARE(&MemoMirror::of(&memo), &MemoMirror::of(&memo));
    QPlainTextEdit other;
    QVERIFY(&MemoMirror::of(&other) != &MemoMirror::of(&memo));
}

QTEST_MAIN(TestMemoMirror)
#include "test_memo_mirror.moc"
