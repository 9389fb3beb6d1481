#pragma once

#include <QString>
#include <QStringView>

// Text that came from outside (a key of a form file, a file name) made safe
// for a one-line message on a terminal: control and format characters
// (line breaks, NUL, the escape that starts a terminal colour code, the marks
// that reverse the direction of text) and stray surrogates are written as
// escapes ("\n", "\x1b", "\u202e"), a backslash as "\\", and the result is cut
// to about `limit` characters, ending in "…" when cut.
QString printableExcerpt(QStringView text, qsizetype limit = 80);
