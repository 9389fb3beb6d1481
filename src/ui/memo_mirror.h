#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QTextDocument;

// What a memo's line separators (U+2028, which a paste can bring) become.
enum class LineSeparators { Kept, AsLineFeeds };

// A memo's text as typed, from its document's raw text (toRawText(), or a
// cursor's selectedText()): toPlainText() would turn no-break spaces into
// plain ones. Paragraph breaks become LF. The one reading of a memo's
// document: the form, the codes window, its preview and the mirror use it.
QString memoTextFromRaw(QString raw, LineSeparators separators = LineSeparators::Kept);

// A memo's text kept up to date edit by edit, with "\n" between its lines, in
// pieces of a few thousand characters. Reading a memo through its document
// walks every block (about 80 ms for a 10 MB memo), too long to do each second
// while the member types; and one long string, shared with a copy being saved,
// would be copied whole by the next keystroke. The mirror copies only what
// each edit adds into the one piece it touches and hands out its pieces
// shared. It checks its length against the document after each edit and reads
// the document whole again if they ever differ.
class MemoMirror : public QObject
{
    Q_OBJECT

public:
    // The memo's mirror, made (reading the memo once) on first use.
    static const MemoMirror &of(QPlainTextEdit *memo);

    // The text in pieces, which joined make it.
    QStringList pieces() const { return m_pieces; }
    QString text() const { return m_pieces.join(QString()); }

private:
    explicit MemoMirror(QTextDocument *document);
    void follow(int position, int removed, int added);
    void readWhole();
    QString textAt(int position, int length) const;
    void remove(qsizetype position, qsizetype count);
    void insert(qsizetype position, const QString &text);
    void splitAt(qsizetype position, qsizetype &index);

    QTextDocument *m_document;
    QStringList m_pieces;
    qsizetype m_size = 0;
};
