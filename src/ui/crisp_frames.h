#pragma once

#include <QProxyStyle>

// The frames of memos (and of every scroll area) drawn wholly inside their
// widget on a screen with a fractional scale (150 %, say). The styles draw the
// frame line centred on the widget's edge, and at such a scale a widget that
// starts between two screen pixels loses the half that falls outside it: the
// memo showed three frame lines instead of four. At whole scales the style
// draws as it always does.
class CrispFrameStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
