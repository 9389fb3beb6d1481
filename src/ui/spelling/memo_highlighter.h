#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QPlainTextEdit;
class QTextBlock;

// The memo's painter: each line on its own (no line depends on another), so
// typing repaints only the line typed in.
class MemoHighlighter : public QSyntaxHighlighter
{
public:
    explicit MemoHighlighter(QPlainTextEdit *memo);

protected:
    void highlightBlock(const QString &text) override;

private:
    // Every line again (the dictionary arrived, a word was accepted, the
    // switch moved), the visible ones first.
    void repaintAll();
    void scheduleCatchUp();
    // Paints the lines left for later, from the first visible one down, then
    // the ones above it, within the turn's budget.
    void catchUp();
    // False when the budget ran out and the rest waits for the next turn.
    bool paintPending(const QTextBlock &block);

    QPlainTextEdit *m_memo;
    const QTextCharFormat m_format;
    bool m_catchUpQueued = false;
};
