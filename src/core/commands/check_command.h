#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// What both halves of `rozevuz check` (the tags and length, the addresses)
// take from the words after "check": the file, "-" for standard input, and
// whether "--links" asks for the addresses or "--spelling" for the unknown
// words.
struct CheckArguments
{
    QString path;
    bool links = false;
    bool spelling = false; // "--spelling": the unknown words
};

// Any other option is refused by name, so that options can be added one at a
// time. On failure says why, with the usage line, in `error`.
bool parseCheckArguments(const QStringList &args, CheckArguments &parsed, QString &error);

// The post to check, read as tempcod.txt is written (Windows-1252), its line
// breaks as LF. On failure says why in `error`.
bool readPostToCheck(const QString &path, QString &text, QString &error);

// `rozevuz check FILE`: the tag check and the length of a post without a
// window. FILE is read as tempcod.txt is written (Windows-1252, "-" for
// standard input). Prints one line per finding ("FILE:LINE:COLUMN: message")
// and then the length against the forum's limit. Exit status 0 when the post
// has no findings and fits the limit, 1 when it has findings or is over the
// limit, 2 for bad arguments or a file that cannot be read. `args` are the
// words after "check".
int runCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err);
