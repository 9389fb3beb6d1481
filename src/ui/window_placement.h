#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window of `windowSize` (its frame included) goes on a screen whose
// free area (without task bars and docks) is `available`: centred on each
// side where it fits, against the area's left or top edge where it does not,
// so its title bar and menu bar always stay on the screen.
QPoint placeWindow(const QRect &available, const QSize &windowSize);

// The size of a window's own area (frame not included) whose content of
// `content` scrolls inside `room` where it does not fit: each side as it is
// where it fits, cut to the room where it does not, and wide or tall enough
// for the scroll bar (`scrollBar` pixels) that the other side then needs.
QSize scrolledWindowSize(const QSize &content, const QSize &room, int scrollBar);
