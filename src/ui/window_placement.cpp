#include "ui/window_placement.h"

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
