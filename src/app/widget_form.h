#pragma once

#include <QHash>
#include <QPointer>

#include "core/form/form.h"

class QWidget;

// The Form over the real window: each control is found by its objectName
// among the children of one root (the main window's page control, so that a
// name of another window is never found). A name with no control reads as
// empty and ignores writes; a strict form also records it, which a test
// reports as a misspelt control name.
class WidgetForm : public Form
{
public:
    explicit WidgetForm(QWidget *root = nullptr);
    void setRoot(QWidget *root);

    QWidget *widget(const QString &name) const;

    void setStrict(bool strict) { m_strict = strict; }
    QStringList unknownNames() const { return m_unknown; }

    QString text(const QString &name) const override;
    QStringList memoPieces(const QString &name) const override;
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

private:
    QWidget *m_root;
    mutable QHash<QString, QPointer<QWidget>> m_cache;
    bool m_strict = false;
    mutable QStringList m_unknown;
};
