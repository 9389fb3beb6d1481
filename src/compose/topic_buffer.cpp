/*
 * Builds the topic text in memory, each added line ending in CR LF, and encodes it only when
 * bytes() is asked for.
 */
#include "topic_buffer.h"

#include "memo_text.h"
#include "text_codec.h"

void TopicBuffer::clear()
{
    m_text.clear();
}

void TopicBuffer::add(const QString &line)
{
    m_text.append(line);
    m_text.append(u"\r\n");
}

void TopicBuffer::addEmpty()
{
    m_text.append(u"\r\n");
}

void TopicBuffer::addAllLines(const QString &memoText)
{
    for (const QString &line : memo::lines(memoText))
        add(line);
}

QByteArray TopicBuffer::bytes() const
{
    return textcodec::encode(m_text);
}
