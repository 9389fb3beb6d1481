#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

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
    // The bytes of tempcod.txt: Windows-1252, CR LF line ends. While
    // draining, only those not handed over yet.
    const QByteArray &bytes() const { return m_bytes; }

    // From now on the bytes are handed to `drain` whenever more than
    // `stretch` of them wait, a big memo a stretch at a time: a post written
    // out as it is composed is then never held whole. flush() hands over
    // the rest.
    using Drain = std::function<void(QByteArrayView bytes)>;
    void drainInto(Drain drain, qsizetype stretch);
    void flush();

private:
    void appendLine(QStringView line);
    void drainIfFull();

    // Kept encoded as the lines come: a big memo is held once more at half
    // the size of its text, and publishing needs no further copy.
    QByteArray m_bytes;
    Drain m_drain;
    qsizetype m_stretch = 0;
};
