#pragma once

#include <QList>
#include <QStringView>

// The words of a member's text that a spell check looks at, found in one
// line: runs of letters, with the hyphens and apostrophes between letters
// ("guarda-chuva", "dá-lo", "d'água"). Left out: BBCode tags ("[b]",
// "[url=…]") and the content of the tags that hold an address or code
// ("[img]…[/img]", "[youtube]…[/youtube]"), addresses ("http://…", "www.…"),
// file and domain names ("filme.mkv"), e-mail addresses, anything with a
// digit ("1080p", "x264"), and words in capitals ("DVD", "HD").
namespace spelling {

struct WordSpan
{
    qsizetype start = 0;  // in the line, in UTF-16 units
    qsizetype length = 0;
};

QList<WordSpan> checkableWords(QStringView line);

} // namespace spelling
