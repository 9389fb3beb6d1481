#include "core/topic_buffer.h"

#include "core/text_codec.h"

void TopicBuffer::clear()
{
    m_bytes.clear();
}

void TopicBuffer::add(const QString &line)
{
    appendLine(line);
}

void TopicBuffer::appendLine(QStringView line)
{
    textcodec::appendEncoded(m_bytes, line);
    m_bytes.append("\r\n");
}

void TopicBuffer::addEmpty()
{
    m_bytes.append("\r\n");
}

void TopicBuffer::addAllLines(const QString &memoText)
{
    // The memo's lines by the rules of memo::lines, appended in one pass
    // without a list of copies: a large memo costs its size, once.
    const QStringView text(memoText);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        appendLine(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        appendLine(text.sliced(start));
}

QString TopicBuffer::text() const
{
    return textcodec::decode(m_bytes);
}
