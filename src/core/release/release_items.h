#pragma once

#include <QString>
#include <QStringList>

// How what a release's files say becomes the items and texts of a tab's
// fields: the quality list, the codec lists, the media count, the size and
// the season line.
namespace release {

// The quality item that names a source ("DVDScr" chooses "DVDScreen" where
// the list calls it so, "DVDR" chooses "DVD-R"); a source no item names
// chooses "Outro". Empty when the name gave no source or the list has
// neither.
QString qualityItem(const QString &source, const QStringList &items);

// A codec as the video fill-in puts it into its list: the item that names it
// (no case; "H.264" and "AVC" choose "x264"), otherwise the codec's own text.
QString codecItem(const QString &codec, const QStringList &items);

// The media count: "2 CD's" from two parts, else from the size (up to
// 700 MB one CD, up to 4.7 GB one DVD, more DVDs above), as the list has it;
// empty when the list has no such item.
QString mediaItem(int parts, qint64 totalBytes, const QStringList &items);
// The same for a count of discs ("2 CD's"), or DVDs when `dvd`.
QString discItem(int count, bool dvd, const QStringList &items);

// A size as members write it: "700 MB", "3,2 MB", "4,3 GB".
QString sizeText(qint64 bytes);

// The series' "Temporada/Episódio" as the series lookup writes it:
// "2ª Temporada, Episódio 5"; "2ª Temporada"; empty without a season.
QString seasonText(int season, int episode);

} // namespace release
