#include "app/sharp_decorations.h"

#include <QImage>

#include <cmath>

#include "app/decorations.h"

using namespace Qt::StringLiterals;

QPixmap sharpDecoration(const QString &name, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0)
        return rawPixmap(u":/images/"_s + name + u".rgb"_s);
    QPixmap doubled = rawPixmap(u":/images/"_s + name + u"@2x.rgb"_s);
    if (doubled.isNull())
        return rawPixmap(u":/images/"_s + name + u".rgb"_s);
    if (devicePixelRatio != 2.0) {
        // Drawn down once to the screen's own pixels, smoothly, rather than
        // by the painter on every repaint.
        const QSize pixels(int(std::lround(doubled.width() / 2.0 * devicePixelRatio)),
                           int(std::lround(doubled.height() / 2.0 * devicePixelRatio)));
        doubled = doubled.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    doubled.setDevicePixelRatio(devicePixelRatio);
    return doubled;
}
