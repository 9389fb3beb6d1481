/*
 * Checks, for any bytes, what the BBCode reader must keep. The tree is walked depth first to
 * rebuild the source, and each child's position is checked against where the one before it ended.
 * The findings are then checked for order, bounds and line and column. Last, openings are paired
 * with closings by position to make sure every unanswered opening was reported.
 * checkBbcodeProperties runs the three checks in that order and returns the first problem, so the
 * later checks only ever see a tree that gives the source back.
 */
#include "bbcode_properties.h"

#include "core/bbcode/bbcode.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The source as the tree gives it back.
void rebuild(const bbcode::Document &doc, int index, QString &out, QString &problem)
{
    const bbcode::Node &node = doc.nodes[index];
    // Any node that is neither an element nor the root is copied as its source text; only elements
    // and the root have an opening, children and perhaps a closing.
    if (node.kind != bbcode::NodeKind::Element && node.kind != bbcode::NodeKind::Root) {
        out += doc.text(node);
        return;
    }
    out += doc.openingTag(node);
    // Children must follow one another with no gap: the first starts at openEnd and each next one
    // where the last ended. For "[b]x[/b]", openEnd is 3, the text spans 3 to 4, and closeStart is
    // 4.
    qsizetype previousEnd = node.openEnd;
    for (int child = node.firstChild; child >= 0; child = doc.nodes[child].next) {
        const bbcode::Node &c = doc.nodes[child];
        // The problem is overwritten rather than returned, so the walk carries on and the last
        // mismatch found is the one reported.
        if (c.parent != index || c.start != previousEnd || c.end < c.start)
            problem = u"node %1 is not where its parent's content goes on"_s.arg(child);
        previousEnd = c.end;
        rebuild(doc, child, out, problem);
    }
    if (node.closeStart >= 0) {
        if (node.closeStart != previousEnd)
            problem = u"closing tag of node %1 does not follow its content"_s.arg(index);
        // The closing is sliced from closeStart up to the node's end, so an element's end lies
        // past its closing tag.
        out += QStringView(doc.source).sliced(node.closeStart, node.end - node.closeStart);
    } else if (previousEnd != node.end) {
        problem = u"node %1 ends before or after its content"_s.arg(index);
    }
}

QString checkFindings(const bbcode::Document &doc)
{
    qsizetype previous = 0;
    for (const bbcode::Finding &f : doc.findings) {
        // Equal starts are allowed; a finding must have a positive length and lie wholly inside
        // the source.
        if (f.start < previous || f.length <= 0 || f.start + f.length > doc.source.size())
            return u"finding out of order or outside the source: "_s + f.message();
        previous = f.start;
        const QStringView before = QStringView(doc.source).first(f.start);
        const int line = int(before.count(u'\n')) + 1;
        const int column = int(f.start - (before.lastIndexOf(u'\n') + 1)) + 1;
        if (f.line != line || f.column != column)
            return u"finding at %1:%2 should be at %3:%4"_s.arg(f.line).arg(f.column).arg(line).arg(column);
        if (QStringView(doc.source).sliced(f.start, f.length) != f.tag)
            return u"finding names a tag that is not at its position: "_s + f.tag;
    }
    return {};
}

bool findingAt(const bbcode::Document &doc, bbcode::FindingKind kind, qsizetype start)
{
    return std::any_of(doc.findings.cbegin(), doc.findings.cend(),
                       [&](const bbcode::Finding &f) { return f.kind == kind && f.start == start; });
}

// A closing tag's name, lower case: "[/I]" gives "i".
QString closingName(QStringView tag)
{
    return tag.sliced(2, tag.size() - 3).toString().toLower();
}

// Every opening tag that no closing tag of its name answers (each closing
// answering the latest unanswered opening of its name) is reported: as never
// closed, or as the tag left open by an out-of-order closing that ended it.
QString checkEveryOpenTagReported(const bbcode::Document &doc)
{
    // The map orders tags by position, so the pairing pass runs in source order. Empty tags are
    // left out, since nothing closes them.
    std::map<qsizetype, std::pair<QString, int>> tags; // position: name, element (-1 for a closing)
    for (int i = 0; i < int(doc.nodes.size()); ++i) {
        const bbcode::Node &node = doc.nodes[i];
        if (node.kind == bbcode::NodeKind::Element && !node.tag()->empty) {
            tags[node.start] = {node.tag()->name.toString(), i};
            if (node.closeStart >= 0)
                tags[node.closeStart] = {node.tag()->name.toString(), -1};
        } else if (node.kind == bbcode::NodeKind::LateClosing
                   || (node.kind == bbcode::NodeKind::Marked
                       && doc.findings[node.finding].kind == bbcode::FindingKind::StrayClose)) {
            // Late closings and stray closes have no element of their own; their name comes from
            // their text.
            tags[node.start] = {closingName(doc.text(node)), -1};
        }
    }
    QHash<QString, std::vector<int>> unanswered;
    for (const auto &[position, tag] : tags) {
        // One stack per name. A closing pops the latest opening of its name, and a closing with
        // nothing open is ignored. "[b][i][b]x[/b]" leaves the first b and the i on their stacks.
        std::vector<int> &open = unanswered[tag.first];
        if (tag.second >= 0)
            open.push_back(tag.second);
        else if (!open.empty())
            open.pop_back();
    }
    for (const std::vector<int> &open : std::as_const(unanswered)) {
        for (int element : open) {
            const bbcode::Node &node = doc.nodes[element];
            // An unanswered opening counts as reported by an Unclosed finding at its start, or by
            // a Misnested finding at its end, where an out-of-order closing cut it off.
            if (!findingAt(doc, bbcode::FindingKind::Unclosed, node.start)
                && !findingAt(doc, bbcode::FindingKind::Misnested, node.end))
                return u"the tag at %1 is left open and not reported"_s.arg(node.start);
        }
    }
    return {};
}

} // namespace

QString checkBbcodeProperties(const QByteArray &bytes)
{
    const bbcode::Document doc = bbcode::parse(QString::fromUtf8(bytes));
    QString rebuilt;
    QString problem;
    // Index 0 is the root, which spans the whole source.
    rebuild(doc, 0, rebuilt, problem);
    if (!problem.isEmpty())
        return problem;
    // Even when every position agrees, the concatenation must still match the source character for
    // character.
    if (rebuilt != doc.source)
        return u"the tree does not give back the source"_s;
    problem = checkFindings(doc);
    return problem.isEmpty() ? checkEveryOpenTagReported(doc) : problem;
}
