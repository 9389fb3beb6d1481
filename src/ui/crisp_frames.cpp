/*
 * Wraps the current style. When the painter's device has a fractional pixel ratio, a scroll area's
 * frame is drawn as four one-pixel bands inside its rectangle. Every other primitive, and those
 * frames at whole ratios, go to the wrapped style.
 */
#include "ui/crisp_frames.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPaintDevice>
#include <QStyleOption>

#include <cmath>

namespace {

bool hasFractionalScale(const QPainter *painter)
{
    // A painter with no device counts as ratio 1, so the wrapped style draws the frame.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A ratio of 1.5 differs from its floor 1.0 and counts as fractional; 2.0 does not.
    return ratio != std::floor(ratio);
}

// Four one-pixel bands just inside the rectangle, in the outline colour the
// toolkit's own style gives a scroll area's frame.
void drawFrameInside(const QStyleOption *option, QPainter *painter)
{
    const QColor outline = option->palette.color(QPalette::Window).darker(140).lighter(108);
    const QRect r = option->rect;
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), outline);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), outline);
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), outline);
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), outline);
}

} // namespace

void CrispFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    if (element == PE_Frame && qobject_cast<const QAbstractScrollArea *>(widget) && hasFractionalScale(painter)) {
        drawFrameInside(option, painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
