#include "core/lookup/lookup_fill.h"

#include <QJsonObject>

#include "core/field_def.h"
#include "core/form.h"
#include "core/memo_text.h"

namespace lookup {

using namespace Qt::StringLiterals;

namespace {

bool isMemo(const TabDef &tab, const QString &field)
{
    const FieldDef *def = tab.field(field);
    return def && def->kind == FieldKind::Memo;
}

// A field at its opening state holds what the window showed when it opened
// ("http://" in an address, nothing in a memo).
bool atOpeningState(const FieldDef &def, const QString &current)
{
    return current == def.initialText;
}

} // namespace

QList<FieldChoice> choicesFor(const TabDef &tab, const Form &form, const Fetched &fetched)
{
    QList<FieldChoice> choices;
    if (!tab.lookup)
        return choices;
    for (const LookupField &mapping : tab.lookup->fields) {
        const FieldDef *def = tab.field(mapping.field);
        const QString value = fetched.value(mapping.value);
        if (!def || value.isEmpty())
            continue;
        const QString current = memo::withLf(form.text(mapping.field));
        if (current == value)
            continue;
        choices.append({.field = mapping.field,
                        .caption = def->caption,
                        .current = current,
                        .fetched = value,
                        .proposed = atOpeningState(*def, current)});
    }
    return choices;
}

FillUndo applyChoices(Form &form, const TabDef &tab, const QList<FieldChoice> &chosen)
{
    FillUndo undo;
    for (const FieldChoice &choice : chosen) {
        undo.previous.append({choice.field, form.text(choice.field)});
        form.setText(choice.field, isMemo(tab, choice.field) ? memo::withCrLf(choice.fetched) : choice.fetched);
    }
    return undo;
}

void undoFill(Form &form, const FillUndo &undo)
{
    for (const auto &[field, text] : undo.previous)
        form.setText(field, text);
}

QJsonObject fetchedFormFields(const TabDef &tab, const Fetched &fetched)
{
    QJsonObject fields;
    if (!tab.lookup)
        return fields;
    for (const LookupField &mapping : tab.lookup->fields) {
        const QString value = fetched.value(mapping.value);
        if (!value.isEmpty() && tab.field(mapping.field))
            fields.insert(mapping.field, value);
    }
    return fields;
}

} // namespace lookup
