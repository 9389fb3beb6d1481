#pragma once

#include <QHash>
#include <QList>

#include "core/field_def.h"
#include "core/form.h"

// A Form held in memory: the compose command and the unit tests use it.
// Controls come from the field tables; any other name (a label the sharing
// section shows, say) springs into being on first write with default state.
class MemoryForm : public Form
{
public:
    MemoryForm() = default;
    explicit MemoryForm(const QList<FieldDef> &fields);

    void declare(const FieldDef &field);
    bool has(const QString &name) const { return m_controls.contains(name); }
    FieldKind kind(const QString &name) const;
    QStringList items(const QString &name) const;

    QString text(const QString &name) const override;
    int selectedIndex(const QString &name) const override;
    bool isChecked(const QString &name) const override;
    bool isVisible(const QString &name) const override;
    int width(const QString &name) const override;
    int left(const QString &name) const override;

    void setText(const QString &name, const QString &text) override;
    void setShownText(const QString &name, const QString &text) override;
    void setSelectedIndex(const QString &name, int index) override;
    void setChecked(const QString &name, bool checked) override;
    void setVisible(const QString &name, bool visible) override;
    void setWidth(const QString &name, int width) override;
    void setLeft(const QString &name, int left) override;
    void highlight(const QString &name) override;
    void unhighlight(const QString &name) override;
    void setFocus(const QString &name) override;

    // A drop-down list showing `text` with item `index` chosen (-1: none),
    // exactly as given.
    void setComboState(const QString &name, const QString &text, int index);

    // What a test looks at after a generation or a reaction.
    bool isHighlighted(const QString &name) const;
    QString focused() const { return m_focused; }

private:
    struct Control
    {
        FieldKind kind = FieldKind::Edit;
        QString text;
        QStringList items;
        int selectedIndex = -1;
        bool checked = false;
        bool visible = true;
        bool highlighted = false;
        int width = 0;
        int left = 0;
    };

    const Control *find(const QString &name) const;
    Control &control(const QString &name);

    QHash<QString, Control> m_controls;
    QString m_focused;
};
