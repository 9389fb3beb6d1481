// An EPUB's package document and a comic archive's pages through libarchive,
// in a module of its own so that the program links libarchive only when a
// release with such a file is read. Only the listing is read, and of the
// contents only the package document and the cover, each within a bound:
// an archive whose pictures unpack to gigabytes costs its listing alone.
#include <archive.h>
#include <archive_entry.h>

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

#include "core/release/document_facts.h"

using namespace Qt::StringLiterals;

namespace {

// Largest package document read, 1 MiB; a bigger .opf is skipped and the facts stay empty.
constexpr qint64 packageLimit = 1024 * 1024;
// Largest cover read, 10 MiB; a bigger one leaves cover and coverMime empty.
constexpr qint64 coverLimit = 10 * 1024 * 1024;
// Headers listed before the walk stops, bounding the cost of archives with very many entries.
constexpr int entryLimit = 20000;

// Lets unique_ptr free the libarchive handle on every return path, including a failed open.
struct ArchiveCloser {
    void operator()(archive *a) const { archive_read_free(a); }
};
using Archive = std::unique_ptr<archive, ArchiveCloser>;

Archive openArchive(const QString &path, QString *error)
{
    Archive a(archive_read_new());
    archive_read_support_filter_all(a.get());
    archive_read_support_format_zip(a.get());
    archive_read_support_format_rar(a.get());
    archive_read_support_format_rar5(a.get());
    archive_read_support_format_7zip(a.get());
    archive_read_support_format_tar(a.get());
    // Reads in 64 KiB blocks; encodeName gives the path in the file system's encoding. The error
    // text is copied before returning null frees the handle.
    if (archive_read_open_filename(a.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK) {
        *error = QString::fromUtf8(archive_error_string(a.get()));
        return nullptr;
    }
    return a;
}

QString entryName(archive_entry *entry)
{
    const char *utf8 = archive_entry_pathname_utf8(entry);
    // The UTF-8 name when libarchive can give one, else the raw name decoded in the local
    // encoding.
    return utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
}

// At most `limit` bytes of the current entry; empty when it is bigger.
QByteArray readEntry(archive *a, qint64 limit)
{
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        // Zero means the entry ended and a negative value an error, which yields empty just like
        // an entry over the limit.
        const la_ssize_t read = archive_read_data(a, buffer, sizeof buffer);
        if (read <= 0)
            return read < 0 ? QByteArray() : bytes;
        // Checked before appending, so no more than limit bytes are ever held: with limit 1 MiB,
        // an entry of 1 MiB plus one byte returns empty.
        if (bytes.size() + read > limit)
            return {};
        bytes.append(buffer, read);
    }
}

bool isPicture(const QString &name)
{
    // Matched case-insensitively, so PAGE01.JPG counts as a picture.
    static const QStringList extensions = {u".jpg"_s, u".jpeg"_s, u".png"_s, u".gif"_s, u".webp"_s, u".bmp"_s};
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const QString &e) { return name.endsWith(e, Qt::CaseInsensitive); });
}

QString mimeOf(const QString &name)
{
    // Decided by extension alone; .jpg, .jpeg, .bmp and any other name give image/jpeg.
    const QString lower = name.toLower();
    if (lower.endsWith(u".png"_s))
        return u"image/png"_s;
    if (lower.endsWith(u".gif"_s))
        return u"image/gif"_s;
    if (lower.endsWith(u".webp"_s))
        return u"image/webp"_s;
    return u"image/jpeg"_s;
}

// What the package document (content.opf) says, and the cover's place in
// the archive.
QString readPackage(const QByteArray &xml, const QString &folder, DocumentFacts &facts)
{
    QXmlStreamReader reader(xml);
    QString coverId;
    QString coverHref;
    QHash<QString, QString> hrefs;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QStringView name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        // Manifest items are kept by id, each href prefixed with the package's folder so it
        // matches an entry name in the archive.
        if (name == u"item") {
            const QString href = folder + attributes.value(u"href"_s).toString();
            hrefs.insert(attributes.value(u"id"_s).toString(), href);
            // An item marked cover-image takes precedence over a meta named cover, which only
            // names an item's id.
            if (attributes.value(u"properties"_s).contains(u"cover-image"))
                coverHref = href;
        } else if (name == u"meta" && attributes.value(u"name"_s) == u"cover") {
            coverId = attributes.value(u"content"_s).toString();
        } else if (name == u"title" && facts.title.isEmpty()) {
            facts.title = reader.readElementText().trimmed();
        } else if (name == u"creator" && facts.author.isEmpty()) {
            facts.author = reader.readElementText().trimmed();
        } else if (name == u"publisher") {
            facts.publisher = reader.readElementText().trimmed();
        } else if (name == u"date" && facts.date.isEmpty()) {
            facts.date = reader.readElementText().trimmed();
        } else if (name == u"language") {
            facts.language = reader.readElementText().trimmed();
        } else if (name == u"description") {
            facts.description = reader.readElementText().trimmed();
        } else if (name == u"identifier") {
            facts.identifiers += u"ISBN "_s + reader.readElementText().trimmed().remove(u"urn:isbn:"_s) + u'\n';
        }
    }
    // Without a cover-image item the meta's id is looked up; an unknown or absent id gives an
    // empty name.
    return coverHref.isEmpty() ? hrefs.value(coverId) : coverHref;
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool rozevuz_read_archive(const QString &path, DocumentFacts *facts,
                                                                              QString *error)
{
    *facts = DocumentFacts();
    Archive a = openArchive(path, error);
    if (!a)
        return false;
    QStringList pictures;
    QString coverName;
    archive_entry *entry = nullptr;
    int entries = 0;
    int status = ARCHIVE_OK;
    // The next header is read before the count rises, so the walk ends at the first header past
    // entryLimit with status still ARCHIVE_OK.
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK && ++entries <= entryLimit) {
        const QString name = entryName(entry);
        // Directories, links and other non-regular entries are passed over.
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        // The header's size is checked before any bytes are read; section keeps the folder with
        // its trailing slash, so OEBPS/content.opf gives OEBPS/, the prefix readPackage puts on
        // hrefs.
        if (name.endsWith(u".opf"_s, Qt::CaseInsensitive) && archive_entry_size(entry) <= packageLimit)
            coverName = readPackage(readEntry(a.get(), packageLimit), name.section(u'/', 0, -2, QString::SectionIncludeTrailingSep), *facts);
        else if (isPicture(name))
            pictures.append(name);
    }
    // Only a fatal status fails the read; the end of the listing or a warning keeps what was
    // gathered.
    if (status == ARCHIVE_FATAL) {
        *error = QString::fromUtf8(archive_error_string(a.get()));
        return false;
    }
    // A comic's pages are its pictures; its cover the first of them.
    std::sort(pictures.begin(), pictures.end(), [](const QString &x, const QString &y) {
        // Case-insensitive order by name, so page02.jpg sorts before Page10.JPG.
        return QString::compare(x, y, Qt::CaseInsensitive) < 0;
    });
    // A comic only when no package gave a cover or a title; an EPUB with a title but no cover
    // keeps pages at zero.
    if (coverName.isEmpty() && facts->title.isEmpty() && !pictures.isEmpty()) {
        facts->pages = int(pictures.size());
        coverName = pictures.first();
    }
    if (coverName.isEmpty())
        return true;
    // A second pass for the cover alone.
    Archive again = openArchive(path, error);
    // libarchive reads forward only, so the cover's bytes need a fresh handle; if reopening fails
    // the cover stays empty and the call still returns true.
    while (again && archive_read_next_header(again.get(), &entry) == ARCHIVE_OK) {
        if (entryName(entry) == coverName) {
            if (archive_entry_size(entry) <= coverLimit) {
                facts->cover = readEntry(again.get(), coverLimit);
                // coverMime is set only when bytes were read, so an unreadable or oversized cover
                // leaves both empty.
                facts->coverMime = facts->cover.isEmpty() ? QString() : mimeOf(coverName);
            }
            break;
        }
    }
    return true;
}
