#pragma once

#include <QPixmap>
#include <QString>

// A Geral tab picture (":/images/NAME.rgb", and ":/images/NAME@2x.rgb" drawn
// at twice the size) for a screen of `devicePixelRatio`: the ordinary one at
// 1, the double one made exactly as large as the screen shows it above 1, so
// that it stays sharp at 150 % or 200 %. Null when the resource is missing.
QPixmap sharpDecoration(const QString &name, qreal devicePixelRatio);
