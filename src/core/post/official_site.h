#pragma once

#include <QString>

class Form;
class TopicBuffer;

// The "Site Oficial" line of the software, game and music posts. The field
// starts at "http://", and the post leaves the line out exactly while the
// field's text has that length (seven characters, whatever they are): an
// emptied field still gives the label with nothing after it.
void addOfficialSite(const Form &form, TopicBuffer &buffer, const QString &field);
