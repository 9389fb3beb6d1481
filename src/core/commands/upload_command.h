#pragma once

#include <QStringList>

class QTextStream;

// `rozevuz upload FILE...`: uploads each picture through the ordered hosts
// and prints one checked address a line, in the files' order. Exit status:
// 0 every file uploaded; 1 some failed (named on `err`); 2 bad arguments (no
// file, a file that cannot be read); 3 the network module is missing.
int runUploadCommand(const QStringList &args, QTextStream &out, QTextStream &err);
