/*
 * Names the screenshot files taken from a video: the video's base name (or "captura" when it has
 * none), then each time as hours, minutes and seconds. Every name also carries the milliseconds
 * when any two times fall in the same second.
 */
#include "core/frames/frame_names.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace frames {

namespace {

QString twoDigits(qint64 n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString timeText(qint64 ms, bool withMillis)
{
    const qint64 seconds = ms / 1000;
    // For example, 3723500 ms gives "01-02-03", and "01-02-03-500" with milliseconds. Hours do not
    // wrap, so 100 hours gives "100".
    QString text = twoDigits(seconds / 3600) + u'-' + twoDigits(seconds / 60 % 60) + u'-' + twoDigits(seconds % 60);
    if (withMillis)
        text += u'-' + QString::number(ms % 1000).rightJustified(3, u'0');
    return text;
}

bool sharesASecond(const QList<qint64> &timesMs)
{
    QSet<qint64> seconds;
    for (const qint64 t : timesMs) {
        // 1200 and 1800 share second 1.
        if (seconds.contains(t / 1000))
            return true;
        seconds.insert(t / 1000);
    }
    return false;
}

} // namespace

QStringList frameFileNames(const QString &videoPath, const QList<qint64> &timesMs)
{
    QString base = QFileInfo(videoPath).completeBaseName();
    if (base.isEmpty())
        base = u"captura"_s;
    const bool withMillis = sharesASecond(timesMs);
    QStringList names;
    for (const qint64 t : timesMs)
        names.append(base + u'_' + timeText(std::max<qint64>(0, t), withMillis) + u".png"_s);
    return names;
}

} // namespace frames
