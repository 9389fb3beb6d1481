#pragma once

#include <QHash>
#include <QPointer>

#include "core/form.h"

class QWidget;

// The Form over the real window: each control is found by its objectName.
// A name with no control (a tab not built yet) reads as empty and ignores writes.
class WidgetForm : public Form
{
public:
    explicit WidgetForm(QWidget *root);

    QWidget *widget(const QString &name) const;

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

private:
    QWidget *m_root;
    mutable QHash<QString, QPointer<QWidget>> m_cache;
};
