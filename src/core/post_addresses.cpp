/*
 * Lists the addresses in a composed post with their positions, lengths and roles. addressesInPost
 * scans the whole text for image tags, [url] tags and [url=] tags, then walks it line by line for
 * bare http(s) addresses inside Download blocks, skipping any that fall within a tag address
 * already found, and sorts everything by position. Each entry records whether isWebAddress accepts
 * it, and tag entries also whether they carry a non-web scheme. In link tags, ed2k, magnet and ftp
 * addresses are left out.
 */
#include "core/post_addresses.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression &imageTag()
{
    // The closing tag must match the opening one; an address never spans lines.
    static const QRegularExpression re(u"\\[(img|poster|shot2|shot)\\]([^\\n]*?)\\[/\\1\\]"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &plainLinkTag()
{
    // The address may hold neither "[" nor a line break.
    static const QRegularExpression re(u"\\[url\\]([^\\[\\n]*)\\[/url\\]"_s, QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &namedLinkTag()
{
    // Only the opening tag is matched; group 1 runs to the first "]".
    static const QRegularExpression re(u"\\[url=([^\\]\\n]*)\\]"_s, QRegularExpression::CaseInsensitiveOption);
    return re;
}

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
    // Position and length describe the trimmed address within the post, not the tag's whole group.
    found.position = start;
    found.length = end - start;
    found.role = role;
    found.wellFormed = isWebAddress(found.address);
    return found;
}

void addTagAddresses(const QString &post, const QRegularExpression &re, int group, AddressRole role,
                     QList<PostAddress> &out)
{
    for (auto it = re.globalMatch(post); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        PostAddress found = fromTag(post, m.capturedStart(group), m.capturedLength(group), role);
        found.otherScheme = hasOtherScheme(found.address);
        // Image addresses are kept whatever their scheme; in link tags ed2k, magnet and ftp
        // addresses are dropped, while another non-web scheme stays, marked otherScheme.
        if (!found.otherScheme || role == AddressRole::Image || !isDownloadScheme(found.address))
            out.append(found);
    }
}

// A Download block opens with its heading line ("[td2kv]Download[/td2kv]",
// "[td2kv]Download (http)[/td2kv]") and its lines run up to "[/td2col][/tr]".
bool opensDownloadBlock(QStringView line)
{
    // The line must also end, once trimmed, with "[td2col]", the cell where the block's content
    // starts.
    return line.contains(u"[td2kv]Download"_s) && line.trimmed().endsWith(u"[td2col]"_s);
}

bool closesDownloadBlock(QStringView line)
{
    return line.startsWith(u"[/td2col][/tr]"_s);
}

bool insideAny(const QList<PostAddress> &found, qsizetype position)
{
    return std::any_of(found.cbegin(), found.cend(), [position](const PostAddress &a) {
        // A zero-length entry still covers its own position.
        return position >= a.position && position < a.position + std::max<qsizetype>(a.length, 1);
    });
}

void addDownloadAddresses(const QString &post, const QList<PostAddress> &inTags, QList<PostAddress> &out)
{
    bool inBlock = false;
    qsizetype lineStart = 0;
    // Using <= reads a last line that has no break; for "a\nb" lineStart goes 0, 2, then 4, which
    // ends the loop.
    while (lineStart <= post.size()) {
        qsizetype lineEnd = post.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = post.size();
        const QStringView line = QStringView(post).sliced(lineStart, lineEnd - lineStart);
        // The closing line is tested before any scan, so addresses on it are not collected; the
        // heading line only switches inBlock on and is not scanned either.
        if (inBlock && closesDownloadBlock(line)) {
            inBlock = false;
        } else if (inBlock) {
            for (auto it = bareWebAddress().globalMatch(line); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const qsizetype position = lineStart + m.capturedStart();
                // A link written as [url=…] in a Download line is already listed.
                if (insideAny(inTags, position))
                    continue;
                out.append({.address = m.captured(), .position = position, .length = m.capturedLength(),
                            .role = AddressRole::Download, .wellFormed = isWebAddress(m.captured())});
            }
        } else if (opensDownloadBlock(line)) {
            inBlock = true;
        }
        lineStart = lineEnd + 1;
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
    QList<PostAddress> found;
    addTagAddresses(post, imageTag(), 2, AddressRole::Image, found);
    addTagAddresses(post, plainLinkTag(), 1, AddressRole::Link, found);
    addTagAddresses(post, namedLinkTag(), 1, AddressRole::Link, found);
    QList<PostAddress> downloads;
    // Downloads are gathered apart, so the inside-tag test compares only with tag addresses.
    addDownloadAddresses(post, found, downloads);
    found.append(downloads);
    // Equal positions keep scan order: images, [url], [url=], then downloads.
    std::stable_sort(found.begin(), found.end(),
                     [](const PostAddress &a, const PostAddress &b) { return a.position < b.position; });
    return found;
}
