#include "core/share/share_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

#include "core/text/printable_text.h"

using namespace Qt::StringLiterals;

namespace {

// How far and how many the walk goes: far beyond any release.
constexpr int deepest = 16;
constexpr qsizetype mostFiles = 20000;

bool isLeftOut(const QFileInfo &entry)
{
    return entry.fileName().startsWith(u'.') || (entry.isDir() && entry.fileName().compare(u"sample"_s, Qt::CaseInsensitive) == 0);
}

// Whether a link's target is inside the folder being shared.
bool staysInside(const QFileInfo &entry, const QString &root)
{
    const QString target = entry.canonicalFilePath();
    return !target.isEmpty() && (target == root || target.startsWith(root + u'/'));
}

QString walk(const QString &folder, const QString &prefix, const QString &root, int depth, ShareJob *job)
{
    if (depth > deepest)
        return u"pastas demais uma dentro da outra em "_s + printableExcerpt(folder);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (isLeftOut(entry) || (entry.isSymLink() && !staysInside(entry, root)))
            continue;
        const QString name = prefix + entry.fileName();
        if (entry.isDir()) {
            if (const QString problem = walk(entry.filePath(), name + u'/', root, depth + 1, job); !problem.isEmpty())
                return problem;
        } else if (entry.isFile()) {
            if (job->files.size() >= mostFiles)
                return u"arquivos demais em "_s + printableExcerpt(root);
            job->files.append({entry.filePath(), name, entry.size(), modifiedNanoseconds(entry.filePath())});
        }
    }
    return {};
}

} // namespace

qint64 modifiedNanoseconds(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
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
    const QFileInfo info(path);
    job->files.clear();
    job->name = info.fileName();
    if (info.isFile()) {
        if (!info.isReadable())
            return u"não é possível ler "_s + printableExcerpt(path);
        job->singleFile = true;
        job->files.append({info.absoluteFilePath(), info.fileName(), info.size(), modifiedNanoseconds(path)});
        return {};
    }
    if (!info.isDir())
        return u"não é arquivo nem pasta: "_s + printableExcerpt(path);
    job->singleFile = false;
    job->name = QDir(info.absoluteFilePath()).dirName();
    const QString root = info.canonicalFilePath();
    if (const QString problem = walk(root, {}, root, 0, job); !problem.isEmpty())
        return problem;
    std::sort(job->files.begin(), job->files.end(),
              [](const ShareFile &a, const ShareFile &b) { return a.name.toUtf8() < b.name.toUtf8(); });
    if (job->files.isEmpty())
        return u"nenhum arquivo a compartilhar em "_s + printableExcerpt(path);
    return {};
}
