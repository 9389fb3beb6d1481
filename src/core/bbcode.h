#pragma once

#include <QList>
#include <QString>
#include <QStringView>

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

enum class NodeKind {
    Root,
    Text,
    Element,
    Marked, // a tag that is a finding and is shown as the text it is
    // The closing tag of an element already ended by an out-of-order closing
    // (the "[/color]" of "[b][color=red]x[/b][/color]"): shown as nothing, it
    // belongs to the finding about that earlier closing.
    LateClosing,
};

struct Node
{
    NodeKind kind = NodeKind::Text;
    const TagSyntax *tag = nullptr; // Element only
    QString value;                  // the value, one pair of enclosing quotes removed
    bool hasValue = false;
    qsizetype start = 0;      // the opening tag, or the text
    qsizetype openEnd = 0;    // just after the opening tag (== start for text)
    qsizetype closeStart = -1; // the closing tag, -1 when it has none of its own
    qsizetype end = 0;        // just after the node, closing tag included
    int parent = -1;
    int firstChild = -1;
    int lastChild = -1;
    int next = -1;
    int finding = -1;      // a finding about the opening tag (or the marked tag)
    int closeFinding = -1; // Misnested: the finding about its closing tag
};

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
};

Document parse(const QString &source);

} // namespace bbcode
