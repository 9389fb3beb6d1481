#pragma once

#include <QByteArray>
#include <QString>

#include "core/files/atomic_file.h"

// Where the command line's output goes: standard output, a stream named on
// the command line, or a file written by the atomic writer.


// Writes all of `bytes` to standard output. Returns an empty string on
// success, otherwise the reason (also when standard output was closed when
// the program started: see reserveStandardStreams).
QString writeToStandardOutput(const QByteArray &bytes);
QString writeToStandardOutput(const ByteWriter &write);

// The command line's output: a character device (/dev/null), a FIFO or pipe
// (a reader waiting, "-o >(wc -c)") or the program's own standard output
// ("/dev/stdout") is written as a stream, with no temporary file and no
// rename, so it stays what it is; a regular file or a new name is written
// atomically; any other special file is refused with the reason.
QString writeFileOrStream(const QString &path, const QByteArray &bytes);
QString writeFileOrStream(const QString &path, const ByteWriter &write);

// Called first thing in main: a standard stream that is closed gets
// /dev/null in its place, so that no file the program opens later takes its
// number (the post would go into whatever that is); writing to a standard
// output that was closed is then refused.
void reserveStandardStreams();
