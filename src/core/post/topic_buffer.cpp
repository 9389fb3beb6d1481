#include "core/post/topic_buffer.h"

#include "core/text/text_codec.h"

#include <algorithm>

namespace {

// Where a piece of `text` that starts at `from` may end, about `length`
// characters on, so that encoding the pieces one by one writes what
// encoding the whole would: a CR LF pair and a surrogate pair stay whole.
qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype length)
{
    qsizetype end = std::min(text.size(), from + std::max<qsizetype>(length, 1));
    while (end < text.size()
           && ((text[end - 1] == u'\r' && text[end] == u'\n') || text[end - 1].isHighSurrogate()))
        ++end;
    return end;
}

} // namespace

void TopicBuffer::clear()
{
    m_bytes.clear();
}

void TopicBuffer::drainInto(Drain drain, qsizetype stretch)
{
    m_drain = std::move(drain);
    m_stretch = stretch;
}

void TopicBuffer::flush()
{
    if (!m_drain)
        return;
    if (!m_bytes.isEmpty())
        m_drain(m_bytes);
    m_bytes.resize(0); // the room stays for the next stretch
}

void TopicBuffer::drainIfFull()
{
    if (m_drain && m_bytes.size() > m_stretch)
        flush();
}

void TopicBuffer::add(const QString &line)
{
    appendLine(line);
}

void TopicBuffer::appendLine(QStringView line)
{
    textcodec::appendEncoded(m_bytes, line);
    m_bytes.append("\r\n");
    drainIfFull();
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
    if (!m_drain) {
        textcodec::appendEncoded(m_bytes, memoText);
    } else {
        for (qsizetype from = 0; from < memoText.size();) {
            const qsizetype to = pieceEnd(memoText, from, m_stretch);
            textcodec::appendEncoded(m_bytes, QStringView(memoText).sliced(from, to - from));
            drainIfFull();
            from = to;
        }
    }
    const QChar last = memoText.back();
    if (last != u'\r' && last != u'\n')
        m_bytes.append("\r\n");
}

QString TopicBuffer::text() const
{
    return textcodec::decode(m_bytes);
}
