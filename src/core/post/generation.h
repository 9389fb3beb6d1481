#pragma once

#include <QString>

class Form;
class TopicBuffer;
struct TabDef;

// The framework's side of every content tab: the generator up to
// publishing, the reactions, the reset and the exit handlers, all driven by
// the tab's table.

// Validates (highlighting the first failure) and, when every check passes,
// clears the buffer, composes the post and adds the Download block of the
// tab's sharing section. Returns the control that failed, or empty when the
// post is ready to publish.
QString composeTopic(const TabDef &tab, Form &form, TopicBuffer &buffer);

// The member changed `control` (chose a list item or typed into a list,
// checked a radio, clicked a box): runs the reaction it calls for, the
// sharing section's or the tab's own.
void reactToControl(const TabDef &tab, Form &form, const QString &control);

// A member's click on a radio or check box, on any Form: a radio that is
// already checked does nothing; otherwise the control changes and its
// reaction runs, as the window does it.
void clickControl(const TabDef &tab, Form &form, const QString &control);

// "Limpar Campos": every field of the table back to its start state (or its
// reset text) in table order, the sharing section's reset, the tab's reset
// hook, then the focus on the tab's reset target.
void resetTab(const TabDef &tab, Form &form);

// Paints back what leaving `field` paints back on that tab (its exit handler).
void runExitHandler(const TabDef &tab, Form &form, const QString &field);
