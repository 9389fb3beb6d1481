#pragma once

#include <QHash>
#include <QList>

#include "core/form/field_def.h"
#include "core/form/form.h"

// A Form held in memory: the compose command and the unit tests use it.
// Controls come from the field tables, with the captions and asterisks they
// declare. Any other name springs into being on first write with default
// state, unless the form is strict: then it is recorded as unknown, which a
// test reports as a misspelt control name.
class MemoryForm : public Form
{
public:
    MemoryForm() = default;
    explicit MemoryForm(const QList<FieldDef> &fields);

    void declare(const FieldDef &field);
    bool has(const QString &name) const { return m_controls.contains(name); }
    FieldKind kind(const QString &name) const;

    // Strict: a name that was never declared is recorded, not created.
    void setStrict(bool strict) { m_strict = strict; }
    QStringList unknownNames() const { return m_unknown; }

    QString text(const QString &name) const override;
    int selectedIndex(const QString &name) const override;
    bool isChecked(const QString &name) const override;
    bool isVisible(const QString &name) const override;
    int width(const QString &name) const override;
    int left(const QString &name) const override;
    QStringList items(const QString &name) const override;

    void setText(const QString &name, const QString &text) override;
    void setShownText(const QString &name, const QString &text) override;
    void setSelectedIndex(const QString &name, int index) override;
    void setChecked(const QString &name, bool checked) override;
    void setVisible(const QString &name, bool visible) override;
    void setWidth(const QString &name, int width) override;
    void setLeft(const QString &name, int left) override;
    void setItems(const QString &name, const QStringList &items) override;
    void highlight(const QString &name) override;
    void paintSkyBlue(const QString &name) override;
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
        int maxLength = 0;
        QString radioGroup;        // radios: the group they are exclusive in
        QStringList companions;    // a field's caption and asterisk, shown and hidden with it
    };

    const Control *find(const QString &name) const;
    Control *control(const QString &name);
    void declareCompanion(const QString &name, bool visible);

    QHash<QString, Control> m_controls;
    QString m_focused;
    bool m_strict = false;
    mutable QStringList m_unknown;
};
