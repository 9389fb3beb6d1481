#include "ui/memo_mirror.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Small enough that copying a piece is nothing; large enough that a 10 MB
// memo is a few hundred of them.
constexpr qsizetype pieceSize = 16 * 1024;

// The document's raw length: the last block's separator is not text.
int rawLength(const QTextDocument *document)
{
    return document->characterCount() - 1;
}

QStringList cutIntoPieces(const QString &text)
{
    QStringList pieces;
    for (qsizetype start = 0; start < text.size(); start += pieceSize)
        pieces.append(text.mid(start, pieceSize));
    return pieces;
}

} // namespace

const MemoMirror &MemoMirror::of(QPlainTextEdit *memo)
{
    QTextDocument *document = memo->document();
    if (auto *mirror = document->findChild<MemoMirror *>(QString(), Qt::FindDirectChildrenOnly))
        return *mirror;
    return *new MemoMirror(document);
}

MemoMirror::MemoMirror(QTextDocument *document)
    : QObject(document)
    , m_document(document)
{
    readWhole();
    connect(document, &QTextDocument::contentsChange, this, &MemoMirror::follow);
}

void MemoMirror::readWhole()
{
    const QString text = memoTextFromRaw(m_document->toRawText());
    m_pieces = cutIntoPieces(text);
    m_size = text.size();
}

QString MemoMirror::textAt(int position, int length) const
{
    QTextCursor cursor(m_document);
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    return memoTextFromRaw(cursor.selectedText());
}

void MemoMirror::follow(int position, int removed, int added)
{
    // A change that reaches the end may count the last block's separator,
    // which is not text: both counts are cut to the text.
    const int end = rawLength(m_document);
    const qsizetype at = std::clamp<qsizetype>(position, 0, m_size);
    remove(at, std::clamp<qsizetype>(removed, 0, m_size - at));
    const qsizetype length = std::max<qsizetype>(0, std::min<qsizetype>(added, end - at));
    if (length > 0)
        insert(at, textAt(int(at), int(length)));
    // Clearing the document reports the new empty block before the removal.
    if (m_size != end)
        readWhole();
}

void MemoMirror::remove(qsizetype position, qsizetype count)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < m_pieces.size() && count > 0;) {
        QString &piece = m_pieces[i];
        const qsizetype size = piece.size();
        if (position >= start + size) {
            start += size;
            ++i;
            continue;
        }
        const qsizetype from = position - start;
        const qsizetype taken = std::min(count, size - from);
        piece.remove(from, taken);
        count -= taken;
        m_size -= taken;
        if (piece.isEmpty()) {
            m_pieces.removeAt(i);
            continue;
        }
        start += piece.size();
        ++i;
    }
}

// Splits the piece holding `position` there, so that a piece starts at it;
// `index` is then that piece's index (or the count of pieces at the end).
void MemoMirror::splitAt(qsizetype position, qsizetype &index)
{
    qsizetype start = 0;
    for (index = 0; index < m_pieces.size(); ++index) {
        const qsizetype size = m_pieces.at(index).size();
        if (position < start + size) {
            const qsizetype offset = position - start;
            if (offset > 0) {
                m_pieces.insert(index + 1, m_pieces.at(index).mid(offset));
                m_pieces[index].truncate(offset);
                ++index;
            }
            return;
        }
        start += size;
    }
}

void MemoMirror::insert(qsizetype position, const QString &text)
{
    m_size += text.size();
    // A keystroke goes into the piece it lands in (or the one it ends).
    if (text.size() <= pieceSize) {
        qsizetype start = 0;
        for (qsizetype i = 0; i < m_pieces.size(); ++i) {
            QString &piece = m_pieces[i];
            if (position <= start + piece.size()) {
                piece.insert(position - start, text);
                if (piece.size() > 2 * pieceSize) {
                    m_pieces.insert(i + 1, piece.mid(pieceSize));
                    m_pieces[i].truncate(pieceSize);
                }
                return;
            }
            start += piece.size();
        }
        m_pieces.append(text);
        return;
    }
    // A long paste comes in pieces of its own.
    qsizetype index = 0;
    splitAt(position, index);
    const QStringList added = cutIntoPieces(text);
    for (qsizetype k = 0; k < added.size(); ++k)
        m_pieces.insert(index + k, added.at(k));
}

QString memoTextFromRaw(QString raw, LineSeparators separators)
{
    for (QChar &c : raw) {
        if (c == QChar::ParagraphSeparator || (c == QChar::LineSeparator && separators == LineSeparators::AsLineFeeds))
            c = u'\n';
    }
    return raw;
}
