/*
 * Paints a memo's unknown words line by line, within the look-up budget that all checked fields
 * share. A line whose words were not all looked up carries a PendingMark as its user data.
 * scheduleCatchUp queues at most one catchUp per turn. catchUp rehighlights marked lines, visible
 * ones first, and when the budget runs out it queues itself again.
 */
#include "ui/spelling/memo_highlighter.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include "core/spelling/spell_words.h"
#include "core/spelling/spelling.h"
#include "ui/spelling/spell_lookup.h"
#include "ui/spelling/spelling_service.h"

namespace {

// Marks a memo's line whose words were not all looked up yet.
class PendingMark : public QTextBlockUserData
{
};

} // namespace

MemoHighlighter::MemoHighlighter(QPlainTextEdit *memo)
    : QSyntaxHighlighter(memo->document()), m_memo(memo), m_format(misspelledFormat())
{
    connect(SpellingService::instance(), &SpellingService::changed, this, &MemoHighlighter::repaintAll);
}

void MemoHighlighter::highlightBlock(const QString &text)
{
    SpellingService *service = SpellingService::instance();
    // With the check off the mark is dropped and no format is set, so the line loses its
    // underlines.
    if (!service->checking()) {
        if (currentBlockUserData())
            setCurrentBlockUserData(nullptr);
        return;
    }
    // Past the turn's budget a line is only marked, not even read: a pass
    // over a long memo (a paste, a form opened) costs little more than
    // the marks.
    bool pending = !lookupBudgetLeft();
    if (!pending) {
        for (const spelling::WordSpan &span : spelling::checkableWords(text)) {
            const Look look = lookUp(*service->speller(), text.sliced(span.start, span.length));
            if (look == Look::Misspelled)
                setFormat(int(span.start), int(span.length), m_format);
            pending = pending || look == Look::Later;
        }
    }
    // paintPending's rehighlightBlock runs this method again, and this is where the mark goes once
    // every word has been looked up.
    if (pending || currentBlockUserData())
        setCurrentBlockUserData(pending ? new PendingMark : nullptr);
    if (pending)
        scheduleCatchUp();
}

void MemoHighlighter::repaintAll()
{
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        block.setUserData(new PendingMark);
    catchUp();
}

void MemoHighlighter::scheduleCatchUp()
{
    if (m_catchUpQueued)
        return;
    m_catchUpQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_catchUpQueued = false;
        catchUp();
    });
}

void MemoHighlighter::catchUp()
{
    // The block at the viewport's top-left corner. The first loop runs from it to the end and the
    // second from the start up to it, so each block is visited once.
    const QTextBlock firstVisible = m_memo->cursorForPosition(QPoint(0, 0)).block();
    for (QTextBlock block = firstVisible; block.isValid(); block = block.next()) {
        if (!paintPending(block))
            return;
    }
    for (QTextBlock block = document()->firstBlock(); block.isValid() && block != firstVisible;
         block = block.next()) {
        if (!paintPending(block))
            return;
    }
}

bool MemoHighlighter::paintPending(const QTextBlock &block)
{
    if (!block.userData())
        return true;
    if (!lookupBudgetLeft()) {
        scheduleCatchUp();
        return false;
    }
    rehighlightBlock(block);
    return true;
}
