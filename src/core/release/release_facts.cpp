/*
 * Gathers what a release's own files say before any reader module runs. readRelease lists the
 * path, parses the release name, then decodes the first NFO. It notes whether subtitle files are
 * present and finally hands the shared ReleaseFacts to each reader in turn. decodeNfo turns NFO
 * bytes into text, and findIds pulls IMDb, TMDB, MusicBrainz and ISBN ids from any text, keeping
 * ids already found. Because findIds keeps existing ids, whoever calls it first for a given id
 * wins. The NFO is read before the readers, so its ids take precedence.
 */
#include "core/release/release_facts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace release {

namespace {

// Bytes past this limit (1 MiB) are never read, so a longer NFO is cut off there.
constexpr qint64 nfoLimit = 1024 * 1024;

// Code page 437's upper half, 0x80 to 0xFF.
constexpr char16_t cp437Upper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Only the first .nfo in the listing's order is read; any others are ignored. When the file cannot
// be opened, a note is added and nfoFile stays empty.
void readNfo(ReleaseFacts &facts)
{
    const QList<ReleaseFile> nfos = filesWithExtension(facts.listing, {u"nfo"_s});
    if (nfos.isEmpty())
        return;
    QFile file(nfos.first().path);
    if (!file.open(QIODevice::ReadOnly)) {
        facts.notes.append(nfos.first().relativePath + u" não pôde ser lido: "_s + file.errorString() + u'.');
        return;
    }
    facts.nfoFile = nfos.first().relativePath;
    // file.read returns at most nfoLimit bytes, and an empty file gives empty text.
    facts.nfoText = decodeNfo(file.read(nfoLimit));
    findIds(facts.nfoText, facts.ids);
}

} // namespace

QString releaseNameOf(const ReleaseListing &listing)
{
    const QFileInfo root(listing.root);
    // A folder keeps its whole name. A file loses only its last extension, so "Album.2011.flac"
    // gives "Album.2011".
    return listing.isFolder ? root.fileName() : root.completeBaseName();
}

QString decodeNfo(const QByteArray &bytes)
{
    QString text;
    // Only a file that begins with the UTF-8 byte order mark is taken as UTF-8, and the mark
    // itself is dropped. Every other file is read as code page 437 with one character per byte:
    // bytes below 0x80 stay as they are, and the rest are looked up in the table at value - 0x80.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.sliced(3));
    } else {
        text.reserve(bytes.size());
        for (const char byte : bytes) {
            const auto value = static_cast<unsigned char>(byte);
            text.append(value < 0x80 ? QChar(char16_t(value)) : QChar(cp437Upper[value - 0x80]));
        }
    }
    // CRLF is replaced before any lone CR. The other order would turn each CRLF into two line
    // ends.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    // Control characters other than line ends and tabs would reach a memo.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
    return text;
}

// Any length other than 10 or 13 is rejected, as is any non-digit except a final X in a
// 10-character ISBN.
bool isIsbn(const QString &digits)
{
    if (digits.size() == 10) {
        int sum = 0;
        for (int i = 0; i < 10; ++i) {
            const QChar c = digits.at(i);
            int value = 0;
            if (c.isDigit())
                value = c.digitValue();
            else if (i == 9 && (c == u'X' || c == u'x'))
                value = 10;
            else
                return false;
            // Weights run from 10 down to 1. For "0306406152" the sum is 0+27+0+42+24+0+24+3+10+2
            // = 132, and 132 % 11 is 0, so it passes.
            sum += value * (10 - i);
        }
        return sum % 11 == 0;
    }
    if (digits.size() == 13) {
        int sum = 0;
        for (int i = 0; i < 13; ++i) {
            if (!digits.at(i).isDigit())
                return false;
            // Weights alternate 1, 3 from the first digit. For "9788535914849" the sum is 150, and
            // 150 % 10 is 0, so it passes.
            sum += digits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
        }
        return sum % 10 == 0;
    }
    return false;
}

void findIds(const QString &text, ReleaseIds &ids)
{
    // The IMDb id must be "tt" followed by 7 or 8 digits standing alone as a word. A longer run of
    // digits has no word boundary after the 8th, so it does not match.
    static const QRegularExpression imdb(u"\\b(tt\\d{7,8})\\b"_s);
    static const QRegularExpression tmdb(u"themoviedb\\.org/(?:movie|tv)/(\\d+)"_s);
    static const QRegularExpression musicbrainz(
        u"musicbrainz\\.org/release/([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})"_s);
    // An ISBN as books print it: "ISBN 978-85-359-1484-9", "ISBN-10: 0-306-40615-2".
    static const QRegularExpression isbn(u"ISBN(?:-1[03])?:?\\s*((?:[0-9][- ]?){9}[0-9Xx](?:[- ]?[0-9]){0,3})"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    // For IMDb, TMDB and MusicBrainz, only the first match in the text is considered, and only
    // when the id is still empty.
    if (const auto m = imdb.match(text); ids.imdb.isEmpty() && m.hasMatch())
        ids.imdb = m.captured(1);
    if (const auto m = tmdb.match(text); ids.tmdb.isEmpty() && m.hasMatch())
        ids.tmdb = m.captured(1);
    if (const auto m = musicbrainz.match(text); ids.musicbrainz.isEmpty() && m.hasMatch())
        ids.musicbrainz = m.captured(1);
    // Every ISBN-looking match is tried in turn, and the first one that passes isIsbn is kept. The
    // capture may take 10 to 13 characters, so captures of 11 or 12 digits are rejected by isIsbn
    // and the search moves on.
    for (const QRegularExpressionMatch &m : isbn.globalMatch(text)) {
        QString digits = m.captured(1);
        digits.remove(u'-').remove(u' ');
        if (ids.isbn.isEmpty() && isIsbn(digits))
            ids.isbn = digits.toUpper();
    }
}

QList<ReleaseFile> filesWithExtension(const ReleaseListing &listing, const QStringList &extensions)
{
    QList<ReleaseFile> found;
    for (const ReleaseFile &file : listing.files) {
        const QString suffix = QFileInfo(file.relativePath).suffix();
        // QFileInfo's suffix is the text after the last dot, so "a.tar.gz" matches "gz" only. The
        // listing's order is kept.
        if (extensions.contains(suffix, Qt::CaseInsensitive))
            found.append(file);
    }
    return found;
}

ReleaseFacts readRelease(const QString &path, const QList<ReleaseReader *> &readers, const WalkLimits &limits)
{
    ReleaseFacts facts;
    facts.listing = walkRelease(path, limits);
    // When listing fails, the facts hold only the listing with its error. No name, NFO or reader
    // results are added.
    if (!facts.listing.error.isEmpty())
        return facts;
    facts.name = parseReleaseName(releaseNameOf(facts.listing));
    // The NFO comes before the readers, so its ids are set first and the readers' own findIds
    // calls cannot replace them.
    readNfo(facts);
    facts.subtitleFiles = !filesWithExtension(facts.listing, {u"srt"_s, u"ass"_s, u"ssa"_s, u"sub"_s, u"idx"_s}).isEmpty();
    for (ReleaseReader *reader : readers) {
        // Cancellation is checked before each reader, so a reader already running finishes and all
        // later ones are skipped.
        if (limits.cancelled && limits.cancelled())
            break;
        reader->read(facts);
    }
    return facts;
}

} // namespace release
