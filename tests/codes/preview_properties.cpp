#include "preview_properties.h"

#include <QRegularExpression>

#include "codes/preview_html.h"
#include "core/bbcode/bbcode.h"

using namespace Qt::StringLiterals;

namespace {

// The deepest the HTML's elements nest. The renderer's own elements are
// counted as Qt reads them: a tag opens, its closing tag closes, <br>,
// <img> and <li> (closed by the list) stand alone.
int deepestNesting(const QString &html)
{
    static const QRegularExpression tag(u"<(/?)([a-z]+)[^>]*>"_s);
    int depth = 0;
    int deepest = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2);
        if (name == u"br" || name == u"img" || name == u"li" || name == u"html" || name == u"body")
            continue;
        depth += m.captured(1).isEmpty() ? 1 : -1;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

} // namespace

QString checkPreviewProperties(const QByteArray &bytes)
{
    const bbcode::Document doc = bbcode::parse(QString::fromUtf8(bytes));
    const preview::Html html = preview::render(doc, preview::shownCharacters);
    if (!html.html.startsWith(u"<html><body>") || !html.html.endsWith(u"</body></html>"))
        return u"the rich text is not one whole page"_s;
    // A level of the post opens at most a table, its row and its cell, and
    // a cell of the template sets its own bold.
    constexpr int elementsPerLevel = 4;
    if (const int deepest = deepestNesting(html.html); deepest > preview::maxShownDepth * elementsPerLevel)
        return u"the rich text nests %1 elements deep"_s.arg(deepest);
    for (qsizetype at = html.html.indexOf(u"preview-image:"); at >= 0;
         at = html.html.indexOf(u"preview-image:", at + 1)) {
        const qsizetype end = html.html.indexOf(u'"', at);
        const qsizetype index = preview::imageIndex(html.html.sliced(at, end - at));
        if (index < 0 || index >= html.images.size())
            return u"the rich text names an image that is not in the list"_s;
    }
    return {};
}
