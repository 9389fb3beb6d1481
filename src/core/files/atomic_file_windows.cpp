// The atomic writer on Windows (atomic_file.cpp is the POSIX side; CMake
// builds one of the two). The same promises with Windows' own means: the
// bytes go to a temporary file in the target's folder, are flushed, and the
// file then takes the target's place with ReplaceFileW (the old file's
// attributes and permissions carry over) or, for a new name, MoveFileExW
// with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH. Wide-character
// APIs only: a name with accents is never narrowed.
#include "core/files/atomic_file.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

#include "core/files/file_errors.h"
#include "core/files/windows_file.h"
#include "core/files/windows_user.h"

namespace {

using namespace Qt::StringLiterals;

// A temporary file of an interrupted write is left alone this long, in case
// another instance of the program is still writing it.
constexpr qint64 strayTemporaryAgeSeconds = 60;
constexpr int maxLinkHops = 40;
constexpr int temporaryNameLength = 6;

QString randomTemporaryName(const QString &target)
{
    static constexpr char16_t letters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = target + u'.';
    for (int i = 0; i < temporaryNameLength; ++i)
        name += QChar(letters[QRandomGenerator::global()->bounded(int(std::size(letters)) - 1)]);
    return name;
}

bool isTemporaryNameOf(const QString &fileName, const QString &targetName)
{
    if (fileName.size() != targetName.size() + 1 + temporaryNameLength
        || !fileName.startsWith(targetName, Qt::CaseInsensitive) || fileName.at(targetName.size()) != u'.')
        return false;
    for (qsizetype i = targetName.size() + 1; i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

// Temporary files of `target`'s name pattern, left by a write that was killed
// before its rename: only the user's own plain files, and only old ones.
void removeStrayTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QString targetName = info.fileName();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDirIterator it(info.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString candidate = it.next();
        if (!isTemporaryNameOf(it.fileName(), targetName))
            continue;
        const DWORD attributes = attributesOf(candidate);
        if (isFolder(attributes) || isReparsePoint(attributes) || !ownedByCurrentUser(candidate)
            || it.fileInfo().lastModified().toUTC().secsTo(now) < strayTemporaryAgeSeconds)
            continue;
        ::DeleteFileW(widePath(nativePath(candidate)));
    }
}

// A new temporary file beside the target, made only if nothing is there.
// Sets `name`; returns the descriptor, or -1 with the reason in `error`.
int createTemporary(const QString &target, QString &name, int &error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = randomTemporaryName(target);
        const HANDLE file = ::CreateFileW(widePath(nativePath(name)), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return descriptorOver(file, _O_WRONLY);
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            error = lastErrno();
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

// The temporary file takes the target's place: ReplaceFileW keeps what the
// old file had (attributes, permissions); a new name is moved into place,
// through to the disk before the call returns.
int putInPlace(const QString &temporary, const QString &target, bool exists)
{
    const QString from = nativePath(temporary);
    const QString to = nativePath(target);
    if (exists && ::ReplaceFileW(widePath(to), widePath(from), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                 nullptr))
        return 0;
    if (::MoveFileExW(widePath(from), widePath(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return lastErrno();
}

Done writeThroughTemporary(const QString &target, const ByteWriter &write, bool exists)
{
    QString name;
    int failed = 0;
    Descriptor fd(createTemporary(target, name, failed));
    if (!fd.isOpen())
        return failure(fileFailure(u"criar"_s, target, reasonOfError(failed)));
    failed = write(fd.get());
    if (!failed && !::FlushFileBuffers(handleOf(fd.get())))
        failed = lastErrno();
    fd.reset(); // a file open here cannot take the target's place
    if (!failed)
        failed = putInPlace(name, target, exists);
    if (failed) {
        ::DeleteFileW(widePath(nativePath(name)));
        return failure(fileFailure(u"gravar"_s, target, reasonOfError(failed)));
    }
    return {};
}

Done replaceAtomically(const QString &path, const ByteWriter &write)
{
    const Result<QString> found = writeTarget(path);
    if (!found)
        return failure(found.error());
    const QString &target = *found;
    const DWORD attributes = attributesOf(target);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (isFolder(attributes))
        return failure(fileFailure(u"gravar"_s, path, u"é uma pasta, não um arquivo"_s));
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return failure(fileFailure(u"gravar"_s, target, reasonOfError(EACCES)));
    removeStrayTemporaries(target);
    return writeThroughTemporary(target, write, exists);
}

} // namespace
// Goes on after a short write: the call that fails after one tells the real
// reason (a disk that fills part-way through).
int writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const unsigned piece = unsigned(std::min<qsizetype>(left, 1 << 30));
        const int written = ::_write(fd, data, piece);
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        data += written;
        left -= written;
    }
    return 0;
}

// Windows writes back on its own; the flush before the replacement waits for it.
void startWriteback(int, qint64, qint64)
{
}


// A reparse point (a symbolic link, a junction) is followed only when the
// current user made it: another user's may have been planted in a shared
// folder to make this program overwrite a file of the user's.
Result<QString> writeTarget(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        if (!isReparsePoint(attributesOf(current)))
            return current;
        if (!ownedByCurrentUser(current))
            return failure(fileFailure(u"gravar"_s, path, u"é um link simbólico de outro usuário"_s));
        const QString next = QFileInfo(current).symLinkTarget();
        if (next.isEmpty())
            return failure(fileFailure(u"gravar"_s, path, u"é um ponto de nova análise que não leva a um arquivo"_s));
        current = QFileInfo(next).absoluteFilePath();
    }
    return failure(fileFailure(u"gravar"_s, path, reasonOfError(ELOOP)));
}

// A folder the pictures go into: a reparse point on the way to it is
// followed only when the member made it, as for a file.
Result<QString> folderTarget(const QString &path)
{
    const auto refused = [&path](const QString &reason) {
        return failure(withFullStop(u"Não foi possível gravar na pasta \""_s
                                    + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + u"\": "_s
                                    + reason));
    };
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        if (!isReparsePoint(attributesOf(current)))
            return current;
        if (!ownedByCurrentUser(current))
            return refused(u"é um link simbólico de outro usuário"_s);
        const QString next = QFileInfo(current).symLinkTarget();
        if (next.isEmpty())
            return refused(u"é um ponto de nova análise que não leva a uma pasta"_s);
        current = QFileInfo(next).absoluteFilePath();
    }
    return refused(reasonOfError(ELOOP));
}

Done writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess)
{
    return replaceAtomically(path, [&bytes](int fd) { return writeAll(fd, bytes); });
}

// A member's folders under %LOCALAPPDATA% and %APPDATA% are theirs alone by
// the folders' own permissions, which a private file inherits.
Done writeFileAtomically(const QString &path, const ByteWriter &write, FileAccess)
{
    return replaceAtomically(path, write);
}

Done makePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return failure(withFullStop(u"Não foi possível criar a pasta "_s + QDir::toNativeSeparators(path)));
    return {};
}

bool isOwnRegularFile(const QString &path)
{
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !isFolder(attributes) && !isReparsePoint(attributes)
        && ownedByCurrentUser(path);
}
