/*
 * Writes the buffer's encoded bytes atomically to the topic file.
 */
#include "core/publish.h"

#include "core/text_file.h"
#include "core/topic_buffer.h"

QString publishTopic(const TopicBuffer &buffer)
{
    return writeFileAtomically(topicFileName.toString(), buffer.bytes());
}
