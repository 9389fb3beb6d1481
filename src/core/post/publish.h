#pragma once

#include <QString>

class TopicBuffer;

// The topic file: a bare name, so it lives in the working directory.
inline constexpr QStringView topicFileName = u"tempcod.txt";

// Saves the post to tempcod.txt in the working directory, atomically. Returns
// an empty string on success, otherwise the message for the error box.
QString publishTopic(const TopicBuffer &buffer);
