#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window of `windowSize` (its frame included) goes on a screen whose
// free area (without task bars and docks) is `available`: centred on each
// side where it fits, against the area's left or top edge where it does not,
// so its title bar and menu bar always stay on the screen.
QPoint placeWindow(const QRect &available, const QSize &windowSize);
