#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/form/field_def.h"
#include "core/post/sharing_section.h"

class Form;
class TopicBuffer;

// The sharing section that ends every release tab: a selector saying how the
// release is shared, instruction labels, the link memo and, on the five-mode
// tabs, the multiple-sharing boxes with a second memo for ed2k links.
namespace sharing {

// The section's controls, selector first, with their captions, initial
// state and places; a tab appends them to its field table.
QList<FieldDef> fields(const Section &section);

// The member changed `control`: runs the selector or box reaction it calls
// for. Returns false when `control` is not one that the section reacts to.
bool react(const Section &section, Form &form, const QString &control);

void reactToSelector(const Section &section, Form &form);
void reactToHttpBox(const Section &section, Form &form);
void reactToEd2kBox(const Section &section, Form &form);

// Back to the state of a newly opened window (part of "Limpar Campos").
void reset(const Section &section, Form &form);

// The lines that end the post, chosen by the selected mode: the standard
// block on five-mode tabs, the four-mode block on the others.
void addDownloadBlock(const Section &section, const Form &form, TopicBuffer &buffer);

} // namespace sharing
