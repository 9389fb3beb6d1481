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

// The frame a window system usually adds around a window (border and title
// bar): what a window must leave room for before it is on the screen and its
// own frame is known.
constexpr QSize usualWindowFrame()
{
    return {8, 34};
}

// The size a window that would like `wanted` takes on a screen whose free
// area is `available`: as wanted where it fits, else cut to the room the
// usual frame leaves (its layout keeps it from shrinking below its minimum).
QSize sizeOnScreen(const QSize &wanted, const QRect &available);
