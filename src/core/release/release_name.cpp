/*
 * Splits a release name into its title, year and tags: source, codecs, resolution, season and
 * episode, part or discs, version, platform, architecture and group. parseReleaseName hands the
 * name to a Parser that writes straight into the result. Brackets are cut out first and each is
 * marked by a \x01 word; the rest is cut into words that keep the separator before them.
 * readTitleAndTags takes title words until a season word, an ending year or a tag, then reads the
 * remaining words. Each bracket is read last by a nested Parser on the same result.
 */
#include "core/release/release_name.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace release {

namespace {

// A word of the name and what stood before it.
struct Token {
    QString text;
    // The lowercased copy serves every table and pattern lookup; text keeps the name's own
    // spelling for the title, the group and numbers.
    QString lower;
    QString separator; // the characters between this word and the previous one
};

// Words that end the title and say nothing the form takes.
bool isPlainMarker(const QString &lower)
{
    static const QSet<QString> markers = {
        u"proper"_s, u"repack"_s, u"rerip"_s, u"internal"_s, u"limited"_s, u"unrated"_s, u"extended"_s,
        u"remastered"_s, u"uncut"_s, u"dubbed"_s, u"dublado"_s, u"legendado"_s, u"leg"_s, u"dual"_s,
        u"nacional"_s, u"ptbr"_s, u"multi"_s, u"multisubs"_s, u"subbed"_s, u"readnfo"_s, u"hdr"_s,
        u"10bit"_s, u"8bit"_s, u"ws"_s, u"ntsc"_s, u"pal"_s, u"complete"_s, u"completa"_s, u"retail"_s,
        u"iso"_s, u"crack"_s, u"cracked"_s, u"keygen"_s, u"portable"_s, u"incl"_s, u"serial"_s,
        u"remux"_s, u"dvd"_s, u"hd"_s, u"fullhd"_s, u"imax"_s,
    };
    return markers.contains(lower);
}

// Keys are single lowercased words; several values are the keys of qualityItem's table.
const QHash<QString, QString> &singleWordSources()
{
    static const QHash<QString, QString> sources = {
        {u"cam"_s, u"CAM"_s},       {u"hdcam"_s, u"CAM"_s},     {u"camrip"_s, u"CAM"_s},
        {u"ts"_s, u"TS"_s},         {u"telesync"_s, u"TS"_s},   {u"hdts"_s, u"TS"_s},
        {u"pdvd"_s, u"TS"_s},       {u"tc"_s, u"TC"_s},         {u"telecine"_s, u"TC"_s},
        {u"hdtc"_s, u"TC"_s},       {u"r5"_s, u"R5"_s},         {u"dvdscr"_s, u"DVDScr"_s},
        {u"dvdscreener"_s, u"DVDScr"_s}, {u"dvdscreen"_s, u"DVDScr"_s}, {u"scr"_s, u"DVDScr"_s},
        {u"screener"_s, u"DVDScr"_s}, {u"dvdrip"_s, u"DVDRip"_s}, {u"dvdr"_s, u"DVDR"_s},
        {u"dvd5"_s, u"DVDR"_s},     {u"dvd9"_s, u"DVDR"_s},     {u"tvrip"_s, u"TVRip"_s},
        {u"pdtv"_s, u"TVRip"_s},    {u"dsr"_s, u"TVRip"_s},     {u"dsrip"_s, u"TVRip"_s},
        {u"satrip"_s, u"TVRip"_s},  {u"hdtv"_s, u"HDTV"_s},     {u"vhsrip"_s, u"VHSRip"_s},
        {u"ratdvd"_s, u"ratDVD"_s}, {u"bluray"_s, u"BluRay"_s}, {u"bdrip"_s, u"BDRip"_s},
        {u"brrip"_s, u"BRRip"_s},   {u"webdl"_s, u"WEB-DL"_s},  {u"webrip"_s, u"WEBRip"_s},
        {u"web"_s, u"WEB"_s},       {u"hdrip"_s, u"HDRip"_s},   {u"dvdrip"_s, u"DVDRip"_s},
    };
    return sources;
}

// Sources written as two words: "WEB-DL", "DVD-R", "Blu-Ray", "DVD-Rip".
const QHash<QString, QString> &twoWordSources()
{
    // tokenize cuts "WEB-DL" into "web" and "dl", so these keys are two lowercased words joined by
    // one space, which is how tagLength builds its lookup.
    static const QHash<QString, QString> sources = {
        {u"web dl"_s, u"WEB-DL"_s}, {u"web rip"_s, u"WEBRip"_s}, {u"dvd r"_s, u"DVDR"_s},
        {u"dvd rip"_s, u"DVDRip"_s}, {u"blu ray"_s, u"BluRay"_s}, {u"dvd scr"_s, u"DVDScr"_s},
        {u"tv rip"_s, u"TVRip"_s}, {u"hd tv"_s, u"HDTV"_s},
    };
    return sources;
}

const QHash<QString, QString> &videoCodecs()
{
    static const QHash<QString, QString> codecs = {
        {u"xvid"_s, u"XviD"_s}, {u"divx"_s, u"DivX"_s}, {u"x264"_s, u"x264"_s}, {u"h264"_s, u"H.264"_s},
        {u"avc"_s, u"H.264"_s}, {u"x265"_s, u"x265"_s}, {u"h265"_s, u"H.265"_s}, {u"hevc"_s, u"H.265"_s},
        {u"rmvb"_s, u"RMVB"_s}, {u"mpeg2"_s, u"MPEG-2"_s}, {u"vc1"_s, u"VC-1"_s},
    };
    return codecs;
}

const QHash<QString, QString> &audioCodecs()
{
    // Keys such as "dd5" and "aac2" exist because "DD5.1" is cut at the dot into "dd5" and "1";
    // channelsAfter then takes the "1".
    static const QHash<QString, QString> codecs = {
        {u"ac3"_s, u"AC3"_s},     {u"dd"_s, u"AC3"_s},       {u"dd5"_s, u"AC3"_s},   {u"dd2"_s, u"AC3"_s},
        {u"eac3"_s, u"E-AC3"_s},  {u"ddp"_s, u"E-AC3"_s},    {u"ddp5"_s, u"E-AC3"_s}, {u"ddp2"_s, u"E-AC3"_s},
        {u"aac"_s, u"AAC"_s},     {u"aac2"_s, u"AAC"_s},     {u"aac5"_s, u"AAC"_s},  {u"mp3"_s, u"MP3"_s},
        {u"dts"_s, u"DTS"_s},     {u"truehd"_s, u"TrueHD"_s}, {u"flac"_s, u"FLAC"_s}, {u"ogg"_s, u"Vorbis"_s},
        {u"vorbis"_s, u"Vorbis"_s}, {u"opus"_s, u"Opus"_s},   {u"lpcm"_s, u"PCM"_s},
    };
    return codecs;
}

const QHash<QString, QString> &platforms()
{
    static const QHash<QString, QString> names = {
        {u"ps1"_s, u"PS1"_s}, {u"psx"_s, u"PS1"_s},  {u"ps2"_s, u"PS2"_s},   {u"ps3"_s, u"PS3"_s},
        {u"psp"_s, u"PSP"_s}, {u"wii"_s, u"Wii"_s},  {u"xbox"_s, u"XBox"_s}, {u"xbox360"_s, u"XBox 360"_s},
        {u"pc"_s, u"PC"_s},   {u"nds"_s, u"NDS"_s},  {u"gba"_s, u"GBA"_s},
    };
    return names;
}

// Tags that are also words of titles ("Charlotte's Web", "Cam"): they end a
// title only where no year follows them.
bool isWeakTag(const QString &lower)
{
    static const QSet<QString> weak = {
        u"ts"_s, u"tc"_s, u"scr"_s, u"cam"_s, u"web"_s, u"dd"_s, u"pc"_s, u"hd"_s, u"dvd"_s, u"ws"_s,
        u"multi"_s, u"dual"_s, u"pal"_s, u"iso"_s, u"avc"_s, u"complete"_s, u"completa"_s, u"limited"_s,
        u"extended"_s, u"final"_s, u"leg"_s, u"ogg"_s, u"opus"_s, u"xbox"_s, u"wii"_s,
    };
    return weak.contains(lower);
}

bool isYear(const QString &text)
{
    // Exactly four characters whose number is between 1880 and 2039, so "1080" and "2160" are
    // never years.
    if (text.size() != 4)
        return false;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 1880 && value <= 2039;
}

bool isNumber(const QString &text)
{
    static const QRegularExpression digits(u"^\\d+$"_s);
    return digits.match(text).hasMatch();
}

// The name without its bracketed parts, and those parts in order.
struct Unbracketed {
    QString text;  // a stand-in word where each bracket stood
    QString plain; // the name with no brackets at all
    QStringList brackets;
    bool startsWithBracket = false;
};

Unbracketed takeBrackets(const QString &name)
{
    // Matches a bracket of any of the three kinds that has no bracket inside it, capturing its
    // content; the opening and closing kinds need not match.
    static const QRegularExpression bracket(u"[\\[(\\{]([^\\])}\\[({]*)[\\])}]"_s);
    Unbracketed result;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &match : bracket.globalMatch(name)) {
        if (match.capturedStart() == 0)
            result.startsWithBracket = true;
        // A bracket ends the title where it stands: a stand-in word takes its place.
        result.text += name.mid(last, match.capturedStart() - last) + u" \x01 "_s;
        // plain serves only the separator flags in parse, so spaces or dots inside brackets do not
        // change how the title is joined.
        result.plain += name.mid(last, match.capturedStart() - last);
        result.brackets.append(match.captured(1).trimmed());
        last = match.capturedEnd();
    }
    result.text += name.mid(last);
    result.plain += name.mid(last);
    return result;
}

QList<Token> tokenize(const QString &text)
{
    // A word is a run of anything but space, dot, underscore and dash; the text between two words,
    // such as " - " or ".", becomes the later word's separator.
    static const QRegularExpression word(u"[^ ._\\-]+"_s);
    QList<Token> tokens;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &match : word.globalMatch(text)) {
        const QString separator = text.mid(last, match.capturedStart() - last);
        tokens.append({match.captured(), match.captured().toLower(), separator});
        last = match.capturedEnd();
    }
    return tokens;
}

class Parser
{
public:
    explicit Parser(ReleaseName &name) : m_name(name) {}

    void parse(const QString &written)
    {
        const Unbracketed unbracketed = takeBrackets(written);
        const QString &plain = unbracketed.plain;
        // "Pink_Floyd-The_Wall" counts as underscored, since it has an underscore and no space.
        // Dashes separate words only when there is no space, no dot and no underscore style, as in
        // "The-Matrix-1999", which joins as "The Matrix". Only joinTitle reads these flags.
        m_underscoredWords = plain.contains(u'_') && !plain.trimmed().contains(u' ');
        m_dashSeparatesWords = !plain.trimmed().contains(u' ') && !plain.contains(u'.') && !m_underscoredWords;
        m_tokens = tokenize(unbracketed.text);
        // Words outside brackets are read first, so fields stored through setOnce keep the values
        // found there over those found in brackets.
        readTitleAndTags();
        for (qsizetype i = 0; i < unbracketed.brackets.size(); ++i)
            readBracket(unbracketed.brackets.at(i), i == 0 && unbracketed.startsWithBracket);
        // A bracket holding a year has already set the year outright; the year from the name
        // itself is only a fallback.
        if (m_name.year == 0)
            m_name.year = m_looseYear;
    }

private:
    // A year inside the name ends the title where tags follow it and no
    // other year does: "Watchmen.2009.Directors.Cut.UNRATED.DVDRip",
    // not "Blade.Runner.2049.2017.1080p".
    bool yearEndsTitle(qsizetype i) const
    {
        // A later year means this one does not end the title. Tags after it are probed with a
        // Parser on a scratch name, because tagLength stores what it finds and this look-ahead
        // must not write into the real name.
        if (!isYear(m_tokens.at(i).text) || yearAhead(i))
            return false;
        ReleaseName scratch;
        Parser probe(scratch);
        probe.m_tokens = m_tokens;
        for (qsizetype j = i + 1; j < m_tokens.size(); ++j) {
            if (probe.tagLength(j, true) > 0)
                return true;
        }
        return false;
    }

    bool yearAhead(qsizetype i) const
    {
        for (qsizetype j = i + 1; j < m_tokens.size(); ++j) {
            if (isYear(m_tokens.at(j).text))
                return true;
        }
        return false;
    }

    // Returns null past the end, which lets the look-ahead checks test the next word without their
    // own size check.
    const Token *at(qsizetype i) const { return i < m_tokens.size() ? &m_tokens.at(i) : nullptr; }

    bool joinedByDot(qsizetype i) const { return at(i) && m_tokens.at(i).separator == u"."_s; }

    void readTitleAndTags()
    {
        QList<qsizetype> title;
        qsizetype i = 0;
        for (; i < m_tokens.size(); ++i) {
            // A bracket before any title word is passed over, so "[Grupo] Filme.2010" starts its
            // title at "Filme"; a bracket after title words ends the title.
            if (m_tokens.at(i).text == u"\x01"_s && !title.isEmpty())
                break;
            if (m_tokens.at(i).text == u"\x01"_s)
                continue;
            // Each test that ends the title runs only once a title word exists, so the first word
            // always joins the title even when it looks like a tag.
            if (!title.isEmpty() && takeSeasonWord(i, title))
                break;
            if (!title.isEmpty() && yearEndsTitle(i))
                break;
            // A weak tag with a year somewhere after it stays in the title, and since the test
            // short-circuits, tagLength never runs for it and stores nothing:
            // "Charlotte's.Web.2006.DVDRip" keeps "Web".
            if (!title.isEmpty() && !(isWeakTag(m_tokens.at(i).lower) && yearAhead(i)) && tagLength(i, false) > 0)
                break;
            title.append(i);
        }
        // The last of the title's words is its year when it looks like one
        // and something stands before it: "2001 Uma Odisseia no Espaço 1968".
        if (title.size() > 1 && isYear(m_tokens.at(title.last()).text)) {
            m_looseYear = m_tokens.at(title.last()).text.toInt();
            title.removeLast();
        }
        m_name.title = joinTitle(title);
        // The second loop starts at the word that ended the title, so that word is read again here
        // as a tag, a season word or a year.
        for (; i < m_tokens.size(); ++i) {
            QList<qsizetype> titleTaken;
            // An empty list is passed because the title is already joined, so an ordinal before a
            // season word cannot leave it any more.
            if (m_tokens.at(i).text == u"\x01"_s || takeSeasonWord(i, titleTaken))
                continue;
            if (const qsizetype length = tagLength(i, true); length > 0) {
                // Skips the extra words a tag consumed, such as the "264" of "H.264".
                i += length - 1;
            } else if (isYear(m_tokens.at(i).text) && m_looseYear == 0) {
                m_looseYear = m_tokens.at(i).text.toInt();
            } else if (i == m_tokens.size() - 1 && m_tokens.at(i).separator == u"-"_s) {
                m_name.group = m_tokens.at(i).text;
            }
        }
    }

    // Words join with a space; a dash stays inside a word ("Spider-Man")
    // unless it separates fields: spaced ("Artista - Álbum"), between
    // underscored words ("Pink_Floyd-The_Wall") or in a name of dashes only.
    QString joinTitle(const QList<qsizetype> &title) const
    {
        QString text;
        for (const qsizetype index : title) {
            const Token &token = m_tokens.at(index);
            if (!text.isEmpty()) {
                const bool dash = token.separator.contains(u'-');
                if (dash && (token.separator.contains(u' ') || m_underscoredWords))
                    text += u" - "_s;
                else if (dash && !m_dashSeparatesWords)
                    text += u'-';
                else
                    text += u' ';
            }
            text += token.text;
        }
        return text;
    }

    // "Temporada 2", "2ª Temporada", "Season 2", "Episódio 5": a season or
    // episode in words. A number before "Temporada" leaves the title.
    bool takeSeasonWord(qsizetype i, QList<qsizetype> &title)
    {
        // One or two digits followed by an ordinal mark, as in "2ª", "2º", "2a" or "2°".
        static const QRegularExpression ordinal(u"^(\\d{1,2})[ªºa°]$"_s);
        const QString &lower = m_tokens.at(i).lower;
        const bool seasonWord = lower == u"temporada"_s || lower == u"season"_s;
        const bool episodeWord = lower == u"episodio"_s || lower == u"episódio"_s || lower == u"episode"_s
            || lower == u"ep"_s;
        if (!seasonWord && !episodeWord)
            return false;
        // The number after the word may have up to three digits. It is read here but not consumed;
        // readBracket counts the pair as two words.
        if (const Token *next = at(i + 1); next && isNumber(next->text) && next->text.size() <= 3) {
            (seasonWord ? m_name.season : m_name.episode) = next->text.toInt();
            return true;
        }
        // In "2ª Temporada" the ordinal is the title's last word, so it leaves the title and gives
        // season 2.
        if (seasonWord && !title.isEmpty()) {
            const QRegularExpressionMatch match = ordinal.match(m_tokens.at(title.last()).text);
            if (match.hasMatch()) {
                m_name.season = match.captured(1).toInt();
                title.removeLast();
                return true;
            }
        }
        return false;
    }

    // How many words the tag at `i` takes (0: none), its value taken into the name.
    qsizetype tagLength(qsizetype i, bool afterTitle)
    {
        const Token &token = m_tokens.at(i);
        const QString &lower = token.lower;
        // Order matters: season and episode patterns come first, and the two-word checks come
        // before single words, so "WEB-DL" is read as one source rather than as "web" alone.
        if (const qsizetype length = seasonEpisode(i); length > 0)
            return length;
        if (const Token *next = at(i + 1)) {
            const auto two = twoWordSources().constFind(lower + u' ' + next->lower);
            if (two != twoWordSources().cend()) {
                setOnce(m_name.source, *two);
                return 2;
            }
            // A codec written "H.264" or "x-265" arrives as two words, such as "h" and "264".
            if ((lower == u"h"_s || lower == u"x"_s) && (next->text == u"264"_s || next->text == u"265"_s)) {
                setOnce(m_name.videoCodec, next->text == u"264"_s ? u"H.264"_s : u"H.265"_s);
                return 2;
            }
            if (lower == u"dts"_s && (next->lower == u"hd"_s || next->lower == u"ma"_s)) {
                setOnce(m_name.audioCodec, u"DTS-HD"_s);
                return 2;
            }
        }
        if (const auto source = singleWordSources().constFind(lower); source != singleWordSources().cend()) {
            setOnce(m_name.source, *source);
            return 1;
        }
        if (const auto codec = videoCodecs().constFind(lower); codec != videoCodecs().cend()) {
            setOnce(m_name.videoCodec, *codec);
            return 1;
        }
        if (const auto codec = audioCodecs().constFind(lower); codec != audioCodecs().cend()) {
            setOnce(m_name.audioCodec, *codec);
            // Channels after the codec, such as "5.1", are consumed without being stored.
            return 1 + channelsAfter(i);
        }
        if (const qsizetype length = resolution(lower); length > 0)
            return length;
        if (const qsizetype length = partOrDiscs(i); length > 0)
            return length;
        if (const auto platform = platforms().constFind(lower); platform != platforms().cend()) {
            setOnce(m_name.platform, *platform);
            return 1;
        }
        if (lower == u"x64"_s || lower == u"x86"_s || lower == u"64bit"_s || lower == u"32bit"_s
            || lower == u"x32"_s) {
            setOnce(m_name.architecture, lower == u"x64"_s || lower == u"64bit"_s ? u"x64"_s : u"x86"_s);
            return 1;
        }
        if (const qsizetype length = version(i); length > 0)
            return length;
        // PT-BR counts as a tag only after the title; it takes two words and stores nothing.
        if (afterTitle && lower == u"pt"_s && at(i + 1) && at(i + 1)->lower == u"br"_s)
            return 2;
        return isPlainMarker(lower) ? 1 : 0;
    }

    // "5.1", "2.0" after an audio codec ("DD5.1", "AAC2.0", "AC3 5.1").
    qsizetype channelsAfter(qsizetype i) const
    {
        const QString &codec = m_tokens.at(i).lower;
        // First case: the codec ends in a digit and the next word is one digit after a dot, as
        // "dd5" and "1" from "DD5.1", which adds one word. Second case: a one-digit word, then
        // another one-digit word after a dot, as "5" and "1" in "AC3 5.1", which adds two words.
        if (codec.back().isDigit() && joinedByDot(i + 1) && isNumber(m_tokens.at(i + 1).text)
            && m_tokens.at(i + 1).text.size() == 1)
            return 1;
        const Token *whole = at(i + 1);
        if (whole && isNumber(whole->text) && whole->text.size() == 1 && joinedByDot(i + 2)
            && m_tokens.at(i + 2).text.size() == 1 && isNumber(m_tokens.at(i + 2).text))
            return 2;
        return 0;
    }

    qsizetype seasonEpisode(qsizetype i)
    {
        // A multi-episode name such as "s01e02e03" keeps only the first episode.
        static const QRegularExpression both(u"^s(\\d{1,2})e(\\d{1,3})(e\\d{1,3})*$"_s);
        static const QRegularExpression seasonOnly(u"^s(\\d{1,2})$"_s);
        static const QRegularExpression episodeOnly(u"^e(\\d{1,3})$"_s);
        // The episode needs two or three digits, so "1x02" matches and "1x2" does not.
        static const QRegularExpression crossed(u"^(\\d{1,2})x(\\d{2,3})$"_s);
        const QString &lower = m_tokens.at(i).lower;
        if (const QRegularExpressionMatch match = both.match(lower); match.hasMatch()) {
            m_name.season = match.captured(1).toInt();
            m_name.episode = match.captured(2).toInt();
            return 1;
        }
        if (const QRegularExpressionMatch match = crossed.match(lower); match.hasMatch()) {
            m_name.season = match.captured(1).toInt();
            m_name.episode = match.captured(2).toInt();
            return 1;
        }
        // A bare "S02" is a season; an "E05" right after it adds the episode, and both words are
        // consumed.
        if (const QRegularExpressionMatch match = seasonOnly.match(lower); match.hasMatch()) {
            m_name.season = match.captured(1).toInt();
            if (const Token *next = at(i + 1)) {
                if (const QRegularExpressionMatch episode = episodeOnly.match(next->lower); episode.hasMatch()) {
                    m_name.episode = episode.captured(1).toInt();
                    return 2;
                }
            }
            return 1;
        }
        return 0;
    }

    qsizetype resolution(const QString &lower)
    {
        static const QRegularExpression lines(u"^(480|576|720|1080|2160)([pi])$"_s);
        if (const QRegularExpressionMatch match = lines.match(lower); match.hasMatch()) {
            // The resolution is stored lowercase as written, as in "1080p" or "576i".
            setOnce(m_name.resolution, lower);
            return 1;
        }
        if (lower == u"4k"_s || lower == u"uhd"_s) {
            setOnce(m_name.resolution, u"2160p"_s);
            return 1;
        }
        return 0;
    }

    // "CD1", "DVD2", "Parte 2", "Part 2", "Disc 1" (this file's part) and "2CD",
    // "3DVD" (the release's discs).
    qsizetype partOrDiscs(qsizetype i)
    {
        // The part patterns give this file's place ("CD2" gives part 2); the disc patterns give
        // the release's count ("2CD" gives discs 2).
        static const QRegularExpression part(u"^(cd|dvd|disc|disco|disk)(\\d{1,2})$"_s);
        static const QRegularExpression discs(u"^(\\d{1,2})(cd|cds|dvd|dvds|discs)$"_s);
        const QString &lower = m_tokens.at(i).lower;
        if (const QRegularExpressionMatch match = part.match(lower); match.hasMatch()) {
            m_name.part = match.captured(2).toInt();
            return 1;
        }
        if (const QRegularExpressionMatch match = discs.match(lower); match.hasMatch()) {
            m_name.discs = match.captured(1).toInt();
            return 1;
        }
        const bool partWord = lower == u"parte"_s || lower == u"part"_s || lower == u"cd"_s || lower == u"disc"_s
            || lower == u"disco"_s;
        if (const Token *next = at(i + 1); partWord && next && isNumber(next->text) && next->text.size() <= 2) {
            m_name.part = next->text.toInt();
            return 2;
        }
        return 0;
    }

    // "v2.5.1", "v10", or "2.5.1" where dots do not separate the name's words.
    qsizetype version(qsizetype i)
    {
        static const QRegularExpression marked(u"^v(\\d+)$"_s);
        const QString &text = m_tokens.at(i).lower;
        const QRegularExpressionMatch match = marked.match(text);
        // The name counts as dotted when its second word's separator is a dot; in such a name only
        // a "v"-marked number is read as a version.
        const bool dotsSeparateWords = m_tokens.size() > 1 && m_tokens.at(1).separator == u"."_s;
        if (!match.hasMatch() && (dotsSeparateWords || !isNumber(text)))
            return 0;
        QString value = match.hasMatch() ? match.captured(1) : text;
        qsizetype length = 1;
        // Collects the numbers that follow after single dots: "v2.5.1" is cut into "v2", "5" and
        // "1", and gives version "2.5.1" over three words.
        while (joinedByDot(i + length) && isNumber(m_tokens.at(i + length).text)) {
            value += u'.' + m_tokens.at(i + length).text;
            ++length;
        }
        // An unmarked number needs at least one dotted part, so a lone "2" or a year is never a
        // version.
        if (!match.hasMatch() && length < 2)
            return 0;
        setOnce(m_name.version, value);
        return length;
    }

    // A bracket holds a year, tags, or (first in the name) the group.
    void readBracket(const QString &content, bool first)
    {
        // A bracket holding only a year sets the year outright, so a later bracket of that kind
        // replaces an earlier one.
        if (isYear(content)) {
            m_name.year = content.toInt();
            return;
        }
        // The nested Parser shares m_name, so tags in brackets go into the same result; its
        // separator flags keep their defaults.
        Parser inside(m_name);
        inside.m_tokens = tokenize(content);
        bool anyTag = false;
        for (qsizetype i = 0; i < inside.m_tokens.size(); ++i) {
            QList<qsizetype> none;
            // A season word counts as two words, the word and its number; a word that is not a tag
            // still advances by one.
            const qsizetype length = inside.takeSeasonWord(i, none) ? 2 : inside.tagLength(i, true);
            anyTag = anyTag || length > 0;
            i += std::max<qsizetype>(length, 1) - 1;
        }
        // Only a first bracket that opens the name, holds no tag and comes when no group has been
        // found becomes the group: "[GRUPO] Filme.2010" gives "GRUPO".
        if (!anyTag && first && m_name.group.isEmpty())
            m_name.group = content;
    }

    // The first value wins: in "Filme.x264.h264" the video codec stays "x264".
    static void setOnce(QString &field, const QString &value)
    {
        if (field.isEmpty())
            field = value;
    }

    ReleaseName &m_name;
    QList<Token> m_tokens;
    bool m_underscoredWords = false;
    bool m_dashSeparatesWords = false;
    // Holds the year read outside brackets, either from the end of the title or as the first year
    // after it; it stays 0 when there is none.
    int m_looseYear = 0;
};

} // namespace

ReleaseName parseReleaseName(const QString &name)
{
    ReleaseName result;
    result.written = name;
    Parser(result).parse(name);
    return result;
}

} // namespace release
