#pragma once

#include <QStringList>

class QTextStream;

// `rozevuz lookup SHEET QUERY [--season N] [--episode N] [-o FORM.json]`:
// the window's search without a window. Writes a form file (the compose
// command's format) holding the fetched fields, to standard output when -o
// is missing or "-". Exit status 0 filled from one match; 1 no match, or
// several equally good ones (listed on `err`, one a line, with the id that a
// second call can name); 2 bad arguments; 3 no key, a refused key or a
// network failure. `args` are the words after "lookup". Runs an event loop:
// needs a QCoreApplication.
int runLookupCommand(const QStringList &args, QTextStream &out, QTextStream &err);
