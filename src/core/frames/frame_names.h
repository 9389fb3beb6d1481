#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace frames {

// The PNG names of pictures taken at `timesMs` from the video `videoPath`:
// the video's name without its extension, then the time ("Filme_00-12-34.png").
// Where two pictures share a second, every name carries the milliseconds too
// ("Filme_00-00-01-500.png"), so no picture overwrites another.
QStringList frameFileNames(const QString &videoPath, const QList<qint64> &timesMs);

} // namespace frames
