#include "core/spelling/spell_words.h"

#include "core/bbcode/bbcode.h"

namespace spelling {

namespace {

// A tag of the forum's vocabulary that starts at `at` ("[b]", "[/url]",
// "[url=…]"): its length, brackets included, or 0 when the bracket opens
// plain text ("[Legendado]" is a word like any other).
qsizetype tagLength(QStringView line, qsizetype at, const bbcode::TagSyntax **tag, bool *closing)
{
    const qsizetype end = line.indexOf(u']', at);
    if (end < 0)
        return 0;
    QStringView inside = line.sliced(at + 1, end - at - 1);
    *closing = inside.startsWith(u'/');
    if (*closing)
        inside = inside.sliced(1);
    const qsizetype equals = inside.indexOf(u'=');
    *tag = bbcode::findTag(equals < 0 ? inside : inside.first(equals));
    return *tag ? end - at + 1 : 0;
}

// Where the content of a literal tag ("[img]", "[code]") ends on this line:
// at its closing tag, or at the line's end when it goes on below.
qsizetype literalContentEnd(QStringView line, qsizetype from, QStringView name)
{
    for (qsizetype at = line.indexOf(u"[/", from); at >= 0; at = line.indexOf(u"[/", at + 2)) {
        if (line.sliced(at + 2).startsWith(name, Qt::CaseInsensitive))
            return at;
    }
    return line.size();
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// An address, a file or domain name, an e-mail address: the whole token
// (up to a blank or a tag) is not prose.
bool isAddressLike(QStringView token)
{
    if (token.contains(u"://") || token.startsWith(u"www.", Qt::CaseInsensitive) || token.contains(u'@')
        || token.contains(u'/') || token.contains(u'\\'))
        return true;
    // A dot between two word characters: "filme.mkv", "site.com.br".
    for (qsizetype i = 1; i + 1 < token.size(); ++i) {
        if (token[i] == u'.' && isWordChar(token[i - 1]) && isWordChar(token[i + 1]))
            return true;
    }
    return false;
}

bool isJoiner(QChar c)
{
    return c == u'-' || c == u'\'' || c == u'\u2019';
}

bool hasDigit(QStringView word)
{
    for (QChar c : word) {
        if (c.isDigit())
            return true;
    }
    return false;
}

// "DVD", "HD", "TV": a sigla, not a word of the dictionary. A lone capital
// ("A", "E") is a word and is checked.
bool isAllCapitals(QStringView word)
{
    int letters = 0;
    for (QChar c : word) {
        if (c.isLower())
            return false;
        if (c.isLetter())
            ++letters;
    }
    return letters > 1;
}

// The words of a token that is neither tag nor address.
void addWords(QStringView line, qsizetype from, qsizetype to, QList<WordSpan> &words)
{
    qsizetype i = from;
    while (i < to) {
        if (!isWordChar(line[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < to && (isWordChar(line[i]) || (isJoiner(line[i]) && i + 1 < to && isWordChar(line[i + 1])
                                                  && isWordChar(line[i - 1]))))
            ++i;
        const QStringView word = line.sliced(start, i - start);
        if (!hasDigit(word) && !isAllCapitals(word))
            words.append({start, i - start});
    }
}

// The end of the token that starts at `at`: a blank or a tag's bracket ends it.
qsizetype tokenEnd(QStringView line, qsizetype at)
{
    qsizetype i = at;
    while (i < line.size() && !line[i].isSpace() && line[i] != u'[')
        ++i;
    return i;
}

} // namespace

QList<WordSpan> checkableWords(QStringView line)
{
    QList<WordSpan> words;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        if (line[i] == u'[') {
            const bbcode::TagSyntax *tag = nullptr;
            bool closing = false;
            if (const qsizetype length = tagLength(line, i, &tag, &closing)) {
                i += length;
                if (tag->literal && !closing)
                    i = literalContentEnd(line, i, tag->name);
                continue;
            }
        }
        // A token: up to a blank or a tag; "[" that opens no tag is text.
        const qsizetype end = qMax(tokenEnd(line, i), i + 1);
        if (!isAddressLike(line.sliced(i, end - i)))
            addWords(line, i, end, words);
        i = end;
    }
    return words;
}

} // namespace spelling
