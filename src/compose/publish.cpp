/*
 * Writes the buffer's encoded bytes to the topic file; returns the error message, or empty on
 * success.
 */
#include "publish.h"

#include "text_file.h"
#include "topic_buffer.h"

QString publishTopic(const TopicBuffer &buffer)
{
    return writeFileAtomically(topicFileName.toString(), buffer.bytes());
}
