#pragma once

#include <QStringList>

class QTextStream;

// `rozevuz compose FORM.json [-o OUT]`: builds a post without a window.
// Exit status 0 when written, 1 when a required field fails (standard error
// names the control a window would highlight), 2 for a bad form file or bad
// arguments, 3 when the post cannot be written. `args` are the words after "compose".
int runComposeCommand(const QStringList &args, QTextStream &err);
