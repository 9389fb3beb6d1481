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

    const QString &text() const { return m_text; }
    // The bytes of tempcod.txt: Windows-1252, CR LF line ends.
    QByteArray bytes() const;

private:
    void appendLine(QStringView line);

    QString m_text;
};
