#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file atomically: either the new bytes are there in full or the
// previous file is untouched. Returns an empty string on success, otherwise a
// message naming the file's full path and the system's reason, ending with a
// full stop. A read-only file is refused rather than replaced.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

// Reads a whole file; on failure `error` gets a message like the one above.
QByteArray readWholeFile(const QString &path, QString *error);

// The error box's rule: a message always ends with a full stop.
QString withFullStop(const QString &message);
