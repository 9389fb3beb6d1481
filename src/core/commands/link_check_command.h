#pragma once

#include <QStringList>

class QTextStream;

// `rozevuz check --links FILE`: checks every address of a saved post (or
// tempcod.txt) without a window. Prints one line per bad address on `out`
// ("FILE:LINE: status (detail): address") and returns 1 when there is any,
// 0 when every address answers; 2 for bad arguments or an unreadable file,
// 3 when the link-check module cannot be loaded. `args` are the words after
// "check". Runs an event loop: needs a QCoreApplication.
int runLinkCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err);
