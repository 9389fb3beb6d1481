#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// A picture stored as raw pixels in the program's resources (see
// tools/raw_image.cpp): shown without starting the image decoders, which
// would cost more start-up time than everything else on the Geral tab.
// A missing or malformed resource gives a null pixmap.
// `format` is the one the pixels were stored in (raw_image --alpha stores
// premultiplied ARGB32).
QPixmap rawPixmap(const QString &resourcePath, QImage::Format format = QImage::Format_RGB32);

// The program's icon (a post in a speech bubble) at 16, 32 and 48 pixels, the
// sizes a window manager asks of a window icon; made from raw pixels like the
// decorations, so setting it costs start-up next to nothing.
QIcon applicationIcon();
