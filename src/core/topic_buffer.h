#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The post being composed: an ordered list of lines, each ending in CR LF.
// A line may itself hold CR LF (the text of a memo); it then spans several
// lines of the text.
class TopicBuffer
{
public:
    void clear();
    void add(const QString &line);
    void addEmpty();
    // Each line of the memo text in order; a final break adds no empty line.
    void addAllLines(const QString &memoText);

    // The text of the buffer, read back from its bytes: every line break is
    // CR LF, and a character the code page cannot hold shows as the numeric
    // character reference that tempcod.txt holds for it.
    QString text() const;
    // The bytes of tempcod.txt: Windows-1252, CR LF line ends.
    const QByteArray &bytes() const { return m_bytes; }

private:
    void appendLine(QStringView line);

    // Kept encoded as the lines come: a big memo is held once more at half
    // the size of its text, and publishing needs no further copy.
    QByteArray m_bytes;
};
