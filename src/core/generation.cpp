/*
 * Runs a tab's composing, resetting and field-exit steps on a Form, each delegating to the TabDef.
 */
#include "core/generation.h"

#include "core/field_def.h"
#include "core/form.h"
#include "core/topic_buffer.h"

QString composeTopic(const TabDef &tab, Form &form, TopicBuffer &buffer)
{
    // A failed validation returns its message and leaves the buffer as it was. On success the
    // buffer is cleared first and an empty string is returned.
    const QString failed = tab.validate(form);
    if (!failed.isEmpty())
        return failed;
    buffer.clear();
    tab.compose(form, buffer);
    return {};
}

void resetTab(const TabDef &tab, Form &form)
{
    tab.reset(form);
    if (!tab.fields.isEmpty())
        form.setFocus(tab.fields.first().name);
}

void runExitHandler(const TabDef &tab, Form &form, const QString &field)
{
    for (const ExitRule &rule : tab.exitRules) {
        if (rule.field != field)
            continue;
        for (const QString &target : rule.repaints)
            form.unhighlight(target);
    }
}
