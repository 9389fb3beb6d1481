#include "bbcode_properties.h"

#include "core/bbcode.h"

using namespace Qt::StringLiterals;

namespace {

// The source as the tree gives it back.
void rebuild(const bbcode::Document &doc, int index, QString &out, QString &problem)
{
    const bbcode::Node &node = doc.nodes[index];
    if (node.kind != bbcode::NodeKind::Element && node.kind != bbcode::NodeKind::Root) {
        out += doc.text(node);
        return;
    }
    out += doc.openingTag(node);
    qsizetype previousEnd = node.openEnd;
    for (int child = node.firstChild; child >= 0; child = doc.nodes[child].next) {
        const bbcode::Node &c = doc.nodes[child];
        if (c.parent != index || c.start != previousEnd || c.end < c.start)
            problem = u"node %1 is not where its parent's content goes on"_s.arg(child);
        previousEnd = c.end;
        rebuild(doc, child, out, problem);
    }
    if (node.closeStart >= 0) {
        if (node.closeStart != previousEnd)
            problem = u"closing tag of node %1 does not follow its content"_s.arg(index);
        out += QStringView(doc.source).sliced(node.closeStart, node.end - node.closeStart);
    } else if (previousEnd != node.end) {
        problem = u"node %1 ends before or after its content"_s.arg(index);
    }
}

QString checkFindings(const bbcode::Document &doc)
{
    qsizetype previous = 0;
    for (const bbcode::Finding &f : doc.findings) {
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

} // namespace

QString checkBbcodeProperties(const QByteArray &bytes)
{
    const bbcode::Document doc = bbcode::parse(QString::fromUtf8(bytes));
    QString rebuilt;
    QString problem;
    rebuild(doc, 0, rebuilt, problem);
    if (!problem.isEmpty())
        return problem;
    if (rebuilt != doc.source)
        return u"the tree does not give back the source"_s;
    return checkFindings(doc);
}
