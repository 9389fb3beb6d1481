#include "core/bbcode/post_addresses.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/bbcode/bbcode.h"

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression &bareWebAddress()
{
    static const QRegularExpression re(u"https?://[^\\s\\[\\]\"<>]*"_s, QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &otherScheme()
{
    // "ed2k://", "magnet:?", "ftp://": a scheme, but not one the web check knows.
    static const QRegularExpression re(u"^[a-z][a-z0-9+.-]*:"_s, QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool hasOtherScheme(const QString &address)
{
    return otherScheme().match(address).hasMatch() && !address.startsWith(u"http:"_s, Qt::CaseInsensitive)
           && !address.startsWith(u"https:"_s, Qt::CaseInsensitive);
}

// The download links of the sharing section that a web request cannot check
// and that are no trouble: the member's client opens them.
bool isDownloadScheme(const QString &address)
{
    return address.startsWith(u"ed2k:"_s, Qt::CaseInsensitive) || address.startsWith(u"magnet:"_s, Qt::CaseInsensitive)
        || address.startsWith(u"ftp:"_s, Qt::CaseInsensitive);
}

// The address inside a tag: blanks around it dropped, and in [url=…] one pair
// of enclosing quotes, which the forum accepts too.
PostAddress fromTag(const QString &post, qsizetype start, qsizetype length, AddressRole role)
{
    qsizetype end = start + length;
    while (start < end && post.at(start).isSpace())
        ++start;
    while (end > start && post.at(end - 1).isSpace())
        --end;
    if (end - start >= 2 && post.at(start) == post.at(end - 1) && (post.at(start) == u'"' || post.at(start) == u'\'')) {
        ++start;
        --end;
    }
    PostAddress found;
    found.address = post.sliced(start, end - start);
    found.position = start;
    found.length = end - start;
    found.role = role;
    found.wellFormed = isWebAddress(found.address);
    return found;
}

bool isElement(const bbcode::Node &node, QStringView name)
{
    return node.kind == bbcode::NodeKind::Element && node.tag()->name == name;
}

bool isImageTag(const bbcode::Node &node)
{
    return node.kind == bbcode::NodeKind::Element && node.tag()->image;
}

// The address a picture or link element holds, if it holds one in the way
// the forum reads: a closed tag on one line, the address as its content or,
// for [url=…], as its value.
std::optional<PostAddress> addressOf(const bbcode::Document &doc, const bbcode::Node &node)
{
    const bool image = isImageTag(node) && !node.hasValue;
    const bool link = isElement(node, u"url");
    if ((!image && !link) || node.closeStart < 0)
        return std::nullopt;
    const AddressRole role = image ? AddressRole::Image : AddressRole::Link;
    if (link && node.hasValue) {
        // "[url=" then the value up to the opening tag's "]".
        const qsizetype valueStart = node.start + node.tag()->name.size() + 2;
        return fromTag(doc.source, valueStart, node.openEnd - 1 - valueStart, role);
    }
    const QStringView content = doc.inner(node);
    if (content.contains(u'\n') || (link && content.contains(u'[')))
        return std::nullopt;
    return fromTag(doc.source, node.openEnd, content.size(), role);
}

// A Download block is a heading cell "[td2kv]Download…[/td2kv]" and the
// "[td2col]" cell after it, whose lines hold the sharing section's links.
// Marks those cells, by node index.
std::vector<bool> downloadCells(const bbcode::Document &doc)
{
    std::vector<bool> cells(doc.nodes.size(), false);
    qsizetype headingEnd = -1; // the end of a heading whose cell is still to come
    for (size_t i = 0; i < doc.nodes.size(); ++i) {
        const bbcode::Node &node = doc.nodes[i];
        if (isElement(node, u"td2kv") && doc.inner(node).trimmed().startsWith(u"Download")) {
            headingEnd = node.end;
        } else if (headingEnd >= 0 && isElement(node, u"td2col") && node.start >= headingEnd) {
            cells[i] = true;
            headingEnd = -1;
        }
    }
    return cells;
}

// Whether the text node lies in a Download cell, outside any picture or link
// element, whose addresses are listed as theirs.
bool inDownloadLines(const bbcode::Document &doc, const std::vector<bool> &cells, int textNode)
{
    for (int up = doc.nodes[textNode].parent; up >= 0; up = doc.nodes[up].parent) {
        if (cells[up])
            return true;
        if (isImageTag(doc.nodes[up]) || isElement(doc.nodes[up], u"url"))
            return false;
    }
    return false;
}

void addDownloadAddresses(const bbcode::Document &doc, QList<PostAddress> &out)
{
    const std::vector<bool> cells = downloadCells(doc);
    for (size_t i = 0; i < doc.nodes.size(); ++i) {
        const bbcode::Node &text = doc.nodes[i];
        if (text.kind != bbcode::NodeKind::Text || !inDownloadLines(doc, cells, int(i)))
            continue;
        const QString words = doc.text(text).toString();
        for (auto it = bareWebAddress().globalMatch(words); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out.append({.address = m.captured(), .position = text.start + m.capturedStart(),
                        .length = m.capturedLength(), .role = AddressRole::Download,
                        .wellFormed = isWebAddress(m.captured())});
        }
    }
}

} // namespace

bool isWebAddress(const QString &address)
{
    if (address.isEmpty() || std::any_of(address.cbegin(), address.cend(), [](QChar c) { return c.isSpace(); }))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

QList<PostAddress> addressesInPost(const QString &post)
{
    // Read as the preview and the tag check read it.
    const bbcode::Document doc = bbcode::parse(post);
    QList<PostAddress> found;
    for (const bbcode::Node &node : doc.nodes) {
        std::optional<PostAddress> address = addressOf(doc, node);
        if (!address)
            continue;
        address->otherScheme = hasOtherScheme(address->address);
        if (!address->otherScheme || address->role == AddressRole::Image || !isDownloadScheme(address->address))
            found.append(*address);
    }
    addDownloadAddresses(doc, found);
    std::stable_sort(found.begin(), found.end(),
                     [](const PostAddress &a, const PostAddress &b) { return a.position < b.position; });
    return found;
}
