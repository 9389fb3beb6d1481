#include "ui/window_placement.h"

#include <algorithm>

namespace {

// One side: centred when the window fits, from the area's start when not.
int placeAlong(int areaStart, int areaLength, int windowLength)
{
    if (windowLength > areaLength)
        return areaStart;
    return areaStart + (areaLength - windowLength) / 2;
}

} // namespace

QPoint placeWindow(const QRect &available, const QSize &windowSize)
{
    return {placeAlong(available.left(), available.width(), windowSize.width()),
            placeAlong(available.top(), available.height(), windowSize.height())};
}

QSize scrolledWindowSize(const QSize &content, const QSize &room, int scrollBar)
{
    bool across = content.width() > room.width();
    const bool down = content.height() > room.height() || content.height() + (across ? scrollBar : 0) > room.height();
    // A vertical scroll bar takes width, which may make the content too wide.
    across = across || content.width() + (down ? scrollBar : 0) > room.width();
    const int width = std::min(content.width() + (down ? scrollBar : 0), room.width());
    const int height = std::min(content.height() + (across ? scrollBar : 0), room.height());
    return {width, height};
}

QSize sizeOnScreen(const QSize &wanted, const QRect &available)
{
    return wanted.boundedTo(available.size() - usualWindowFrame());
}
