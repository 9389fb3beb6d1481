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
    // The memo's lines by the rules of memo::lines, each ending in CR LF:
    // the encoder turns every break (CR LF, lone CR, lone LF) into CR LF, so
    // the whole memo is encoded in one pass and only a last line without its
    // break gets one. A large memo costs its size, once.
    if (memoText.isEmpty())
        return;
    textcodec::appendEncoded(m_bytes, memoText);
    const QChar last = memoText.back();
    if (last != u'\r' && last != u'\n')
        m_bytes.append("\r\n");
}

QString TopicBuffer::text() const
{
    return textcodec::decode(m_bytes);
}
