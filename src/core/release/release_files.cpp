/*
 * Lists the files of a chosen file or folder by name and size. walkRelease resolves the path to
 * its canonical form and puts a message in the listing's error for a missing, unreadable or
 * unusual path. It lists a single file as it is; a folder goes to a Walker, and the result is then
 * sorted with releaseNameLess. The Walker recurses depth first into the caller's listing and
 * counts every entry against the limits; its truncated or cancelled flag stops every level of the
 * recursion. A set of canonical paths keeps a file that is reached twice, by name and by link,
 * listed once.
 */
#include "core/release/release_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace release {

namespace {

constexpr int progressEvery = 256;

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

// Compares one path segment: digits by value, the rest case folded.
int compareSegment(QStringView a, QStringView b)
{
    // A run of digits in both segments is compared as a number, anything else one case-folded
    // character at a time: "CD2" against "cd10" matches C and D, then "2" is shorter than "10",
    // which gives -1.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            // Leading zeros do not count: "01" and "1" are the same number.
            QStringView numberA = a.sliced(i, endA - i);
            QStringView numberB = b.sliced(j, endB - j);
            while (numberA.size() > 1 && numberA.front() == u'0')
                numberA = numberA.sliced(1);
            while (numberB.size() > 1 && numberB.front() == u'0')
                numberB = numberB.sliced(1);
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size() ? -1 : 1;
            if (const int order = numberA.compare(numberB); order != 0)
                return order;
            i = endA;
            j = endB;
            continue;
        }
        const QChar foldedA = a[i].toCaseFolded();
        const QChar foldedB = b[j].toCaseFolded();
        if (foldedA != foldedB)
            return foldedA < foldedB ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Reached only when nothing above told the segments apart, as with "01" and "1" or "Cd" and
    // "CD"; this returns 0 only for identical text, so the sort still gets one fixed order.
    return a.compare(b); // same but for case or zeros: a fixed order all the same
}

// The path must be longer than the root and continue with a slash, so a root of "/data/rel" takes
// "/data/rel/a" but neither "/data/release" nor the root itself.
bool isInside(const QString &canonicalPath, const QString &root)
{
    if (root.endsWith(u'/')) // the chosen folder is "/" itself
        return canonicalPath.size() > root.size() && canonicalPath.startsWith(root);
    return canonicalPath.size() > root.size() && canonicalPath.startsWith(root)
        && canonicalPath.at(root.size()) == u'/';
}

class Walker
{
public:
    Walker(const QString &root, const WalkLimits &limits, ReleaseListing &listing)
        : m_root(root), m_limits(limits), m_listing(listing)
    {
    }

    // Called with depth 1 for the chosen folder; a subfolder is entered only while depth is below
    // maxDepth, so a maxDepth of 4 reads the chosen folder and three levels below it.
    void walk(const QString &folder, const QString &relative, int depth)
    {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            // Checked while another entry waits, so at most maxEntries entries are read and
            // truncated is set only when more remained; a flag set deeper in the recursion also
            // ends each outer loop.
            if (stopped())
                return;
            it.next();
            ++m_entriesRead;
            if (m_limits.progress && m_entriesRead % progressEvery == 0)
                m_limits.progress(m_entriesRead);
            const QFileInfo info = it.fileInfo();
            const QString name = info.fileName();
            // Skipped entries were still counted above; a sample folder is left out along with
            // everything it holds.
            if (name.startsWith(u'.') || isSampleName(name))
                continue;
            const QString relativePath = relative.isEmpty() ? name : relative + u'/' + name;
            // The link test comes first because isDir and isFile follow links; otherwise a link to
            // a folder would be walked.
            if (info.isSymLink()) {
                takeLinkedFile(info, relativePath);
            } else if (info.isDir()) {
                if (depth < m_limits.maxDepth)
                    walk(info.filePath(), relativePath, depth + 1);
            } else if (info.isFile()) {
                take(info, info.filePath(), relativePath);
            }
        }
    }

private:
    bool stopped()
    {
        if (m_listing.cancelled || m_listing.truncated)
            return true;
        if (m_limits.cancelled && m_limits.cancelled()) {
            m_listing.cancelled = true;
            return true;
        }
        if (m_entriesRead >= m_limits.maxEntries) {
            m_listing.truncated = true;
            return true;
        }
        return false;
    }

    // A link counts only as a regular file inside the chosen folder.
    void takeLinkedFile(const QFileInfo &link, const QString &relativePath)
    {
        // An empty canonical path means the link leads nowhere; otherwise the checks apply where
        // the chain of links finally lands.
        const QString target = link.canonicalFilePath();
        const QFileInfo targetInfo(target);
        if (target.isEmpty() || !isInside(target, m_root) || !targetInfo.isFile() || targetInfo.isSymLink()) {
            ++m_listing.skippedLinks;
            return;
        }
        take(targetInfo, link.absoluteFilePath(), relativePath);
    }

    void take(const QFileInfo &info, const QString &path, const QString &relativePath)
    {
        // A file reached both by its name and through a link is listed once.
        const QString canonical = info.canonicalFilePath();
        // The first path to reach a file wins, so whether it is listed under its own name or under
        // a link's name follows the iteration order.
        if (m_seen.contains(canonical))
            return;
        m_seen.insert(canonical);
        m_listing.files.append({QDir::cleanPath(path), relativePath, info.size()});
        m_listing.totalSize += info.size();
    }

    const QString m_root;
    const WalkLimits &m_limits;
    ReleaseListing &m_listing;
    QSet<QString> m_seen;
    int m_entriesRead = 0;
};

} // namespace

// Each case-insensitive hit of "sample" counts only if it is bounded by the ends of the name or by
// a character that is neither a letter nor a digit: "filme-sample.mkv" passes, and "Samples" fails
// on the "s" after it.
bool isSampleName(const QString &name)
{
    static const QString word = QStringLiteral("sample");
    for (qsizetype at = name.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = name.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + word.size();
        const bool startsWord = at == 0 || !isWordCharacter(name.at(at - 1));
        const bool endsWord = end == name.size() || !isWordCharacter(name.at(end));
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// Segments are compared in turn, so "1-20" comes before "2-01" on its first number; when all
// shared segments tie, the path with fewer segments comes first.
bool releaseNameLess(const QString &a, const QString &b)
{
    const QList<QStringView> segmentsA = QStringView(a).split(u'/');
    const QList<QStringView> segmentsB = QStringView(b).split(u'/');
    const qsizetype common = std::min(segmentsA.size(), segmentsB.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (const int order = compareSegment(segmentsA[i], segmentsB[i]); order != 0)
            return order < 0;
    }
    return segmentsA.size() < segmentsB.size();
}

ReleaseListing walkRelease(const QString &path, const WalkLimits &limits)
{
    ReleaseListing listing;
    const QFileInfo chosen(path);
    listing.root = chosen.canonicalFilePath();
    if (listing.root.isEmpty()) {
        listing.error = QStringLiteral("%1 não existe.").arg(QDir::toNativeSeparators(chosen.absoluteFilePath()));
        return listing;
    }
    const QFileInfo root(listing.root);
    if (!root.isReadable()) {
        listing.error = QStringLiteral("%1 não pode ser lido.").arg(QDir::toNativeSeparators(listing.root));
        return listing;
    }
    if (root.isFile()) {
        listing.files.append({listing.root, root.fileName(), root.size()});
        listing.totalSize = root.size();
        return listing;
    }
    if (!root.isDir()) {
        listing.error = QStringLiteral("%1 não é um arquivo nem uma pasta.").arg(QDir::toNativeSeparators(listing.root));
        return listing;
    }
    listing.isFolder = true;
    Walker(listing.root, limits, listing).walk(listing.root, QString(), 1);
    // Directory iteration has no set order, so the listing is sorted once after the walk, by
    // relative path.
    std::sort(listing.files.begin(), listing.files.end(), [](const ReleaseFile &a, const ReleaseFile &b) {
        return releaseNameLess(a.relativePath, b.relativePath);
    });
    return listing;
}

} // namespace release
