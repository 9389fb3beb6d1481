/*
 * Holds a form's controls in memory, with no widgets, as Control records keyed by field name. Each
 * field definition becomes a Control with its initial text, items, visibility, geometry and
 * companion names. The Form getters and setters read and change these records. A field's
 * companions are declared as labels that take its visibility and follow it in setVisible(). In
 * strict mode a name that was not declared is noted in m_unknown and read or set as absent;
 * otherwise a setter creates a default control for it.
 */
#include "core/form/memory_form.h"

#include "core/text/memo_text.h"

namespace {

// What the control shows before the member touches it, as the widgets show it.
QString initialText(const FieldDef &field)
{
    switch (field.kind) {
    // A list starts by showing the placeholder, not its first item.
    case FieldKind::Combo: return comboPlaceholder.toString();
    case FieldKind::Check:
    case FieldKind::Radio:
    case FieldKind::Label:
    case FieldKind::Button:
    // These kinds show their caption as their text.
    case FieldKind::GroupBox: return field.caption;
    default: return field.initialText;
    }
}

// Radios with no group of their own are exclusive with every radio of the
// same parent, as the toolkit makes them.
QString radioGroupOf(const FieldDef &field)
{
    // Two radios with no group and parent "box" both get "parent:box" and exclude each other; a
    // named group is used as it stands.
    return field.radioGroup.isEmpty() ? u"parent:" + field.parent : field.radioGroup;
}

} // namespace

MemoryForm::MemoryForm(const QList<FieldDef> &fields)
{
    // Declared in order: a later field with an already used name replaces the earlier control.
    for (const FieldDef &f : fields)
        declare(f);
}

void MemoryForm::declareCompanion(const QString &name, bool visible)
{
    // A companion with no name is not declared, so no control is kept under an empty name.
    if (name.isEmpty())
        return;
    Control c;
    c.kind = FieldKind::Label;
    c.visible = visible;
    m_controls.insert(name, c);
}

void MemoryForm::declare(const FieldDef &field)
{
    Control c;
    c.kind = field.kind;
    c.items = field.items;
    c.text = initialText(field);
    c.visible = !field.hidden;
    c.width = field.geometry.width();
    c.left = field.geometry.left();
    c.maxLength = field.maxLength;
    // An initial index in range sets both index and text; one out of range leaves the text from
    // initialText() and the index as the Control declares it.
    if (field.initialIndex >= 0 && field.initialIndex < field.items.size()) {
        c.selectedIndex = field.initialIndex;
        c.text = field.items.at(field.initialIndex);
    }
    if (field.kind == FieldKind::Radio)
        c.radioGroup = radioGroupOf(field);
    if (!field.caption.isEmpty() && !field.labelName.isEmpty())
        c.companions.append(field.labelName);
    if (field.requiredMark && !field.asteriskName.isEmpty())
        c.companions.append(field.asteriskName);
    for (const QString &companion : std::as_const(c.companions))
        declareCompanion(companion, c.visible);
    // Inserted after its companions, so a companion that shares the field's name is replaced by
    // the field.
    m_controls.insert(field.name, c);
}

FieldKind MemoryForm::kind(const QString &name) const
{
    const Control *c = find(name);
    // An unknown name reads as an Edit.
    return c ? c->kind : FieldKind::Edit;
}

const MemoryForm::Control *MemoryForm::find(const QString &name) const
{
    const auto it = m_controls.constFind(name);
    if (it != m_controls.constEnd())
        return &it.value();
    // Each unknown name is recorded once, even from a const getter.
    if (m_strict && !m_unknown.contains(name))
        m_unknown.append(name);
    return nullptr;
}

MemoryForm::Control *MemoryForm::control(const QString &name)
{
    if (m_strict && !m_controls.contains(name)) {
        if (!m_unknown.contains(name))
            m_unknown.append(name);
        return nullptr;
    }
    // Not strict: operator[] makes a default Control for a new name, so setting it adds it.
    return &m_controls[name];
}

QString MemoryForm::text(const QString &name) const
{
    const Control *c = find(name);
    return c ? c->text : QString();
}

int MemoryForm::selectedIndex(const QString &name) const
{
    const Control *c = find(name);
    return c ? c->selectedIndex : -1;
}

bool MemoryForm::isChecked(const QString &name) const
{
    const Control *c = find(name);
    return c && c->checked;
}

bool MemoryForm::isVisible(const QString &name) const
{
    const Control *c = find(name);
    return c && c->visible;
}

int MemoryForm::width(const QString &name) const
{
    const Control *c = find(name);
    return c ? c->width : 0;
}

int MemoryForm::left(const QString &name) const
{
    const Control *c = find(name);
    return c ? c->left : 0;
}

QStringList MemoryForm::items(const QString &name) const
{
    const Control *c = find(name);
    return c ? c->items : QStringList();
}

void MemoryForm::setText(const QString &name, const QString &text)
{
    Control *c = control(name);
    if (!c)
        return;
    // A memo's line breaks become CR LF. With maxLength 5, "abcdefg" is kept as "abcde". A list
    // loses its chosen index, since set text no longer names an item.
    if (c->kind == FieldKind::Memo)
        c->text = memo::withCrLf(text);
    else if (c->maxLength > 0) // an edit takes no more than it holds, as a typed one
        c->text = text.left(c->maxLength);
    else
        c->text = text;
    if (c->kind == FieldKind::Combo)
        c->selectedIndex = -1;
}

void MemoryForm::setShownText(const QString &name, const QString &text)
{
    // Anything but a list goes through setText(); a list takes the text and keeps its index.
    if (kind(name) != FieldKind::Combo) {
        setText(name, text);
        return;
    }
    if (Control *c = control(name))
        c->text = text;
}

void MemoryForm::setSelectedIndex(const QString &name, int index)
{
    Control *c = control(name);
    if (!c)
        return;
    // An index out of range clears both the choice and the text.
    if (index < 0 || index >= c->items.size()) {
        c->selectedIndex = -1;
        c->text.clear();
        return;
    }
    c->selectedIndex = index;
    c->text = c->items.at(index);
}

void MemoryForm::setComboState(const QString &name, const QString &text, int index)
{
    if (Control *c = control(name)) {
        // Both are set as given, with no check of the index against the items.
        c->text = text;
        c->selectedIndex = index;
    }
}

void MemoryForm::setChecked(const QString &name, bool checked)
{
    Control *c = control(name);
    if (!c)
        return;
    // Checking a radio first unchecks every radio of its group, itself included; unchecking one
    // leaves the others.
    if (checked && c->kind == FieldKind::Radio) {
        for (Control &other : m_controls) {
            if (other.kind == FieldKind::Radio && other.radioGroup == c->radioGroup)
                other.checked = false;
        }
    }
    c->checked = checked;
}

void MemoryForm::setVisible(const QString &name, bool visible)
{
    Control *c = control(name);
    if (!c)
        return;
    c->visible = visible;
    // Companions show and hide with their field.
    for (const QString &companion : std::as_const(c->companions))
        m_controls[companion].visible = visible;
}

void MemoryForm::setWidth(const QString &name, int width)
{
    if (Control *c = control(name))
        c->width = width;
}

void MemoryForm::setLeft(const QString &name, int left)
{
    if (Control *c = control(name))
        c->left = left;
}

void MemoryForm::setItems(const QString &name, const QStringList &items)
{
    if (Control *c = control(name)) {
        c->items = items;
        // New items drop the chosen index but keep the shown text.
        c->selectedIndex = -1;
    }
}

void MemoryForm::highlight(const QString &name)
{
    if (Control *c = control(name)) {
        // A highlight also moves focus; paintSkyBlue() only colours.
        c->highlighted = true;
        m_focused = name;
    }
}

void MemoryForm::paintSkyBlue(const QString &name)
{
    if (Control *c = control(name))
        c->highlighted = true;
}

void MemoryForm::unhighlight(const QString &name)
{
    if (Control *c = control(name))
        c->highlighted = false;
}

void MemoryForm::setFocus(const QString &name)
{
    // Focus moves only to a name control() accepts.
    if (control(name))
        m_focused = name;
}

bool MemoryForm::isHighlighted(const QString &name) const
{
    const Control *c = find(name);
    return c && c->highlighted;
}
