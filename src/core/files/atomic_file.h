#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// The one atomic writer: every file the program writes goes through it.

// Writes a whole file atomically: either the new bytes are there in full or the
// previous file is untouched. Returns an empty string on success, otherwise a
// message naming the file's full path and the system's reason, ending with a
// full stop. A read-only file is refused rather than replaced.
//
// A symbolic link at `path` is followed only when the current user owns it
// (see writeTarget). The bytes go to a temporary file beside the target, which
// is synced and renamed over it; the folder is synced after the rename, so the
// new name survives a power loss. Temporary files of the target's own name
// pattern that an earlier write left behind (killed at the wrong moment),
// owned by the user and older than a minute, are removed first.
// A private file (a member's draft) is written with mode 0600 whatever the
// umask and whatever mode the previous file had.
enum class FileAccess { AsUmask, Private };
QString writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess access = FileAccess::AsUmask);

// Writes a file's bytes, in as many pieces as it likes, to the descriptor it
// is given; returns 0, or the errno value of the write that failed. A file
// too big to hold whole in memory is written this way, as it is made.
using ByteWriter = std::function<int(int fd)>;
// As above, the bytes coming from `write`, which is called once. The
// temporary file always has a name while it is written.
QString writeFileAtomically(const QString &path, const ByteWriter &write, FileAccess access = FileAccess::AsUmask);

// Writes all of `bytes` to `fd`; 0, or the errno value of the write that failed.
int writeAll(int fd, QByteArrayView bytes);
// Asks the system to start putting on the disk the `length` bytes written at
// `offset` of a file being made, without waiting: the sync before the file
// replaces the old one then has little left to wait for. Anything that is no
// file on a disk (a pipe, a terminal) is left alone.
void startWriteback(int fd, qint64 offset, qint64 length);

// Makes the folder (and its parents) and gives it mode 0700 when it is the
// user's own. Returns an empty string, or the error box's message.
QString makePrivateFolder(const QString &path);

// Whether `path` is a regular file (not a link) that the user owns: a folder
// that others can write may hold files another user placed there.
bool isOwnRegularFile(const QString &path);

// The file that a write to `path` lands in. A symbolic link is followed only
// when the current user owns it: in a folder that others can write (a shared
// folder, /tmp) another user's link may have been planted to make this program
// overwrite a file of the user's. On success returns an empty string and sets
// `target` to the absolute path to write; otherwise returns the error box's
// message, naming `path` and the reason.
QString writeTarget(const QString &path, QString &target);

// The folder that files written into `path` land in, by the same rule: the
// folder's own name follows only the user's link, and a folder on the way to
// it only a link of the user's or the system's (root's), so a link another
// user planted in a shared folder cannot send the files elsewhere. Empty on
// success with `target` set; otherwise the message, naming the link.
QString folderTarget(const QString &path, QString &target);
