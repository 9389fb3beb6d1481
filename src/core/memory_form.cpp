/*
 * Keeps every control's state in a hash keyed by name, so form logic can be run without widgets.
 * Declared fields start as the widgets would show them; reads of an unknown name give defaults and
 * add nothing, while writes go through control(), which creates a default Edit control under that
 * name. Memo text is stored with CR LF breaks, and highlighting a control also moves the focus to
 * it.
 */
#include "core/memory_form.h"

#include "core/memo_text.h"

namespace {

// What the control shows before the member touches it, as the widgets show it.
QString initialText(const FieldDef &field)
{
    // A drop-down shows the placeholder, controls with a caption show it, and the rest show their
    // declared initial text.
    switch (field.kind) {
    case FieldKind::Combo: return comboPlaceholder.toString();
    case FieldKind::Check:
    case FieldKind::Radio:
    case FieldKind::Label:
    case FieldKind::Button: return field.caption;
    default: return field.initialText;
    }
}

} // namespace

MemoryForm::MemoryForm(const QList<FieldDef> &fields)
{
    for (const FieldDef &f : fields)
        declare(f);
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
    // Declaring a name twice replaces the earlier control with fresh state.
    m_controls.insert(field.name, c);
}

FieldKind MemoryForm::kind(const QString &name) const
{
    const Control *c = find(name);
    // An unknown name reads as an Edit, the same kind a control created on first write gets.
    return c ? c->kind : FieldKind::Edit;
}

QStringList MemoryForm::items(const QString &name) const
{
    const Control *c = find(name);
    return c ? c->items : QStringList();
}

const MemoryForm::Control *MemoryForm::find(const QString &name) const
{
    const auto it = m_controls.constFind(name);
    return it == m_controls.constEnd() ? nullptr : &it.value();
}

MemoryForm::Control &MemoryForm::control(const QString &name)
{
    // operator[] inserts a default Control for a new name; readers use find() so that a read never
    // adds a control.
    return m_controls[name];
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

void MemoryForm::setText(const QString &name, const QString &text)
{
    Control &c = control(name);
    // Memo text is stored with CR LF breaks whatever the caller passes, so text() of a memo never
    // holds a lone LF.
    c.text = c.kind == FieldKind::Memo ? memo::withCrLf(text) : text;
    // Writing a drop-down's text unselects its item, because the text need not be one of the
    // items.
    if (c.kind == FieldKind::Combo)
        c.selectedIndex = -1;
}

void MemoryForm::setShownText(const QString &name, const QString &text)
{
    if (kind(name) != FieldKind::Combo) {
        setText(name, text);
        return;
    }
    // For a drop-down only the shown text changes and the chosen item stays.
    control(name).text = text;
}

void MemoryForm::setSelectedIndex(const QString &name, int index)
{
    Control &c = control(name);
    // An index out of range, -1 included, leaves nothing chosen and empty text; a valid one shows
    // that item's text.
    if (index < 0 || index >= c.items.size()) {
        c.selectedIndex = -1;
        c.text.clear();
        return;
    }
    c.selectedIndex = index;
    c.text = c.items.at(index);
}

void MemoryForm::setComboState(const QString &name, const QString &text, int index)
{
    Control &c = control(name);
    c.text = text;
    c.selectedIndex = index;
}

void MemoryForm::setChecked(const QString &name, bool checked)
{
    control(name).checked = checked;
}

void MemoryForm::setVisible(const QString &name, bool visible)
{
    control(name).visible = visible;
}

void MemoryForm::setWidth(const QString &name, int width)
{
    control(name).width = width;
}

void MemoryForm::setLeft(const QString &name, int left)
{
    control(name).left = left;
}

void MemoryForm::highlight(const QString &name)
{
    control(name).highlighted = true;
    // Highlighting also takes the focus; unhighlight() leaves the focus where it was.
    m_focused = name;
}

void MemoryForm::unhighlight(const QString &name)
{
    control(name).highlighted = false;
}

void MemoryForm::setFocus(const QString &name)
{
    m_focused = name;
}

bool MemoryForm::isHighlighted(const QString &name) const
{
    const Control *c = find(name);
    return c && c->highlighted;
}
