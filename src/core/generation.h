#pragma once

#include <QString>

class Form;
class TopicBuffer;
struct TabDef;

// Runs a tab's generator up to publishing: validates (highlighting the first
// failure) and, when every check passes, clears the buffer and composes the
// post into it. Returns the control that failed, or empty when the post is
// ready to publish.
QString composeTopic(const TabDef &tab, Form &form, TopicBuffer &buffer);

// Runs the tab's reset and gives the focus to its first field.
void resetTab(const TabDef &tab, Form &form);

// Paints back what leaving `field` paints back on that tab (its exit handler).
void runExitHandler(const TabDef &tab, Form &form, const QString &field);
