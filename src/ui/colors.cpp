#include "ui/colors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

namespace {

QPalette::ColorRole backgroundRole(const QWidget *widget)
{
    // Boxes and radios have no text area: their whole face is painted, in
    // the role the widget fills its background with (a button's, not the
    // window's: painting Window left them the style's grey).
    return qobject_cast<const QAbstractButton *>(widget) ? widget->backgroundRole() : QPalette::Base;
}

} // namespace

void paintHighlight(QWidget *widget, bool on)
{
    const QPalette::ColorRole role = backgroundRole(widget);
    QPalette palette = widget->palette();
    palette.setColor(role, on ? skyBlue : QApplication::palette(widget).color(role));
    widget->setPalette(palette);
    if (role != QPalette::Base)
        widget->setAutoFillBackground(on);
}

bool isHighlighted(const QWidget *widget)
{
    return widget->palette().color(backgroundRole(widget)) == skyBlue;
}

void paintLabelRed(QWidget *label, bool on)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     on ? QColor(Qt::red) : QApplication::palette(label).color(QPalette::WindowText));
    label->setPalette(palette);
}
