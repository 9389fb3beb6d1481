#pragma once

#include <QByteArray>
#include <QString>

// What must hold for any bytes at all given as a form file. Shared by the
// fuzzers and the corpus replay test; each returns an empty string when all
// holds, otherwise what broke.

// The reader either takes the bytes or names the problem in one short line
// with no control characters; what it takes it takes the same way twice.
QString checkFormFileProperties(const QByteArray &bytes);

// The whole compose path, as `rozevuz compose FORM -o POST` runs it, in
// `workFolder` (which must exist and be writable; config.ini there is used
// when present): the exit status is 0, 1 or 2, never a write failure; a
// refusal is one short line with no control characters; a written post ends
// every line with CR LF, and the same form gives the same bytes again.
QString checkComposeProperties(const QByteArray &bytes, const QString &workFolder);
