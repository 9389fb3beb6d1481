#pragma once

#include <QString>

#include "core/share/share_job.h"

// The job's files from what the member chose: a file, or a folder and the
// files under it, in name order (byte order of their UTF-8 paths, as other
// torrent makers list them), without hidden files, "Sample" folders, links
// that lead out of the folder, and no deeper than the walker goes. Sets the
// job's name and files; returns an empty string, or why the path cannot be
// shared.
QString shareFilesFrom(const QString &path, ShareJob *job);

// A file's modification time in nanoseconds, as the module compares it.
qint64 modifiedNanoseconds(const QString &path);

// The release's total size.
qint64 totalSize(const ShareJob &job);
