#pragma once

#include <QColor>

class QWidget;

// clSkyBlue, the colour of a field the member must fill.
inline constexpr QColor skyBlue(166, 202, 240);

// Paints a field's background sky blue, or back to the window colour.
void paintHighlight(QWidget *widget, bool on);
bool isHighlighted(const QWidget *widget);

// Paints a label's text red, or back to the window text colour.
void paintLabelRed(QWidget *label, bool on);
