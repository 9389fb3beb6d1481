#pragma once

#include <QString>
#include <QStringList>

#include "core/share/share_job.h"

// Loads the sharing module and runs the job on this thread. False with the
// loader's reasons in `moduleError` when the module cannot be loaded;
// otherwise true, whatever the job's own outcome (see `result`).
bool runShareJob(const ShareJob &job, ShareProgress *progress, ShareResult *result, QString *moduleError);

// Why the job failed, in one line that names the file.
QString shareFailureMessage(const ShareResult &result);

// One ed2k link per file of the job, in its order.
QStringList ed2kLinks(const ShareJob &job, const ShareResult &result);

// "Nome.torrent": the release's name, with anything a file name cannot
// hold on the member's systems made a "_".
QString torrentFileName(const ShareJob &job);

// "1,2 GB", "350 MB/s", "2 min 5 s": the progress's words.
QString sizeText(qint64 bytes);
QString timeLeftText(qint64 seconds);
