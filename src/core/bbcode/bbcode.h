#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <limits>
#include <vector>

// The BBCode of a post as a tree, with the source position of every tag, and
// the tag check that comes out of the same reading: unknown tags, tags never
// closed, closings with no opening, closings out of order, bad values.
// The tree keeps the whole source: every character of it belongs to exactly
// one text, tag or marked node, so a view can point back at the text.
namespace bbcode {

// How a tag of the vocabulary is written.
enum class Value {
    None,     // "[b]": a value ("[b=1]") is a bad value
    Optional, // "[url]" and "[url=address]"
    Required, // "[size=3]": without one, a bad value
};

struct TagSyntax
{
    QStringView name;   // lower case
    Value value;
    // The content is taken as it stands up to the closing tag (an address,
    // code): tags inside it are not read.
    bool literal = false;
    // A marker with no closing tag ("[*]").
    bool empty = false;
    // Whether a value is acceptable; null: any value is.
    bool (*valid)(QStringView value) = nullptr;
    // A picture whose content is its address: the link check asks for it
    // and the preview shows it. The one place that says which tags are.
    bool image = false;
};

// The tags the preview knows: the ones the templates write and the ones
// members type into memos.
const std::vector<TagSyntax> &vocabulary();
// The tag of that name (any case), or null.
const TagSyntax *findTag(QStringView name);

enum class FindingKind {
    UnknownTag,
    Unclosed,
    StrayClose, // a closing tag with no opening
    Misnested,  // a closing tag that closes its tag before one opened inside it
    BadValue,
    // A control character in the text (ESC, NUL, BEL...): never the
    // member's typing, it comes from a paste or a service. Found by
    // controlCharacters(), not by parse(); `tag` is its code ("U+001B").
    ControlCharacter,
};

struct Finding
{
    FindingKind kind;
    qsizetype start = 0;  // the tag's position in the source
    qsizetype length = 0; // the whole tag, brackets included
    int line = 1;         // from 1
    int column = 1;       // from 1, in characters
    QString tag;          // the tag as written
    QString other;        // Misnested: the tag left open inside ("[i]")

    // One line for the member, in Portuguese, without the position.
    QString message() const;
};

enum class NodeKind : quint8 {
    Root,
    Text,
    Element,
    Marked, // a tag that is a finding and is shown as the text it is
    // The closing tag of an element already ended by an out-of-order closing
    // (the "[/color]" of "[b][color=red]x[/b][/color]"): shown as nothing, it
    // belongs to the finding about that earlier closing.
    LateClosing,
};

// A node is small because a large post makes hundreds of thousands of them:
// positions and links are 32-bit (parse cuts a source at maxSourceLength),
// the tag is its place in vocabulary(), and the value is read from the
// opening tag in the source (Document::value).
struct Node
{
    NodeKind kind = NodeKind::Text;
    quint8 tagIndex = noTag; // Element only: the tag's place in vocabulary()
    bool hasValue = false;   // "[tag=value]", the value possibly empty
    int start = 0;           // the opening tag, or the text
    int openEnd = 0;         // just after the opening tag (== start for text)
    int closeStart = -1;     // the closing tag, -1 when it has none of its own
    int end = 0;             // just after the node, closing tag included
    int parent = -1;
    int firstChild = -1;
    int next = -1;
    int finding = -1;      // a finding about the opening tag (or the marked tag)
    int closeFinding = -1; // Misnested: the finding about its closing tag

    static constexpr quint8 noTag = 0xff;

    // The element's tag, null for any other node.
    const TagSyntax *tag() const { return tagIndex == noTag ? nullptr : &vocabulary()[tagIndex]; }
};
static_assert(sizeof(Node) <= 52, "a large post makes hundreds of thousands of nodes");

// The longest source a tree can point into with its 32-bit positions; no
// post comes near it (a post file is read up to 64 MB).
inline constexpr qsizetype maxSourceLength = std::numeric_limits<int>::max();

struct Document
{
    QString source;
    std::vector<Node> nodes; // nodes[0] is the root
    QList<Finding> findings; // in source order

    const Node &root() const { return nodes.front(); }
    QStringView text(const Node &node) const { return QStringView(source).sliced(node.start, node.end - node.start); }
    // An element's content between its tags.
    QStringView inner(const Node &node) const;
    QStringView openingTag(const Node &node) const
    {
        return QStringView(source).sliced(node.start, node.openEnd - node.start);
    }
    // An element's value, one pair of enclosing quotes removed; empty when it
    // has none (Node::hasValue tells an empty value from none).
    QStringView value(const Node &node) const;
};

// Reads the source; one longer than maxSourceLength is read up to there.
Document parse(const QString &source);

// The control characters of `source` as findings, in order: every C0 and C1
// control but the tab and the line breaks (LF, and CR, which the forum's own
// posts hold). Lines and columns count as parse() counts them.
QList<Finding> controlCharacters(QStringView source);

// The two lists of findings as one, in source order.
QList<Finding> mergedFindings(const QList<Finding> &tags, const QList<Finding> &controls);

} // namespace bbcode
