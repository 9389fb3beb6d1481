#include "core/lookup/lookup_fill.h"

#include <QJsonObject>

#include <optional>

#include "core/form/field_def.h"
#include "core/form/form.h"
#include "core/post/generation.h"
#include "core/text/memo_text.h"
#include "core/lookup/service_values.h"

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

// The list's item that the value names, or -1. A value of several lines
// (a game's genres) names the item of its first line that is one.
int itemNamed(const FieldDef &def, const QString &value)
{
    for (const QString &line : value.split(u'\n')) {
        const QString wanted = comparableTitle(line);
        for (int i = 0; i < def.items.size(); ++i) {
            if (!wanted.isEmpty() && comparableTitle(def.items.at(i)) == wanted)
                return i;
        }
    }
    return -1;
}

// The radio of the field's group that is checked, or empty.
QString checkedInGroup(const TabDef &tab, const Form &form, const FieldDef &radio)
{
    for (const FieldDef &def : tab.fields) {
        const bool sameGroup = def.radioGroup == radio.radioGroup && def.parent == radio.parent;
        if (def.kind == FieldKind::Radio && sameGroup && form.isChecked(def.name))
            return def.name;
    }
    return {};
}

QString yesNo(bool on)
{
    return on ? u"Sim"_s : u"Não"_s;
}

// The choice for one field, or none when the value leaves it as it is.
std::optional<FieldChoice> choiceFor(const TabDef &tab, const Form &form, const FieldDef &def, const QString &value)
{
    FieldChoice choice{.field = def.name, .caption = def.caption};
    switch (def.kind) {
    case FieldKind::Combo: {
        const int item = itemNamed(def, value);
        if (item < 0 || form.selectedIndex(def.name) == item)
            return std::nullopt;
        choice.current = form.text(def.name);
        choice.fetched = def.items.at(item);
        choice.proposed = form.selectedIndex(def.name) == def.initialIndex;
        return choice;
    }
    case FieldKind::Radio:
    case FieldKind::Check:
        if (value.compare(radioOn, Qt::CaseInsensitive) != 0 || form.isChecked(def.name))
            return std::nullopt;
        choice.current = yesNo(false);
        choice.fetched = yesNo(true);
        choice.proposed = def.kind == FieldKind::Check || checkedInGroup(tab, form, def).isEmpty();
        return choice;
    default:
        choice.current = memo::withLf(form.text(def.name));
        if (choice.current == value)
            return std::nullopt;
        choice.fetched = value;
        choice.proposed = atOpeningState(def, choice.current);
        return choice;
    }
}

} // namespace

QList<FieldChoice> choicesFor(const TabDef &tab, const Form &form, const Fetched &fetched)
{
    QList<QPair<QString, QString>> fieldValues;
    if (!tab.lookup)
        return {};
    for (const LookupField &mapping : tab.lookup->fields)
        fieldValues.append({mapping.field, fetched.value(mapping.value)});
    return choicesForFields(tab, form, fieldValues);
}

QList<FieldChoice> choicesForFields(const TabDef &tab, const Form &form,
                                    const QList<QPair<QString, QString>> &fieldValues)
{
    QList<FieldChoice> choices;
    for (const auto &[field, value] : fieldValues) {
        const FieldDef *def = tab.field(field);
        if (!def || value.isEmpty())
            continue;
        std::optional<FieldChoice> choice = choiceFor(tab, form, *def, value);
        if (!choice)
            continue;
        // Tags from a service would go into the post as the forum's own.
        choice->warning = forumTagWarning(choice->fetched);
        if (!choice->warning.isEmpty())
            choice->proposed = false;
        choices.append(*choice);
    }
    return choices;
}

QStringList screenshotFields(const TabDef &tab)
{
    QStringList fields;
    for (int number = 1;; ++number) {
        const QString caption = u"ScreenShot "_s + QString::number(number);
        const auto it = std::find_if(tab.fields.cbegin(), tab.fields.cend(),
                                     [&](const FieldDef &def) { return def.caption == caption; });
        if (it == tab.fields.cend())
            return fields;
        fields.append(it->name);
    }
}

FillUndo applyChoices(Form &form, const TabDef &tab, const QList<FieldChoice> &chosen)
{
    FillUndo undo;
    for (const FieldChoice &choice : chosen) {
        const FieldDef *def = tab.field(choice.field);
        if (!def)
            continue;
        // A radio's text is the radio of its group that was checked.
        const QString previousText = def->kind == FieldKind::Radio ? checkedInGroup(tab, form, *def)
                                                                   : form.text(choice.field);
        undo.previous.append({.field = choice.field, .text = previousText, .index = form.selectedIndex(choice.field)});
        if (def->kind == FieldKind::Combo) {
            form.setSelectedIndex(choice.field, static_cast<int>(def->items.indexOf(choice.fetched)));
            reactToControl(tab, form, choice.field);
        } else if (def->kind == FieldKind::Radio || def->kind == FieldKind::Check) {
            form.setChecked(choice.field, true);
            reactToControl(tab, form, choice.field);
        } else {
            form.setText(choice.field, isMemo(tab, choice.field) ? memo::withCrLf(choice.fetched) : choice.fetched);
        }
        // Filled, the field no longer wants the member's eye: its highlight
        // goes as it would when the member left it, not at the next move.
        runExitHandler(tab, form, choice.field);
    }
    return undo;
}

void undoFill(Form &form, const TabDef &tab, const FillUndo &undo)
{
    // Backwards: a reaction of a later field may have changed an earlier one.
    for (auto it = undo.previous.crbegin(); it != undo.previous.crend(); ++it) {
        const FieldDef *def = tab.field(it->field);
        if (!def)
            continue;
        if (def->kind == FieldKind::Radio) {
            // The group's choice back, with its reaction; with none before,
            // the radio is unchecked and its reaction hides what it showed.
            form.setChecked(it->field, false);
            if (!it->text.isEmpty())
                form.setChecked(it->text, true);
            reactToControl(tab, form, it->text.isEmpty() ? it->field : it->text);
        } else if (def->kind == FieldKind::Check) {
            form.setChecked(it->field, false);
            reactToControl(tab, form, it->field);
        } else if (def->kind == FieldKind::Combo && it->index >= 0) {
            form.setSelectedIndex(it->field, it->index);
            form.setShownText(it->field, it->text);
        } else if (def->kind == FieldKind::Combo) {
            // A list that had no item chosen goes back to none, and its
            // reaction hides what the fill's choice showed (the sharing
            // selector's section).
            form.setSelectedIndex(it->field, -1);
            form.setShownText(it->field, it->text);
            reactToControl(tab, form, it->field);
        } else {
            form.setText(it->field, it->text);
        }
    }
}

QString forumTagWarning(const QString &value)
{
    if (isTrailer(value))
        return {};
    const QString tag = firstForumTag(value);
    return tag.isEmpty() ? QString() : u"contém o código do fórum "_s + tag.left(40) + u": confira antes de marcar"_s;
}

QJsonObject fetchedFormFields(const TabDef &tab, const Fetched &fetched, QStringList *leftOut)
{
    QJsonObject fields;
    if (!tab.lookup)
        return fields;
    for (const LookupField &mapping : tab.lookup->fields) {
        const FieldDef *def = tab.field(mapping.field);
        const QString value = fetched.value(mapping.value);
        if (value.isEmpty() || !def)
            continue;
        if (!forumTagWarning(value).isEmpty()) {
            if (leftOut)
                leftOut->append(mapping.field + u" ("_s + def->caption + u"): "_s + forumTagWarning(value));
            continue;
        }
        if (def->kind == FieldKind::Radio) {
            if (value.compare(radioOn, Qt::CaseInsensitive) == 0)
                fields.insert(mapping.field, true);
        } else if (def->kind == FieldKind::Combo) {
            if (const int item = itemNamed(*def, value); item >= 0)
                fields.insert(mapping.field, def->items.at(item));
        } else {
            fields.insert(mapping.field, value);
        }
    }
    return fields;
}

} // namespace lookup
