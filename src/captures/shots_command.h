#pragma once

#include <QStringList>

class QTextStream;

// `rozevuz shots VIDEO [-n N] -o FOLDER`: the screenshots window's choice
// without a window. Writes the N (default 4) chosen pictures as PNG into
// FOLDER and prints their paths, one a line. Exit status 0 written; 2 bad
// arguments or a video that cannot be read; 3 the frames module is missing
// or a write failed. `args` are the words after "shots".
int runShotsCommand(const QStringList &args, QTextStream &out, QTextStream &err);
