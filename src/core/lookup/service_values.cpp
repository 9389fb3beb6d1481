/*
 * Scrubs text arriving from lookup services before it fills the post. Control characters are
 * stripped from every value and candidate field, and address-like values must parse as http or
 * https URLs with a host. A trailer must be exactly one YouTube tag. Rejected values are cleared,
 * and a note quoting at most 80 of their characters is added to the fetched result. firstForumTag
 * scans for a bracketed name that bbcode::findTag recognises.
 */
#include "core/lookup/service_values.h"

#include <QRegularExpression>
#include <QSet>

#include "core/bbcode/bbcode.h"

namespace lookup {

using namespace Qt::StringLiterals;

namespace {

bool isControl(char16_t c)
{
    // C0 controls below 0x20, DEL, and the C1 range 0x80 to 0x9F; tab and line feed fall in this
    // range and are let through by the caller.
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0);
}

// The values that are addresses, by name, whatever the source.
bool isAddressValue(const QString &name)
{
    static const QSet<QString> names{u"poster"_s, u"cover"_s, u"header"_s, u"site"_s};
    // Any name beginning with "screenshot" counts, so screenshot1, screenshot2 and the rest need
    // no listing.
    return names.contains(name) || name.startsWith(u"screenshot"_s);
}

QString captionOf(const QString &name)
{
    if (name == u"trailer")
        return u"trailer"_s;
    return u"endereço ("_s + name + u')';
}

} // namespace

bool isTrailer(QStringView text)
{
    // Anchored at both ends, so the whole value must be the tag around a key of 1 to 64 letters,
    // digits, underscores or hyphens; trailing text makes it fail.
    static const QRegularExpression trailer(u"^\\[youtube\\][A-Za-z0-9_-]{1,64}\\[/youtube\\]$"_s);
    return trailer.match(text.toString()).hasMatch();
}

QString withoutControlCharacters(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // CR is a control and is dropped, so a CR LF pair leaves just its LF.
        if (!isControl(c.unicode()) || c == u'\t' || c == u'\n')
            out += c;
    }
    return out;
}

QString firstForumTag(QStringView text)
{
    // Each '[' is tried in turn; it is skipped when the name runs into the end of the text or
    // another '[', or when findTag does not know the name. Example: in "a [b [url=x]", the first
    // '[' stops at the second one, which yields "[url=x]" when findTag knows url.
    for (qsizetype open = text.indexOf(u'['); open >= 0; open = text.indexOf(u'[', open + 1)) {
        qsizetype at = open + 1;
        if (at < text.size() && text[at] == u'/')
            ++at;
        qsizetype end = at;
        while (end < text.size() && text[end] != u']' && text[end] != u'=' && text[end] != u'[')
            ++end;
        if (end >= text.size() || text[end] == u'[' || !bbcode::findTag(text.sliced(at, end - at)))
            continue;
        const qsizetype close = text.indexOf(u']', end);
        // Only a name that stopped at '=' can lack a closing bracket; then the rest of the text
        // from the '[' is returned.
        return (close < 0 ? text.sliced(open) : text.sliced(open, close + 1 - open)).toString();
    }
    return {};
}

bool isWebAddress(QStringView text)
{
    for (const QChar c : text) {
        // Blanks, brackets and controls are refused before parsing, so such a value never reaches
        // QUrl at all.
        if (c.isSpace() || isControl(c.unicode()) || c == u'[' || c == u']')
            return false;
    }
    const QUrl url(text.toString(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

void checkFetched(Fetched &fetched)
{
    for (Value &value : fetched.values) {
        value.text = withoutControlCharacters(value.text);
        if (value.text.isEmpty())
            continue;
        const bool address = isAddressValue(value.name);
        const bool trailer = value.name == u"trailer";
        // Empty values were skipped above, so only text that was present and malformed is cleared
        // and noted.
        if ((address && !isWebAddress(value.text)) || (trailer && !isTrailer(value.text))) {
            fetched.notes.append(u"O "_s + captionOf(value.name) + u" que o serviço mandou não serve e ficou de fora: "_s
                                 + value.text.left(80));
            value.text.clear();
        }
    }
}

void checkCandidates(QList<Candidate> &candidates)
{
    for (Candidate &candidate : candidates) {
        candidate.title = withoutControlCharacters(candidate.title);
        candidate.originalTitle = withoutControlCharacters(candidate.originalTitle);
        candidate.year = withoutControlCharacters(candidate.year);
        // The thumbnail is encoded back to a string for the check and silently cleared, without a
        // note.
        if (!candidate.thumbnail.isEmpty() && !isWebAddress(candidate.thumbnail.toString(QUrl::FullyEncoded)))
            candidate.thumbnail.clear();
    }
}

} // namespace lookup
