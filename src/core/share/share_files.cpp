/*
 * Fills a job from the path the member chose, through the same release walker the other readers
 * use. It records each file's modification time in nanoseconds so a change during hashing can be
 * seen, and sums the sizes for the progress and the piece size.
 */
#include "core/share/share_files.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include <sys/stat.h>

#include "core/release/release_files.h"
#include "core/text/printable_text.h"

using namespace Qt::StringLiterals;


qint64 modifiedNanoseconds(const QString &path)
{
#ifdef Q_OS_WIN // no nanoseconds in the C library's stat there
    const QFileInfo info(path);
    // Milliseconds scaled to nanoseconds, so the last six digits are always zero here; 0 when the
    // file is gone.
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() * 1000000 : 0;
#else
    struct stat status;
    // A failed stat gives 0 rather than an error.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
#endif
}

qint64 totalSize(const ShareJob &job)
{
    qint64 total = 0;
    for (const ShareFile &file : job.files)
        total += file.size;
    return total;
}

QString shareFilesFrom(const QString &path, ShareJob *job)
{
    const release::ReleaseListing listing = release::walkRelease(path);
    // Cleared before any check, so a refused path leaves no files from an earlier one in the job.
    job->files.clear();
    if (!listing.error.isEmpty())
        return listing.error;
    if (listing.truncated)
        return u"arquivos demais em "_s + printableExcerpt(path) + u": o compartilhamento precisa de todos"_s;
    job->singleFile = !listing.isFolder;
    job->name = QFileInfo(listing.root).fileName();
    for (const release::ReleaseFile &file : listing.files)
        job->files.append({file.path, file.relativePath, file.size, modifiedNanoseconds(file.path)});
    // An empty folder passes the walk but leaves nothing to hash, so it is refused here.
    if (job->files.isEmpty())
        return u"nenhum arquivo a compartilhar em "_s + printableExcerpt(path);
    return {};
}
