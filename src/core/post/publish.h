#pragma once

#include "core/result.h"

#include <QString>

class TopicBuffer;

// The topic file: a bare name, so it lives in the working directory.
inline constexpr QStringView topicFileName = u"tempcod.txt";

// Saves the post to tempcod.txt in the working directory, atomically. On
// failure, the message for the error box.
[[nodiscard]] Done publishTopic(const TopicBuffer &buffer);
