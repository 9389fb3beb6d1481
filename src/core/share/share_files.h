#pragma once

#include <QString>

#include "core/share/share_job.h"

// The job's files from what the member chose: a file, or a folder walked as
// every reading of a release walks it (core/release/release_files.h: in name
// order, no hidden files, no samples, no link out of the folder, bounded).
// A walk cut short by its limits is refused: a torrent of part of a release
// would be wrong. Sets the job's name and files; returns an empty string, or
// why the path cannot be shared.
QString shareFilesFrom(const QString &path, ShareJob *job);

// A file's modification time in nanoseconds, as the module compares it.
qint64 modifiedNanoseconds(const QString &path);

// The release's total size.
qint64 totalSize(const ShareJob &job);
