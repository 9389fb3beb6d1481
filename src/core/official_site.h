#pragma once

#include <QString>

class Form;
class TopicBuffer;

// The "Site Oficial" line of the software and music posts. The field starts
// at "http://": a text of exactly that length is taken for the untouched
// default and gives no line; any other length, none at all included, gives
// the line with the text as it stands.
void addOfficialSite(const Form &form, TopicBuffer &buffer, const QString &field);
