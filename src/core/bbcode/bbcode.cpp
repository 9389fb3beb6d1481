#include "core/bbcode/bbcode.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace bbcode {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSize(QStringView v)
{
    return v.size() == 1 && v.front() >= u'1' && v.front() <= u'7';
}

// A named colour (letters only) or "#RRGGBB".
bool isColour(QStringView v)
{
    if (v.size() == 7 && v.front() == u'#') {
        return std::all_of(v.begin() + 1, v.end(), [](QChar c) {
            return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        });
    }
    return !v.isEmpty() && std::all_of(v.begin(), v.end(), isAsciiLetter);
}

bool isAlignment(QStringView v)
{
    return v.compare(u"center", Qt::CaseInsensitive) == 0 || v.compare(u"left", Qt::CaseInsensitive) == 0
        || v.compare(u"right", Qt::CaseInsensitive) == 0 || v.compare(u"justify", Qt::CaseInsensitive) == 0;
}

bool isListStyle(QStringView v)
{
    return v == u"1" || v == u"a" || v == u"A" || v == u"i" || v == u"I";
}

bool isAddress(QStringView v)
{
    return !v.trimmed().isEmpty();
}

// A tag as read from the text: "[name]", "[name=value]" or "[/name]".
struct Token
{
    qsizetype start = 0;
    qsizetype end = 0; // just after "]"
    bool closing = false;
    QStringView name;
    QStringView value;
    bool hasValue = false;
};

// Reads the tag at `at` ('['). Text that only looks like a tag ("[1]",
// "[ ]", "[b" at the end of a line) is no tag: the name starts with a
// letter (or is "*"), there are no blanks around it, a value stays on its line.
bool readToken(QStringView s, qsizetype at, Token &token)
{
    qsizetype i = at + 1;
    token = Token{};
    token.start = at;
    if (i < s.size() && s[i] == u'/') {
        token.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    if (i < s.size() && s[i] == u'*') {
        ++i;
    } else {
        if (i >= s.size() || !isAsciiLetter(s[i]))
            return false;
        while (i < s.size() && (isAsciiLetter(s[i]) || isAsciiDigit(s[i])))
            ++i;
    }
    token.name = s.sliced(nameStart, i - nameStart);
    if (i < s.size() && s[i] == u'=' && !token.closing) {
        ++i;
        const qsizetype valueStart = i;
        if (i < s.size() && (s[i] == u'"' || s[i] == u'\'')) {
            const QChar quote = s[i];
            const qsizetype close = s.indexOf(quote, i + 1);
            if (close < 0 || close + 1 >= s.size() || s[close + 1] != u']'
                || s.sliced(i, close - i).contains(u'\n'))
                return false;
            token.value = s.sliced(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < s.size() && s[i] != u']' && s[i] != u'\n' && s[i] != u'[')
                ++i;
            token.value = s.sliced(valueStart, i - valueStart);
        }
        token.hasValue = true;
    }
    if (i >= s.size() || s[i] != u']')
        return false;
    token.end = i + 1;
    return true;
}

bool valueFits(const TagSyntax &tag, const Token &token)
{
    switch (tag.value) {
    case Value::None:
        return !token.hasValue;
    case Value::Optional:
        return !token.hasValue || !tag.valid || tag.valid(token.value);
    case Value::Required:
        return token.hasValue && (!tag.valid || tag.valid(token.value));
    }
    return false;
}

class Parser
{
public:
    explicit Parser(const QString &source)
    {
        m_doc.source = source.size() > maxSourceLength ? source.first(maxSourceLength) : source;
        m_s = m_doc.source;
        m_doc.nodes.reserve(nodeBound(m_s));
        Node root;
        root.kind = NodeKind::Root;
        root.end = int(m_s.size());
        m_doc.nodes.push_back(root);
        m_open.push_back({0});
        m_openDepths.resize(vocabulary().size());
        m_leftOpen.resize(vocabulary().size());
    }

    Document run()
    {
        qsizetype i = 0;
        while (i < m_s.size()) {
            const qsizetype bracket = m_s.indexOf(u'[', i);
            if (bracket < 0) {
                addText(i, m_s.size());
                break;
            }
            Token token;
            if (!readToken(m_s, bracket, token)) {
                addText(i, bracket + 1);
                i = bracket + 1;
                continue;
            }
            addText(i, bracket);
            i = handle(token);
        }
        closeAtEnd();
        finish();
        return std::move(m_doc);
    }

private:
    // The most nodes the source can make, counted cheaply: besides the root,
    // every node but a text starts at a '[' of a tag of three characters or
    // more, and every text starts at the beginning or just after such a tag
    // (or after a closing that a literal content ends at, which has its own
    // '['). Reserving them up front spares a large post's nodes from being
    // copied over and over as the vector grows; the pages of the reserve that
    // are never written take no memory.
    static qsizetype nodeBound(QStringView s)
    {
        // A plain loop the compiler turns into wide comparisons: several
        // times cheaper than QStringView::count.
        qsizetype brackets = 0;
        for (const QChar c : s)
            brackets += c == u'[' ? 1 : 0;
        return 2 + 2 * std::min(brackets, s.size() / 3);
    }

    // Returns where reading goes on.
    qsizetype handle(const Token &token)
    {
        const TagSyntax *tag = findTag(token.name);
        if (!tag) {
            addMarked(token, FindingKind::UnknownTag);
            return token.end;
        }
        if (token.closing) {
            handleClosing(token, *tag);
            return token.end;
        }
        return handleOpening(token, *tag);
    }

    qsizetype handleOpening(const Token &token, const TagSyntax &tag)
    {
        const int index = addNode(NodeKind::Element, token.start, token.end);
        Node &node = m_doc.nodes[index];
        node.tagIndex = quint8(tagIndex(tag));
        node.hasValue = token.hasValue;
        if (!valueFits(tag, token))
            node.finding = addFinding(FindingKind::BadValue, token.start, token.end);
        if (tag.empty)
            return token.end;
        const bool literal = tag.literal || (tag.name == u"url" && !token.hasValue);
        if (literal)
            return readLiteral(index, token);
        pushOpen(index);
        return token.end;
    }

    // The content up to the closing tag, as text; without one, the tag is
    // unclosed and what follows is read as usual.
    qsizetype readLiteral(int index, const Token &token)
    {
        const QString &closing = closingTags()[m_doc.nodes[index].tagIndex];
        const qsizetype close = m_s.indexOf(closing, token.end, Qt::CaseInsensitive);
        if (close < 0) {
            markUnclosed(index);
            m_doc.nodes[index].end = token.end;
            return token.end;
        }
        pushOpen(index);
        addText(token.end, close);
        popOpen();
        Node &node = m_doc.nodes[index];
        node.closeStart = int(close);
        node.end = int(close + closing.size());
        return node.end;
    }

    void handleClosing(const Token &token, const TagSyntax &tag)
    {
        const auto depth = openDepth(tag);
        // The late closing of a tag ended inside the open one of that name
        // belongs to the inner tag: the outer one stays open ("[i]" on one
        // line, "[b][i]x[/b][/i]" on a later one leaves the first "[i]" open).
        if (takeLeftOpen(tag, depth < 0 ? -1 : m_open[depth].index)) {
            addNode(NodeKind::LateClosing, token.start, token.end);
            return;
        }
        if (depth < 0) {
            addMarked(token, FindingKind::StrayClose);
            return;
        }
        if (depth + 1 < qsizetype(m_open.size()))
            closeOutOfOrder(token, depth);
        Node &node = m_doc.nodes[m_open.back().index];
        node.closeStart = int(token.start);
        node.end = int(token.end);
        popOpen();
    }

    // The closing tag closes an element that has others open inside it: they
    // end here, each is remembered so that its own closing tag later is not
    // counted again, and the closing tag is the one finding.
    void closeOutOfOrder(const Token &token, qsizetype depth)
    {
        const int finding = addFinding(FindingKind::Misnested, token.start, token.end);
        m_doc.findings[finding].other = openingTagText(m_open.back().index);
        m_doc.nodes[m_open[depth].index].closeFinding = finding;
        while (qsizetype(m_open.size()) > depth + 1) {
            Node &node = m_doc.nodes[m_open.back().index];
            node.end = int(token.start);
            m_leftOpen[node.tagIndex].push_back(m_open.back().index);
            popOpen();
        }
    }

    // The latest tag of that name ended by an out-of-order closing, when it
    // opened after the element `openedBefore` (-1: any).
    bool takeLeftOpen(const TagSyntax &tag, int openedBefore)
    {
        // Only the latest one can qualify: were an earlier one opened after
        // `openedBefore` while the latest opened before it, the latest would
        // have been ended while `openedBefore`, inside it, was still open.
        std::vector<int> &left = m_leftOpen[tagIndex(tag)];
        if (left.empty())
            return false;
        const qsizetype after = openedBefore < 0 ? -1 : m_doc.nodes[openedBefore].start;
        if (m_doc.nodes[left.back()].start <= after)
            return false;
        left.pop_back();
        return true;
    }

    // The depth of the innermost open element of that tag, -1 when none is
    // open. Each tag keeps its own stack of depths, so that a closing tag
    // costs the same however many elements are open.
    qsizetype openDepth(const TagSyntax &tag) const
    {
        const std::vector<qsizetype> &depths = m_openDepths[tagIndex(tag)];
        return depths.empty() ? -1 : depths.back();
    }

    void pushOpen(int index)
    {
        m_openDepths[m_doc.nodes[index].tagIndex].push_back(qsizetype(m_open.size()));
        m_open.push_back({index});
    }

    void popOpen()
    {
        m_openDepths[m_doc.nodes[m_open.back().index].tagIndex].pop_back();
        m_open.pop_back();
    }

    static qsizetype tagIndex(const TagSyntax &tag)
    {
        const qsizetype index = &tag - vocabulary().data();
        Q_ASSERT(index < Node::noTag);
        return index;
    }

    // "[/name]" for each tag of the vocabulary, made once.
    static const std::vector<QString> &closingTags()
    {
        static const std::vector<QString> closings = [] {
            std::vector<QString> out;
            for (const TagSyntax &tag : vocabulary())
                out.push_back(u"[/"_s + tag.name + u']');
            return out;
        }();
        return closings;
    }

    void closeAtEnd()
    {
        while (m_open.size() > 1) {
            const int index = m_open.back().index;
            markUnclosed(index);
            m_doc.nodes[index].end = int(m_s.size());
            popOpen();
        }
    }

    void markUnclosed(int index)
    {
        Node &node = m_doc.nodes[index];
        const int finding = addFinding(FindingKind::Unclosed, node.start, node.openEnd);
        // A bad value stays the finding the tag shows; the list has both.
        if (node.finding < 0)
            node.finding = finding;
    }

    QString openingTagText(int index) const
    {
        const Node &node = m_doc.nodes[index];
        return m_s.sliced(node.start, node.openEnd - node.start).toString();
    }

    void addText(qsizetype from, qsizetype to)
    {
        if (to <= from)
            return;
        const int lastChild = m_open.back().lastChild;
        if (lastChild >= 0) {
            Node &last = m_doc.nodes[lastChild];
            if (last.kind == NodeKind::Text && last.end == from) {
                last.end = int(to);
                return;
            }
        }
        addNode(NodeKind::Text, from, to);
    }

    void addMarked(const Token &token, FindingKind kind)
    {
        const int index = addNode(NodeKind::Marked, token.start, token.end);
        m_doc.nodes[index].finding = addFinding(kind, token.start, token.end);
    }

    int addNode(NodeKind kind, qsizetype start, qsizetype end)
    {
        const int index = int(m_doc.nodes.size());
        OpenElement &parent = m_open.back();
        Node node;
        node.kind = kind;
        node.start = int(start);
        node.openEnd = int(kind == NodeKind::Text ? start : end);
        node.end = int(end);
        node.parent = parent.index;
        m_doc.nodes.push_back(node);
        if (parent.lastChild >= 0)
            m_doc.nodes[parent.lastChild].next = index;
        else
            m_doc.nodes[parent.index].firstChild = index;
        parent.lastChild = index;
        return index;
    }

    int addFinding(FindingKind kind, qsizetype start, qsizetype end)
    {
        Finding finding;
        finding.kind = kind;
        finding.start = start;
        finding.length = end - start;
        finding.tag = m_s.sliced(start, end - start).toString();
        m_doc.findings.append(finding);
        return int(m_doc.findings.size() - 1);
    }

    // Findings in source order, with their lines and columns.
    void finish()
    {
        QList<int> order(m_doc.findings.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return m_doc.findings[a].start < m_doc.findings[b].start;
        });
        QList<int> newIndex(order.size());
        QList<Finding> sorted;
        sorted.reserve(order.size());
        for (int i = 0; i < order.size(); ++i) {
            newIndex[order[i]] = i;
            sorted.append(m_doc.findings[order[i]]);
        }
        for (Node &node : m_doc.nodes) {
            if (node.finding >= 0)
                node.finding = newIndex[node.finding];
            if (node.closeFinding >= 0)
                node.closeFinding = newIndex[node.closeFinding];
        }
        placeOnLines(sorted);
        m_doc.findings = std::move(sorted);
    }

    // One pass over the source for all the findings (they are in order).
    void placeOnLines(QList<Finding> &findings) const
    {
        int line = 1;
        qsizetype lineStart = 0;
        qsizetype nextBreak = m_s.indexOf(u'\n');
        for (Finding &f : findings) {
            while (nextBreak >= 0 && nextBreak < f.start) {
                ++line;
                lineStart = nextBreak + 1;
                nextBreak = m_s.indexOf(u'\n', lineStart);
            }
            f.line = line;
            f.column = int(f.start - lineStart + 1);
        }
    }

    // An element new nodes can still be added to, with its last child so far
    // (a child is only ever added to the innermost open element, so a closed
    // one needs no last child).
    struct OpenElement
    {
        int index;
        int lastChild = -1;
    };

    Document m_doc;
    QStringView m_s;
    std::vector<OpenElement> m_open; // the open elements, root first
    // By tag of the vocabulary: the depths in m_open where one is open, and
    // the elements ended by an out-of-order closing and not closed since.
    std::vector<std::vector<qsizetype>> m_openDepths;
    std::vector<std::vector<int>> m_leftOpen;
};

} // namespace

const std::vector<TagSyntax> &vocabulary()
{
    static const std::vector<TagSyntax> tags = {
        // The forum's table and its cells.
        {u"table", Value::None},
        {u"tr", Value::None},
        {u"td2col", Value::None},
        {u"td2rodape", Value::None},
        {u"td2kv", Value::None},
        {u"tdkv", Value::None},
        {u"tdvtop", Value::None},
        {u"tdposter", Value::None},
        {u"td3kv", Value::None},
        {u"td", Value::None},
        {u"td4kv", Value::None},
        // Images: the content is the address.
        {.name = u"poster", .value = Value::None, .literal = true, .image = true},
        {.name = u"shot", .value = Value::None, .literal = true, .image = true},
        {.name = u"shot2", .value = Value::None, .literal = true, .image = true},
        {.name = u"img", .value = Value::None, .literal = true, .image = true},
        // Layout and text.
        {u"center", Value::None},
        {u"left", Value::None},
        {u"align", Value::Required, false, false, isAlignment},
        {u"url", Value::Optional, false, false, isAddress},
        {u"color", Value::Required, false, false, isColour},
        {u"size", Value::Required, false, false, isSize},
        {u"b", Value::None},
        {u"i", Value::None},
        {u"u", Value::None},
        {u"s", Value::None},
        // What members type into memos.
        {u"quote", Value::Optional},
        {u"code", Value::None, true},
        {u"list", Value::Optional, false, false, isListStyle},
        {u"*", Value::None, false, true},
        {u"youtube", Value::None, true},
    };
    return tags;
}

namespace {

// Whether a name is the tag's (lower case, ASCII) name in any case. A large
// post reads a name for every tag, so ASCII names, all that tags are read
// with, are compared here without a call per tag; a character beyond ASCII
// may fold to an ASCII letter ("ſ" to "s"), so such a name is left to Qt.
bool isNameOf(QStringView name, QStringView tagName)
{
    if (name.size() != tagName.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return name.compare(tagName, Qt::CaseInsensitive) == 0;
        const char16_t lower = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        if (lower != tagName[i].unicode())
            return false;
    }
    return true;
}

} // namespace

const TagSyntax *findTag(QStringView name)
{
    for (const TagSyntax &tag : vocabulary()) {
        if (isNameOf(name, tag.name))
            return &tag;
    }
    return nullptr;
}

QString Finding::message() const
{
    switch (kind) {
    case FindingKind::UnknownTag:
        return u"tag desconhecida "_s + tag;
    case FindingKind::Unclosed:
        return u"tag sem fechamento "_s + tag;
    case FindingKind::StrayClose:
        return u"fechamento sem abertura "_s + tag;
    case FindingKind::Misnested:
        return u"fechamento fora de ordem "_s + tag + u": "_s + other + u" ainda aberta"_s;
    case FindingKind::BadValue:
        return u"valor inválido "_s + tag;
    case FindingKind::ControlCharacter:
        return u"caractere de controle "_s + tag;
    }
    return tag;
}

QStringView Document::value(const Node &node) const
{
    if (!node.hasValue)
        return {};
    // "[name=value]" or "[name=\"value\"]": the name is as long in any case.
    qsizetype from = node.start + 1 + node.tag()->name.size() + 1;
    qsizetype to = node.openEnd - 1;
    // A value read without quotes never starts with one.
    if (to > from && (source[from] == u'"' || source[from] == u'\'')) {
        ++from;
        --to;
    }
    return QStringView(source).sliced(from, to - from);
}

QStringView Document::inner(const Node &node) const
{
    const qsizetype innerEnd = node.closeStart >= 0 ? node.closeStart : node.end;
    return QStringView(source).sliced(node.openEnd, std::max<qsizetype>(0, innerEnd - node.openEnd));
}

Document parse(const QString &source)
{
    return Parser(source).run();
}

} // namespace bbcode

namespace bbcode {

QList<Finding> controlCharacters(QStringView source)
{
    QList<Finding> found;
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const char16_t c = source[i].unicode();
        if (c == u'\n') {
            ++line;
            column = 1;
            continue;
        }
        const bool control = (c < 0x20 && c != u'\t' && c != u'\r') || (c >= 0x7f && c < 0xa0);
        if (control) {
            found.append({.kind = FindingKind::ControlCharacter, .start = i, .length = 1, .line = line,
                          .column = column, .tag = u"U+%1"_s.arg(int(c), 4, 16, QChar(u'0')).toUpper(), .other = {}});
        }
        ++column;
    }
    return found;
}

QList<Finding> mergedFindings(const QList<Finding> &tags, const QList<Finding> &controls)
{
    if (controls.isEmpty())
        return tags;
    QList<Finding> all;
    all.reserve(tags.size() + controls.size());
    std::merge(tags.cbegin(), tags.cend(), controls.cbegin(), controls.cend(), std::back_inserter(all),
               [](const Finding &a, const Finding &b) { return a.start < b.start; });
    return all;
}

} // namespace bbcode
