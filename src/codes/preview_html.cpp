#include "codes/preview_html.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace preview {

namespace {

const QString imageScheme = u"preview-image:"_s;

// How a tag is shown. Cells and rows keep to the forum's table; the images'
// addresses become images of the role's width; the rest is plain rich text.
enum class Shown { Table, Row, Cell, Image, Link, Colour, Size, Align, List, Item, Video, Quote, Code, Inline };

struct Presentation
{
    QStringView tag;
    Shown shown;
    QStringView open; // Cell, Inline, Align: the HTML around the content
    QStringView close;
};

const Presentation presentations[] = {
    // The post's table, its rows and the forum's own cells.
    {u"table", Shown::Table, u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\" "
                             u"style=\"border-collapse:collapse; border-color:#8fa3c2\">", u"</table>"},
    {u"tr", Shown::Row, u"<tr>", u"</tr>"},
    {u"td2col", Shown::Cell, u"<td valign=\"top\">", u"</td>"},                                  // body, full width
    {u"td2rodape", Shown::Cell, u"<td align=\"center\" bgcolor=\"#eef2f8\">", u"</td>"},           // credit line
    {u"td2kv", Shown::Cell, u"<td align=\"center\" bgcolor=\"#c9d5e8\"><b>", u"</b></td>"},       // heading, full width
    {u"tdkv", Shown::Cell, u"<td align=\"center\" bgcolor=\"#c9d5e8\"><b>", u"</b></td>"},        // heading
    {u"tdvtop", Shown::Cell, u"<td valign=\"top\">", u"</td>"},                                  // body, top-aligned
    {u"tdposter", Shown::Cell, u"<td valign=\"top\" align=\"center\" width=\"40%\">", u"</td>"}, // the poster
    {u"td3kv", Shown::Cell, u"<td align=\"center\" bgcolor=\"#c9d5e8\"><b>", u"</b></td>"},       // portal title
    {u"td", Shown::Cell, u"<td valign=\"top\">", u"</td>"},                                      // portal cell
    {u"td4kv", Shown::Cell, u"<td bgcolor=\"#eef2f8\">", u"</td>"},                              // portal sender
    // Layout and text.
    {u"center", Shown::Align, u"<div align=\"center\">", u"</div>"},
    {u"left", Shown::Align, u"<div align=\"left\">", u"</div>"},
    {u"align", Shown::Align, {}, u"</div>"},
    {u"url", Shown::Link, {}, u"</a>"},
    {u"color", Shown::Colour, {}, u"</font>"},
    {u"size", Shown::Size, {}, u"</font>"},
    {u"b", Shown::Inline, u"<b>", u"</b>"},
    {u"i", Shown::Inline, u"<i>", u"</i>"},
    {u"u", Shown::Inline, u"<u>", u"</u>"},
    {u"s", Shown::Inline, u"<s>", u"</s>"},
    // Memo tags.
    {u"quote", Shown::Quote, {}, u"</td></tr></table>"},
    {u"code", Shown::Code, {}, {}},
    {u"list", Shown::List, {}, {}},
    {u"*", Shown::Item, u"<li>", {}},
    {u"youtube", Shown::Video, {}, {}},
};

const Presentation &presentationOf(const bbcode::TagSyntax *tag)
{
    static const QHash<const bbcode::TagSyntax *, const Presentation *> byTag = [] {
        QHash<const bbcode::TagSyntax *, const Presentation *> map;
        for (const Presentation &p : presentations)
            map.insert(bbcode::findTag(p.tag), &p);
        // Every picture tag of the reader's table is shown by its address.
        static const Presentation image{{}, Shown::Image, {}, {}};
        for (const bbcode::TagSyntax &tag : bbcode::vocabulary()) {
            if (tag.image)
                map.insert(&tag, &image);
        }
        return map;
    }();
    return *byTag.value(tag);
}

ImageRole roleOf(const bbcode::TagSyntax *tag)
{
    if (tag->name == u"poster")
        return ImageRole::Poster;
    if (tag->name == u"shot")
        return ImageRole::Shot;
    if (tag->name == u"shot2")
        return ImageRole::Shot2;
    return ImageRole::Img;
}

// Whether `text` holds a decimal character reference ("&#26085;") at `at`:
// how the post file carries a character its code page cannot hold, and what
// the forum shows as that character.
bool isCharacterReference(QStringView text, qsizetype at)
{
    qsizetype i = at + 2;
    char32_t code = 0;
    if (!text.sliced(at).startsWith(u"&#"))
        return false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - at < 9; ++i)
        code = code * 10 + char32_t(text[i].unicode() - u'0');
    return i > at + 2 && i < text.size() && text[i] == u';' && code > 0 && code <= 0x10FFFF;
}

void appendEscaped(QString &out, QStringView text)
{
    QChar previous;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        switch (c.unicode()) {
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'&': out += isCharacterReference(text, at) ? u"&"_s : u"&amp;"_s; break;
        case u'"': out += u"&quot;"; break;
        case u'\n': out += u"<br>"; break;
        case u' ':
            // Runs of blanks stay as wide as they were typed.
            if (previous == u' ')
                out += u"&nbsp;";
            else
                out += u' ';
            break;
        default: out += c;
        }
        previous = c;
    }
}

QString escaped(QStringView text)
{
    QString out;
    appendEscaped(out, text);
    return out;
}

QString youtubeAddress(QStringView content)
{
    const QStringView id = content.trimmed();
    if (id.startsWith(u"http://", Qt::CaseInsensitive) || id.startsWith(u"https://", Qt::CaseInsensitive))
        return id.toString();
    return u"https://www.youtube.com/watch?v="_s + id;
}

class Renderer
{
public:
    Renderer(const bbcode::Document &doc, qsizetype upTo, const std::function<bool()> &stop)
        : m_doc(doc)
        , m_stop(stop)
        , m_end(upTo < 0 || upTo > doc.source.size() ? doc.source.size() : upTo)
    {
        m_out.html.reserve(m_end * 3 / 2 + 256);
        m_out.cut = m_end < doc.source.size();
    }

    Html run()
    {
        m_out.html += u"<html><body>"_s;
        walk();
        if (m_flattened)
            m_out.html += u"<p><i>A visualização mostra sem formatação o que está aninhado a mais de %1 níveis "
                          "(ou a mais de %2 tabelas e citações).</i></p>"_s
                              .arg(maxShownDepth)
                              .arg(maxTableDepth);
        m_out.html += u"</body></html>"_s;
        return std::move(m_out);
    }

private:
    // An element being shown: its next child to show, and what closes it.
    struct Open
    {
        int nextChild;
        QString close;
        bool counted; // it reached the layout as a level of nesting
        bool table = false; // and that level is a table
    };

    // The tree in document order without recursion, so that no nesting of
    // tags, however deep, can exhaust the stack.
    void walk()
    {
        std::vector<Open> open;
        open.push_back({m_doc.root().firstChild, {}, false});
        for (int visited = 0; !open.empty(); ++visited) {
            if (visited % stopCheckInterval == 0 && m_stop && m_stop()) {
                m_out.stopped = true;
                return;
            }
            const int index = open.back().nextChild;
            if (index < 0) {
                m_out.html += open.back().close;
                m_depth -= open.back().counted ? 1 : 0;
                m_tableDepth -= open.back().table ? 1 : 0;
                open.pop_back();
                continue;
            }
            open.back().nextChild = m_doc.nodes[index].next;
            if (std::optional<Open> entered = node(index))
                open.push_back(std::move(*entered));
        }
    }

    // Writes the node, or an element's opening; an element whose children
    // are to be shown comes back with what closes it.
    std::optional<Open> node(int index)
    {
        const bbcode::Node &n = m_doc.nodes[index];
        if (n.start >= m_end)
            return std::nullopt;
        switch (n.kind) {
        case bbcode::NodeKind::Text:
            text(n);
            break;
        case bbcode::NodeKind::Marked:
            mark(n.finding, m_doc.text(n));
            break;
        case bbcode::NodeKind::Element:
            return element(index);
        case bbcode::NodeKind::Root:
        case bbcode::NodeKind::LateClosing:
            break;
        }
        return std::nullopt;
    }

    // Text between a table's rows and cells is the line breaks of the
    // template; the forum shows none of it.
    void text(const bbcode::Node &n)
    {
        const QStringView t = m_doc.text(n).first(std::min<qsizetype>(n.end, m_end) - n.start);
        if (inTableStructure(n.parent) && t.trimmed().isEmpty())
            return;
        appendEscaped(m_out.html, t);
    }

    bool inTableStructure(int parent) const
    {
        const bbcode::Node &p = m_doc.nodes[parent];
        if (p.kind != bbcode::NodeKind::Element || m_plain.contains(parent))
            return false;
        const Shown shown = presentationOf(p.tag()).shown;
        return shown == Shown::Table || shown == Shown::Row;
    }

    QString markHtml(int finding, QStringView tag) const
    {
        // Past the findings the list shows, a mark would only slow the
        // layout down (each is a format of its own): the tag shows as text.
        if (finding >= shownFindings)
            return escaped(tag);
        QString html = u"<a name=\"achado%1\"></a><span style=\"background-color:#ffd4d4; color:#b00000; "
                       "font-weight:bold\">"_s.arg(finding);
        appendEscaped(html, tag);
        return html + u"</span>"_s;
    }

    void mark(int finding, QStringView tag) { m_out.html += markHtml(finding, tag); }

    std::optional<Open> element(int index)
    {
        const bbcode::Node &n = m_doc.nodes[index];
        const Presentation &p = presentationOf(n.tag());
        if (n.finding >= 0)
            mark(n.finding, m_doc.openingTag(n));
        QString afterClose;
        if (n.closeFinding >= 0)
            afterClose = markHtml(n.closeFinding, QStringView(m_doc.source).sliced(n.closeStart, n.end - n.closeStart));
        // A block inside the table's frame but outside a cell (the portal's
        // "[table][center][tr]") would break the table: it shows its content
        // only. So does any level of nesting past the deepest that Qt's
        // layout is given (its own layout recurses over the levels); an
        // image nests nothing and stays.
        const bool opensTable = p.shown == Shown::Table || p.shown == Shown::Quote;
        const bool tooDeep = p.shown != Shown::Image
            && (m_depth >= maxShownDepth || (opensTable && m_tableDepth >= maxTableDepth));
        m_flattened = m_flattened || tooDeep;
        if (tooDeep)
            m_plain.insert(index);
        if (tooDeep || (inTableStructure(n.parent) && p.shown != Shown::Row && p.shown != Shown::Cell))
            return Open{n.firstChild, afterClose, false};
        std::optional<Open> entered = shown(index, p);
        if (!entered) {
            m_out.html += afterClose;
            return std::nullopt;
        }
        entered->close += afterClose;
        if (entered->counted) {
            ++m_depth;
            entered->table = opensTable;
            m_tableDepth += opensTable ? 1 : 0;
        }
        return entered;
    }

    // Writes the element's opening; comes back with what closes it when its
    // children are to be shown.
    std::optional<Open> shown(int index, const Presentation &p)
    {
        const bbcode::Node &n = m_doc.nodes[index];
        const bool valueOk = n.finding < 0 || m_doc.findings[n.finding].kind != bbcode::FindingKind::BadValue;
        const QStringView value = m_doc.value(n);
        const auto withChildren = [&](QStringView close) { return Open{n.firstChild, close.toString(), true}; };
        switch (p.shown) {
        case Shown::Table:
            m_out.html += p.open;
            countColumns(index);
            return withChildren(p.close);
        case Shown::Row:
            m_out.html += p.open;
            spanLastCell(index);
            return withChildren(p.close);
        case Shown::Cell:
            cell(index, p);
            return withChildren(p.close);
        case Shown::Image:
            image(n);
            return std::nullopt;
        case Shown::Link:
            return link(index);
        case Shown::Colour:
        case Shown::Size:
            if (!valueOk)
                break;
            m_out.html += (p.shown == Shown::Colour ? u"<font color=\""_s : u"<font size=\""_s)
                + escaped(value) + u"\">"_s;
            return withChildren(p.close);
        case Shown::Align:
            if (n.tag()->name == u"align") {
                if (!valueOk)
                    break;
                m_out.html += u"<div align=\""_s + escaped(value.toString().toLower()) + u"\">"_s;
            } else {
                m_out.html += p.open;
            }
            return withChildren(p.close);
        case Shown::List:
            m_out.html += value == u"1" || value.compare(u"a", Qt::CaseInsensitive) == 0
                    || value.compare(u"i", Qt::CaseInsensitive) == 0
                ? u"<ol type=\""_s + escaped(value) + u"\">"_s
                : u"<ul>"_s;
            return withChildren(n.hasValue && valueOk ? u"</ol>" : u"</ul>");
        case Shown::Video:
            video(n);
            return std::nullopt;
        case Shown::Quote:
            m_out.html += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\" width=\"100%\" bgcolor=\"#f4f4f4\">"
                          "<tr><td><b>"_s
                + (n.hasValue ? escaped(value) + u" escreveu:"_s : u"Citação:"_s) + u"</b><br>"_s;
            return withChildren(p.close);
        case Shown::Code:
            m_out.html += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\" width=\"100%\" bgcolor=\"#f8f8f8\">"
                          "<tr><td><b>Código:</b><pre>"_s;
            m_out.html += m_doc.inner(n).toString().toHtmlEscaped();
            m_out.html += u"</pre></td></tr></table>"_s;
            return std::nullopt;
        case Shown::Item:
        case Shown::Inline:
            m_out.html += p.open;
            return withChildren(p.close);
        }
        // A bad value: the content shows as plain text, as no level of nesting.
        return Open{n.firstChild, {}, false};
    }

    // The widest row of a table sets its columns; a row with fewer cells
    // stretches its last cell over the rest, as the forum's lone cells do.
    void countColumns(int table)
    {
        int columns = 1;
        for (int row = m_doc.nodes[table].firstChild; row >= 0; row = m_doc.nodes[row].next)
            columns = std::max(columns, cellCount(row));
        m_columns.insert(table, columns);
    }

    // The cells of a row; for the portal's [center] around its rows, those
    // of the widest row inside it (followed without recursion).
    int cellCount(int row) const
    {
        int most = 0;
        std::vector<int> pending{row};
        while (!pending.empty()) {
            const bbcode::Node &r = m_doc.nodes[pending.back()];
            pending.pop_back();
            if (r.kind != bbcode::NodeKind::Element)
                continue;
            const Shown shown = presentationOf(r.tag()).shown;
            if (shown == Shown::Align) {
                for (int c = r.firstChild; c >= 0; c = m_doc.nodes[c].next)
                    pending.push_back(c);
            } else if (shown == Shown::Row) {
                int cells = 0;
                for (int c = r.firstChild; c >= 0; c = m_doc.nodes[c].next)
                    cells += isCell(c) ? 1 : 0;
                most = std::max(most, cells);
            }
        }
        return most;
    }

    bool isCell(int index) const
    {
        const bbcode::Node &n = m_doc.nodes[index];
        return n.kind == bbcode::NodeKind::Element && presentationOf(n.tag()).shown == Shown::Cell;
    }

    void spanLastCell(int row)
    {
        int table = m_doc.nodes[row].parent;
        while (table > 0 && presentationOf(m_doc.nodes[table].tag()).shown != Shown::Table)
            table = m_doc.nodes[table].parent;
        const int columns = m_columns.value(table, 1);
        const int cells = cellCount(row);
        int last = -1;
        for (int c = m_doc.nodes[row].firstChild; c >= 0; c = m_doc.nodes[c].next) {
            if (isCell(c))
                last = c;
        }
        if (last >= 0 && cells < columns)
            m_colspan.insert(last, columns - cells + 1);
    }

    void cell(int index, const Presentation &p)
    {
        const int span = m_colspan.value(index, 1);
        if (span > 1) {
            QString open = p.open.toString();
            open.insert(3, u" colspan=\"%1\""_s.arg(span));
            m_out.html += open;
        } else {
            m_out.html += p.open;
        }
    }

    void image(const bbcode::Node &n)
    {
        const QString address = (n.closeStart >= 0 ? m_doc.inner(n) : QStringView()).trimmed().toString();
        const qsizetype index = m_out.images.size();
        m_out.images.append({address, roleOf(n.tag())});
        m_out.html += u"<img src=\""_s + imageName(index) + u"\">"_s;
    }

    std::optional<Open> link(int index)
    {
        const bbcode::Node &n = m_doc.nodes[index];
        if (n.hasValue) {
            m_out.html += u"<a href=\""_s + escaped(m_doc.value(n).trimmed()) + u"\">"_s;
            return Open{n.firstChild, u"</a>"_s, false};
        }
        const QStringView address = m_doc.inner(n);
        m_out.html += u"<a href=\""_s + escaped(address.trimmed()) + u"\">"_s;
        appendEscaped(m_out.html, address);
        m_out.html += u"</a>"_s;
        return std::nullopt;
    }

    void video(const bbcode::Node &n)
    {
        const QString address = escaped(youtubeAddress(m_doc.inner(n)));
        m_out.html += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"8\" bgcolor=\"#202020\"><tr><td>"
                      "<font color=\"#ffffff\"><b>&#9654; Vídeo do YouTube</b></font><br>"
                      "<a href=\""_s
            + address + u"\"><font color=\"#9cc3ff\">"_s + address + u"</font></a></td></tr></table>"_s;
    }

    static constexpr int stopCheckInterval = 1024; // nodes

    const bbcode::Document &m_doc;
    const std::function<bool()> &m_stop;
    const qsizetype m_end;
    Html m_out;
    int m_depth = 0;         // the levels of nesting open in the HTML
    int m_tableDepth = 0;    // of them, the tables
    bool m_flattened = false; // some were past maxShownDepth
    QSet<int> m_plain;       // elements past maxShownDepth, shown as their content only
    QHash<int, int> m_columns; // by table
    QHash<int, int> m_colspan; // by cell
};

} // namespace

Html render(const bbcode::Document &doc, qsizetype upTo, const std::function<bool()> &stop)
{
    return Renderer(doc, upTo, stop).run();
}

QString imageName(qsizetype index)
{
    return imageScheme + QString::number(index);
}

qsizetype imageIndex(const QString &resourceName)
{
    if (!resourceName.startsWith(imageScheme))
        return -1;
    bool ok = false;
    const qsizetype index = QStringView(resourceName).sliced(imageScheme.size()).toLongLong(&ok);
    return ok ? index : -1;
}

int maxImageWidth(ImageRole role)
{
    switch (role) {
    case ImageRole::Poster:
        return 300;
    case ImageRole::Shot:
    case ImageRole::Shot2:
        return 280;
    case ImageRole::Img:
        break;
    }
    return 600;
}

} // namespace preview
