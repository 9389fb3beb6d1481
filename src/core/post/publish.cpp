/*
 * Saves the buffer's bytes to the topic file, atomically.
 */
#include "core/post/publish.h"

#include "core/files/text_file.h"
#include "core/post/topic_buffer.h"

QString publishTopic(const TopicBuffer &buffer)
{
    return writeFileAtomically(topicFileName.toString(), buffer.bytes());
}
