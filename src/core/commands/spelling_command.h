#pragma once

#include <QStringList>

class QTextStream;

// `rozevuz check --spelling FILE`: the words of a post's text that the
// Brazilian Portuguese dictionary (with the member's personal list) does not
// know, outside tags and addresses. FILE is read as tempcod.txt is written
// (Windows-1252, "-" for standard input). Prints one line per unknown word,
// "FILE:LINE:COLUMN: palavra (sugestões: a, b, c)", and returns 1 when there
// is any, 0 when there is none; 2 for bad arguments or an unreadable file, 3
// when the spelling module or the dictionary is missing. `args` are the words
// after "check".
int runSpellingCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err);
