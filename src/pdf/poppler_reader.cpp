// A PDF read through Poppler's Qt 6 binding, in a module of its own so that
// the program links Poppler only when a release with a PDF is read.
#include <poppler/qt6/poppler-qt6.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <memory>

#include "core/release/document_facts.h"

using namespace Qt::StringLiterals;

namespace {

// The text of the first pages, where a book prints its ISBN.
constexpr int pagesSearched = 3;
// The first page as a cover: about 600 pixels tall for an A4 page.
constexpr double coverDpi = 72;

// The author of the document's XMP metadata (dc:creator), for files whose
// information dictionary has none.
QString xmpCreator(const QString &xmp)
{
    static const QRegularExpression creator(u"<dc:creator>.*?<rdf:li[^>]*>([^<]+)</rdf:li>"_s,
                                            QRegularExpression::DotMatchesEverythingOption);
    return creator.match(xmp).captured(1).trimmed();
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool rozevuz_read_pdf(const QString &path, DocumentFacts *facts,
                                                                          QString *error)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked()) {
        *error = document ? u"o PDF está protegido por senha"_s : u"não é um PDF que o Poppler leia"_s;
        return false;
    }
    *facts = DocumentFacts();
    facts->pages = document->numPages();
    facts->title = document->info(u"Title"_s).trimmed();
    facts->author = document->info(u"Author"_s).trimmed();
    if (facts->author.isEmpty())
        facts->author = xmpCreator(document->metadata());
    if (const QDateTime created = document->date(u"CreationDate"_s); created.isValid())
        facts->date = created.date().toString(Qt::ISODate);
    for (int i = 0; i < std::min(pagesSearched, facts->pages); ++i) {
        if (const std::unique_ptr<Poppler::Page> page = document->page(i))
            facts->identifiers += page->text(QRectF()) + u'\n';
    }
    if (facts->pages > 0) {
        if (const std::unique_ptr<Poppler::Page> first = document->page(0)) {
            const QImage image = first->renderToImage(coverDpi, coverDpi);
            if (!image.isNull()) {
                facts->cover = png(image);
                facts->coverMime = u"image/png"_s;
            }
        }
    }
    return true;
}
