#pragma once

#include <QByteArray>
#include <QString>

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
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

// The file that a write to `path` lands in. A symbolic link is followed only
// when the current user owns it: in a folder that others can write (a shared
// folder, /tmp) another user's link may have been planted to make this program
// overwrite a file of the user's. On success returns an empty string and sets
// `target` to the absolute path to write; otherwise returns the error box's
// message, naming `path` and the reason.
QString writeTarget(const QString &path, QString &target);

// Writes all of `bytes` to standard output. Returns an empty string on
// success, otherwise the system's reason.
QString writeToStandardOutput(const QByteArray &bytes);

// Reads a whole file; on failure `error` gets a message like the one above.
QByteArray readWholeFile(const QString &path, QString *error);

// The error box's rule: a message always ends with a full stop.
QString withFullStop(const QString &message);
