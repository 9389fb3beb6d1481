/*
 * Turns a description's HTML into plain memo lines in three passes. withoutTags drops tags,
 * comments and script or style content, and marks line and paragraph ends. decodeEntities then
 * replaces entities, and plainText trims the lines and keeps one empty line per paragraph end.
 * Entities are decoded only after the tags are gone, so an escaped "&lt;b&gt;" comes out as the
 * text "<b>" and is not stripped as a tag.
 */
#include "core/lookup/html_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace lookup::html {

using namespace Qt::StringLiterals;

namespace {

const QHash<QString, QString> &namedEntities()
{
    static const QHash<QString, QString> entities{
        {u"amp"_s, u"&"_s},      {u"lt"_s, u"<"_s},       {u"gt"_s, u">"_s},       {u"quot"_s, u"\""_s},
        {u"apos"_s, u"'"_s},     {u"nbsp"_s, u" "_s},     {u"reg"_s, u"®"_s},      {u"copy"_s, u"©"_s},
        {u"trade"_s, u"™"_s},    {u"ndash"_s, u"–"_s},    {u"mdash"_s, u"—"_s},    {u"hellip"_s, u"…"_s},
        {u"lsquo"_s, u"‘"_s},    {u"rsquo"_s, u"’"_s},    {u"ldquo"_s, u"“"_s},    {u"rdquo"_s, u"”"_s},
        {u"laquo"_s, u"«"_s},    {u"raquo"_s, u"»"_s},    {u"bull"_s, u"•"_s},     {u"middot"_s, u"·"_s},
        {u"deg"_s, u"°"_s},      {u"ordf"_s, u"ª"_s},     {u"ordm"_s, u"º"_s},     {u"times"_s, u"×"_s},
        {u"aacute"_s, u"á"_s},   {u"Aacute"_s, u"Á"_s},   {u"agrave"_s, u"à"_s},   {u"Agrave"_s, u"À"_s},
        {u"acirc"_s, u"â"_s},    {u"Acirc"_s, u"Â"_s},    {u"atilde"_s, u"ã"_s},   {u"Atilde"_s, u"Ã"_s},
        {u"auml"_s, u"ä"_s},     {u"ccedil"_s, u"ç"_s},   {u"Ccedil"_s, u"Ç"_s},   {u"eacute"_s, u"é"_s},
        {u"Eacute"_s, u"É"_s},   {u"ecirc"_s, u"ê"_s},    {u"Ecirc"_s, u"Ê"_s},    {u"egrave"_s, u"è"_s},
        {u"iacute"_s, u"í"_s},   {u"Iacute"_s, u"Í"_s},   {u"oacute"_s, u"ó"_s},   {u"Oacute"_s, u"Ó"_s},
        {u"ocirc"_s, u"ô"_s},    {u"Ocirc"_s, u"Ô"_s},    {u"otilde"_s, u"õ"_s},   {u"Otilde"_s, u"Õ"_s},
        {u"ouml"_s, u"ö"_s},     {u"uacute"_s, u"ú"_s},   {u"Uacute"_s, u"Ú"_s},   {u"uuml"_s, u"ü"_s},
        {u"ntilde"_s, u"ñ"_s},   {u"szlig"_s, u"ß"_s},
    };
    return entities;
}

bool isBracket(char32_t c)
{
    return c == U'[' || c == U']';
}

// One entity's text, or none when it names nothing known (it then stays).
std::optional<QString> entityText(const QString &name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        // "#x41" and "#X41" are read as hex from the third character ("41" → 0x41), and "#65" as
        // decimal. The calling pattern allows at most 6 hex or 7 decimal digits, so toUInt cannot
        // overflow.
        const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // Zero, values past the last code point and surrogate halves make no character, so the
        // entity is left as written.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || isBracket(code))
            return std::nullopt;
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    const auto found = namedEntities().constFind(name);
    if (found == namedEntities().cend())
        return std::nullopt;
    return *found;
}

// Where a paragraph ends: an empty line between it and the next text. A
// character no text holds.
const QChar paragraphEnd = QChar(char16_t(0xFFFF));

// Tags that end a line where they stand.
bool breaksLine(const QString &tag)
{
    static const QStringList breaking{u"br"_s, u"p"_s, u"div"_s, u"li"_s, u"ul"_s, u"ol"_s, u"tr"_s,
                                      u"h1"_s, u"h2"_s, u"h3"_s, u"h4"_s, u"h5"_s, u"h6"_s, u"table"_s};
    return breaking.contains(tag);
}

// Tags whose content is no text at all.
bool hidesContent(const QString &tag)
{
    return tag == u"script" || tag == u"style";
}

QString withoutTags(const QString &html)
{
    // The second alternative matches a comment whole. Its name capture is empty, so none of the
    // checks below fire and the comment simply vanishes.
    static const QRegularExpression tag(u"<(/?)([a-zA-Z][a-zA-Z0-9]*)[^>]*>|<!--.*?-->"_s,
                                        QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype last = 0;
    QString hiddenUntil;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text before each tag is kept only outside script or style. `last` still moves past
        // every tag, so hidden text is never copied later either.
        if (hiddenUntil.isEmpty())
            out += QStringView(html).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(2).toLower();
        const bool closing = !m.captured(1).isEmpty();
        // Inside a hidden block every tag is skipped until the closing tag of the same name. A
        // stray "</p>" there adds no break.
        if (!hiddenUntil.isEmpty()) {
            if (closing && name == hiddenUntil)
                hiddenUntil.clear();
            continue;
        }
        // "</p>" puts the paragraph mark on a line of its own, while "<p>" and the other breaking
        // tags, opening or closing, give only a newline. For example, "<p>Um</p><p>Dois</p>" gives
        // "\nUm\n" + mark + "\n\nDois\n" + mark + "\n".
        if (!closing && hidesContent(name))
            hiddenUntil = name;
        else if (closing && name == u"p")
            out += u'\n' + paragraphEnd + u'\n';
        else if (breaksLine(name))
            out += u'\n';
    }
    // A script or style left unclosed hides everything after it.
    if (hiddenUntil.isEmpty())
        out += QStringView(html).mid(last);
    return out;
}

} // namespace

QString decodeEntities(const QString &text)
{
    static const QRegularExpression entity(u"&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"_s);
    QString out;
    qsizetype last = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        // A name not in the table, or a numeric entity refused above, is kept exactly as matched,
        // semicolon included. The pattern requires the semicolon, so "&amp" without it is never
        // touched.
        out += entityText(m.captured(1)).value_or(m.captured(0));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString plainText(const QString &html)
{
    // Line breaks in the source are spaces to HTML; only the tags make lines.
    QString flat = html;
    // This must happen before the tags are removed, so that the only newlines left are the ones
    // withoutTags writes. "\r\n" is replaced first so that it becomes one space rather than two.
    flat.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    const QStringList raw = decodeEntities(withoutTags(flat)).split(u'\n');
    QStringList lines;
    for (const QString &line : raw) {
        const QString simple = line.simplified();
        if (simple.isEmpty())
            continue; // a break between breaks: lists, nested blocks
        // A mark adds at most one empty line and never one at the top. With the "Um"/"Dois"
        // example above, the lines become "Um", "", "Dois", "".
        if (simple == paragraphEnd) {
            if (!lines.isEmpty() && !lines.constLast().isEmpty())
                lines.append(QString());
            continue;
        }
        lines.append(simple);
    }
    // This removes the empty line left by the last paragraph's mark, so the example ends as
    // "Um\n\nDois".
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

} // namespace lookup::html
