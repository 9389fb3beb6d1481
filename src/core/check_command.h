#pragma once

#include <QStringList>

class QTextStream;

// `rozevuz check FILE`: the tag check and the length of a post without a
// window. FILE is read as tempcod.txt is written (Windows-1252, "-" for
// standard input). Prints one line per finding ("FILE:LINE:COLUMN: message")
// and then the length against the forum's limit. Exit status 0 when the post
// has no findings and fits the limit, 1 when it has findings or is over the
// limit, 2 for bad arguments or a file that cannot be read. `args` are the
// words after "check".
int runCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err);

// Reads the post at `path` as the check command does (Windows-1252, "-" for
// standard input, LF line ends); on failure `error` names the file and why.
bool readCheckedPost(const QString &path, QString &text, QString &error);
