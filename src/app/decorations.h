#pragma once

#include <QPixmap>
#include <QString>

// A picture stored as raw pixels in the program's resources (see
// tools/raw_image.cpp): shown without starting the image decoders, which
// would cost more start-up time than everything else on the Geral tab.
// A missing or malformed resource gives a null pixmap.
QPixmap rawPixmap(const QString &resourcePath);
