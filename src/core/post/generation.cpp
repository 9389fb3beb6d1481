/*
 * Runs a content tab from its TabDef table: validation and composition into the TopicBuffer,
 * reactions to changed or clicked controls, the reset and the exit handlers. A tab's sharing
 * section is handled by the sharing namespace at each step: its Download block follows the tab's
 * text, its reaction comes before the tab's, and its own reset replaces the field-by-field one.
 */
#include "core/post/generation.h"

#include "core/form/field_def.h"
#include "core/form/form.h"
#include "core/post/sharing.h"
#include "core/post/topic_buffer.h"

namespace {

// Scans the list that sharing::fields() builds for the section; a tab without sharing has no such
// controls.
bool isSharingControl(const TabDef &tab, const QString &name)
{
    if (!tab.sharing)
        return false;
    for (const FieldDef &f : sharing::fields(*tab.sharing)) {
        if (f.name == name)
            return true;
    }
    return false;
}

void resetField(Form &form, const FieldDef &field)
{
    // A reset text wins over whatever the field's kind would restore.
    if (field.resetText) {
        form.setText(field.name, *field.resetText);
        return;
    }
    switch (field.kind) {
    case FieldKind::Edit:
    case FieldKind::BoldEdit:
    case FieldKind::Memo: form.setText(field.name, field.initialText); break;
    case FieldKind::Combo: form.setText(field.name, comboPlaceholder.toString()); break;
    case FieldKind::Check:
    case FieldKind::Radio: form.setChecked(field.name, false); break;
    case FieldKind::Label:
    case FieldKind::Button:
    case FieldKind::GroupBox: break;
    }
}

} // namespace

QString composeTopic(const TabDef &tab, Form &form, TopicBuffer &buffer)
{
    // The buffer is cleared only after validation passes, so a failed attempt leaves the previous
    // post in it.
    const QString failed = tab.validate(form);
    if (!failed.isEmpty())
        return failed;
    buffer.clear();
    tab.compose(form, buffer);
    if (tab.sharing)
        sharing::addDownloadBlock(*tab.sharing, form, buffer);
    return {};
}

void reactToControl(const TabDef &tab, Form &form, const QString &control)
{
    // When the sharing section handles the control, the tab's own reaction does not run.
    if (tab.sharing && sharing::react(*tab.sharing, form, control))
        return;
    if (tab.react)
        tab.react(form, control);
}

void clickControl(const TabDef &tab, Form &form, const QString &control)
{
    const FieldDef *field = tab.field(control);
    if (!field)
        return;
    // A radio only turns on here and a check box flips; other kinds return without any reaction.
    if (field->kind == FieldKind::Radio) {
        if (form.isChecked(control))
            return;
        form.setChecked(control, true);
    } else if (field->kind == FieldKind::Check) {
        form.setChecked(control, !form.isChecked(control));
    } else {
        return;
    }
    reactToControl(tab, form, control);
}

void resetTab(const TabDef &tab, Form &form)
{
    for (const FieldDef &field : tab.fields) {
        // Sharing controls are left to sharing::reset, and hook-reset fields to the reset hook,
        // which runs last and so sees the other fields already reset.
        if (field.keptOnReset || field.resetByHook || !isInputKind(field.kind) || isSharingControl(tab, field.name))
            continue;
        resetField(form, field);
    }
    if (tab.sharing)
        sharing::reset(*tab.sharing, form);
    if (tab.resetHook)
        tab.resetHook(form);
    // Without a reset target the focus goes to the table's first field.
    if (!tab.resetFocus.isEmpty())
        form.setFocus(tab.resetFocus);
    else if (!tab.fields.isEmpty())
        form.setFocus(tab.fields.first().name);
}

void runExitHandler(const TabDef &tab, Form &form, const QString &field)
{
    for (const QString &target : tab.exitTargets(field))
        form.unhighlight(target);
}
