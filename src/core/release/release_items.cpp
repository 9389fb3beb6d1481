/*
 * Turns what was read from a release into the items and texts of a tab's fields. Each choice from
 * a list goes through itemNamed, which returns the list's own spelling of the first name, in the
 * order given, that matches an item regardless of case. The size and season texts are built
 * without a list.
 */
#include "core/release/release_items.h"

#include <QHash>

#include <cmath>

using namespace Qt::StringLiterals;

namespace release {

namespace {

// A CD is counted as 700 MiB (734,003,200 bytes), while a DVD is counted in decimal as
// 4,700,000,000 bytes.
constexpr qint64 megabyte = 1024 * 1024;
constexpr qint64 gigabyte = 1024 * megabyte;
constexpr qint64 cdBytes = 700 * megabyte;
constexpr qint64 dvdBytes = 4'700'000'000;

QString itemNamed(const QStringList &items, const QStringList &names)
{
    // The order of names comes before the order of items, so the caller's preferred spelling wins
    // when a list holds several.
    for (const QString &name : names) {
        for (const QString &item : items) {
            if (item.compare(name, Qt::CaseInsensitive) == 0)
                return item;
        }
    }
    return {};
}

// One decimal with a comma, none when it is zero or the number is big.
QString decimalText(double value)
{
    // Rounds to one decimal first: 3.24 gives "3,2", while 9.96 rounds to 10.0 and 4.0 is whole,
    // so both print without a decimal, as "10" and "4".
    const double rounded = std::round(value * 10) / 10;
    if (rounded >= 10 || rounded == std::floor(rounded))
        return QString::number(qint64(std::round(value)));
    return QString::number(rounded, 'f', 1).replace(u'.', u',');
}

} // namespace

QString qualityItem(const QString &source, const QStringList &items)
{
    static const QHash<QString, QStringList> names = {
        {u"DVDRip"_s, {u"DVDRip"_s}},         {u"DVDScr"_s, {u"DVDScr"_s, u"DVDScreen"_s}},
        {u"DVDR"_s, {u"DVDR"_s, u"DVD-R"_s}}, {u"R5"_s, {u"R5"_s}},
        {u"TC"_s, {u"TC"_s, u"TeleCine"_s}},  {u"TS"_s, {u"TS"_s, u"TeleSync"_s}},
        {u"CAM"_s, {u"CAM"_s}},               {u"TVRip"_s, {u"TVRip"_s}},
        {u"HDTV"_s, {u"HDTV"_s}},             {u"VHSRip"_s, {u"VHSRip"_s}},
        {u"ratDVD"_s, {u"ratDVD"_s}},
    };
    if (source.isEmpty())
        return {};
    // A source missing from the table looks up an empty list, finds nothing and falls to "Outro";
    // "BluRay" does this.
    const QString item = itemNamed(items, names.value(source));
    return item.isEmpty() ? itemNamed(items, {u"Outro"_s}) : item;
}

QString codecItem(const QString &codec, const QStringList &items)
{
    static const QHash<QString, QStringList> names = {
        {u"H.264"_s, {u"x264"_s, u"H.264"_s, u"AVC"_s}},
        {u"x264"_s, {u"x264"_s, u"H.264"_s, u"AVC"_s}},
        {u"AVC"_s, {u"x264"_s, u"H.264"_s, u"AVC"_s}},
        {u"MPEG Audio"_s, {u"MP3"_s}},
    };
    // A codec that is not in the table is searched for under its own name.
    const QString item = itemNamed(items, names.value(codec, {codec}));
    return item.isEmpty() ? codec : item;
}

QString discItem(int count, bool dvd, const QStringList &items)
{
    if (count <= 0)
        return {};
    const QString kind = dvd ? u"DVD"_s : u"CD"_s;
    const QString name = count == 1 ? QString(u"1 "_s + kind) : QString(QString::number(count) + u' ' + kind + u"'s"_s);
    return itemNamed(items, {name});
}

QString mediaItem(int parts, qint64 totalBytes, const QStringList &items)
{
    if (parts >= 2)
        return discItem(parts, false, items);
    if (totalBytes <= 0)
        return {};
    if (totalBytes <= cdBytes)
        return discItem(1, false, items);
    // Rounds the DVD count up: 9,000,000,000 bytes gives (9e9 + 4.7e9 - 1) / 4.7e9 = 2, so "2
    // DVD's", while exactly 4.7e9 bytes stays one DVD.
    return discItem(int((totalBytes + dvdBytes - 1) / dvdBytes), true, items);
}

QString sizeText(qint64 bytes)
{
    if (bytes >= gigabyte)
        return decimalText(double(bytes) / gigabyte) + u" GB"_s;
    if (bytes >= megabyte)
        return decimalText(double(bytes) / megabyte) + u" MB"_s;
    // Below a megabyte the size is given in KB and never below 1, so 0 and 512 bytes both give "1
    // KB".
    return decimalText(std::max(1.0, double(bytes) / 1024)) + u" KB"_s;
}

QString seasonText(int season, int episode)
{
    if (season <= 0)
        return {};
    QString text = QString::number(season) + u"ª Temporada"_s;
    if (episode > 0)
        text += u", Episódio "_s + QString::number(episode);
    return text;
}

} // namespace release
