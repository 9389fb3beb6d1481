// Books and magazines read through the document modules: a PDF written with
// QPdfWriter (pages, title, author, an ISBN on page 1), an EPUB and a CBZ
// written with libarchive's writer, a PDF cut in half, and a comic whose
// picture unpacks to a gigabyte, of which only the listing is read.
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

#include "core/modules/module_loader.h"
#include "core/release/book_reader.h"
#include "core/release/release_fields.h"
#include "core/tabs/tabs.h"
#include "release_fields_map.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

namespace {

// The author goes in as dc:creator inside the document's XMP packet;
// aPdfGivesItsPagesTitleAuthorAndIsbn expects it back in edt_autorebook.
const QByteArray xmpAuthor = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
    "<dc:creator><rdf:Seq><rdf:li>Machado de Assis</rdf:li></rdf:Seq></dc:creator>\n"
    "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";

// newPage is called only between pages, so the file holds exactly the number asked for; the first
// page carries the title and an ISBN, the others a chapter heading; painter.end reports whether
// the painting succeeded.
bool writePdf(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setTitle(u"Dom Casmurro"_s);
    writer.setDocumentXmpMetadata(xmpAuthor);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        // The ISBN is written with hyphens; the reader is expected to give back only its thirteen
        // digits.
        painter.drawText(QPointF(200, 400), page == 0 ? u"Dom Casmurro - ISBN 978-85-359-1484-9"_s
                                                      : u"Capítulo %1"_s.arg(page));
    }
    return painter.end();
}

// Exactly one of bytes and zeros is used for an entry: a positive zeros makes writeZip ignore
// bytes.
struct Entry {
    QString name;
    QByteArray bytes;
    qint64 zeros = 0; // instead of bytes: this many zero bytes, written a megabyte at a time
};

// ok accumulates every step; once it is false, later headers and data are skipped, but each entry
// is still freed and the archive is still closed and freed.
bool writeZip(const QString &path, const QList<Entry> &entries)
{
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    const QByteArray megabyte(1024 * 1024, '\0');
    for (const Entry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.toUtf8().constData());
        // The size is declared before the data; for a zero-filled entry it is the count of zeros,
        // so 1 << 30 declares a gigabyte.
        archive_entry_set_size(entry, e.zeros > 0 ? e.zeros : e.bytes.size());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        ok = ok && archive_write_header(a, entry) == ARCHIVE_OK;
        if (e.zeros > 0) {
            // Writes whole megabytes; a gigabyte is 2^30 / 2^20 = 1024 writes, and
            // archive_write_data must report the full megabyte each time.
            for (qint64 written = 0; ok && written < e.zeros; written += megabyte.size())
                ok = archive_write_data(a, megabyte.constData(), size_t(megabyte.size())) == megabyte.size();
        } else {
            ok = ok && archive_write_data(a, e.bytes.constData(), size_t(e.bytes.size())) == e.bytes.size();
        }
        archive_entry_free(entry);
    }
    // The close comes first, so it runs even after an earlier failure; written the other way
    // round, a false ok would skip it.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

// The manifest marks images/capa.jpg as the cover image; the path is relative to the package
// document, which is why the EPUB test stores the picture at OEBPS/images/capa.jpg.
const QByteArray package = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"id\">\n"
    "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
    "<dc:identifier id=\"id\">urn:isbn:9788535914849</dc:identifier>\n"
    "<dc:title>Memórias Póstumas de Brás Cubas</dc:title>\n"
    "<dc:creator>Machado de Assis</dc:creator>\n"
    "<dc:publisher>Editora Exemplo</dc:publisher>\n"
    "<dc:date>1881-03-15</dc:date>\n"
    "<dc:language>pt-BR</dc:language>\n"
    "<dc:description>Um defunto autor conta a sua vida.</dc:description>\n"
    "</metadata>\n"
    "<manifest><item id=\"capa\" href=\"images/capa.jpg\" media-type=\"image/jpeg\" properties=\"cover-image\"/></manifest>\n"
    "</package>";

// Reads with the book reader alone, so these facts come only from that reader.
release::ReleaseFacts readBook(const QString &path)
{
    BookReleaseReader reader;
    return release::readRelease(path, {&reader});
}


} // namespace

class TestReleaseBook : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test points the loader at the built modules; cleanup resets both, so the missing
        // module set by aMissingModuleIsSaid does not carry into the next test.
        setModuleFileForTests(RunTimeModule::Pdf, QStringLiteral(ROZEVUZ_PDF_MODULE));
        setModuleFileForTests(RunTimeModule::Archive, QStringLiteral(ROZEVUZ_ARCHIVE_MODULE));
    }
    void cleanup()
    {
        resetModuleForTests(RunTimeModule::Pdf);
        resetModuleForTests(RunTimeModule::Archive);
    }

    void aPdfGivesItsPagesTitleAuthorAndIsbn()
    {
        QTemporaryDir dir;
        QVERIFY(writePdf(dir.filePath(u"dom-casmurro.pdf"_s), 3));
        const release::ReleaseFacts facts = readBook(dir.filePath(u"dom-casmurro.pdf"_s));
        // No notes means the reader raised no complaint about the file.
        QCOMPARE(facts.notes, QStringList());
        QCOMPARE(facts.pages, 3);
        QCOMPARE(facts.ids.isbn, u"9788535914849"_s);
        // The cover bytes begin with the PNG signature.
        QVERIFY(facts.document.cover.startsWith("\x89PNG"));
        const QMap<QString, QString> fields = testsupport::releaseFieldsOn(u"tbs_ebooks"_s, facts);
        QCOMPARE(fields.value(u"edt_nomeebook"_s), u"Dom Casmurro"_s);
        QCOMPARE(fields.value(u"edt_autorebook"_s), u"Machado de Assis"_s);
        QCOMPARE(fields.value(u"edt_paginasebook"_s), u"3"_s);
        QCOMPARE(fields.value(u"edt_formatoebook"_s), u"PDF"_s);
        // The lookup query for the ebook tab is built from the ISBN in the facts.
        QCOMPARE(release::lookupQueryOf(*findTab(u"tbs_ebooks"_s), facts), u"isbn:9788535914849"_s);
    }

    void aPdfCutInHalfEndsInAMessageOrAPartialFill()
    {
        QTemporaryDir dir;
        QVERIFY(writePdf(dir.filePath(u"inteiro.pdf"_s), 20));
        const QByteArray whole = testsupport::readBytes(dir.filePath(u"inteiro.pdf"_s));
        // The copy keeps the first half of the bytes, which Poppler may or may not parse, and its
        // name carries a year.
        QVERIFY(testsupport::writeBytes(dir.filePath(u"Livro Cortado 2010.pdf"_s), whole.left(whole.size() / 2)));
        const release::ReleaseFacts facts = readBook(dir.filePath(u"Livro Cortado 2010.pdf"_s));
        // Exactly one must hold: either notes with no pages, or pages with no notes. For example,
        // no notes and zero pages gives true != true, which fails.
        QVERIFY(facts.notes.isEmpty() != (facts.pages == 0));
        // What the name and the size say is there whatever Poppler made of it.
        const QMap<QString, QString> fields = testsupport::releaseFieldsOn(u"tbs_ebooks"_s, facts);
        QVERIFY(fields.contains(u"edt_tamanhoebook"_s));
        // The year comes from the file name, since the cut file may give nothing.
        QCOMPARE(fields.value(u"edt_anoebook"_s), u"2010"_s);
    }

    void anEpubGivesItsPackageDocumentAndCover()
    {
        QTemporaryDir dir;
        // The length is given, so all nine bytes go in as written, and the cover read back is
        // compared with them exactly.
        const QByteArray cover("\xFF\xD8\xFF\xE0 capa", 9);
        QVERIFY(writeZip(dir.filePath(u"bras-cubas.epub"_s),
                         {{u"mimetype"_s, "application/epub+zip"},
                          {u"META-INF/container.xml"_s, "<container/>"},
                          {u"OEBPS/content.opf"_s, package},
                          {u"OEBPS/images/capa.jpg"_s, cover}}));
        const release::ReleaseFacts facts = readBook(dir.filePath(u"bras-cubas.epub"_s));
        QCOMPARE(facts.notes, QStringList());
        QCOMPARE(facts.document.cover, cover);
        QCOMPARE(facts.ids.isbn, u"9788535914849"_s);
        const QMap<QString, QString> fields = testsupport::releaseFieldsOn(u"tbs_ebooks"_s, facts);
        QCOMPARE(fields.value(u"edt_nomeebook"_s), u"Memórias Póstumas de Brás Cubas"_s);
        QCOMPARE(fields.value(u"edt_autorebook"_s), u"Machado de Assis"_s);
        QCOMPARE(fields.value(u"edt_editoraebook"_s), u"Editora Exemplo"_s);
        QCOMPARE(fields.value(u"edt_anoebook"_s), u"1881"_s);
        QCOMPARE(fields.value(u"cbb_idiomaebook"_s), u"Português"_s);
        QCOMPARE(fields.value(u"mem_sinopseebook"_s), u"Um defunto autor conta a sua vida."_s);
        QCOMPARE(fields.value(u"edt_formatoebook"_s), u"EPUB"_s);
    }

    void aComicArchiveCountsItsPicturesAndTakesTheFirstAsCover()
    {
        QTemporaryDir dir;
        // Stored out of order: the cover must come from 001.jpg, the first by name, and the text
        // file is not counted, leaving three pages.
        QVERIFY(writeZip(dir.filePath(u"Revista Exemplo 2010.cbz"_s),
                         {{u"003.jpg"_s, "terceira"}, {u"001.jpg"_s, "primeira"}, {u"002.png"_s, "segunda"},
                          {u"leia.txt"_s, "não é página"}}));
        const release::ReleaseFacts facts = readBook(dir.filePath(u"Revista Exemplo 2010.cbz"_s));
        QCOMPARE(facts.pages, 3);
        QCOMPARE(facts.document.cover, QByteArray("primeira"));
        const QMap<QString, QString> fields = testsupport::releaseFieldsOn(u"tbs_revistas"_s, facts);
        QCOMPARE(fields.value(u"edt_paginasrev"_s), u"3"_s);
        QCOMPARE(fields.value(u"edt_formatorev"_s), u"CBZ"_s);
    }

    void anArchiveBombIsReadOnlyForItsListing()
    {
        QTemporaryDir dir;
        // A gigabyte of zeros compresses to little, and the size check below confirms the archive
        // stayed under 20 MiB.
        QVERIFY(writeZip(dir.filePath(u"bomba.cbz"_s), {{u"001.jpg"_s, {}, qint64(1) << 30}, {u"002.jpg"_s, "x"}}));
        QVERIFY(QFileInfo(dir.filePath(u"bomba.cbz"_s)).size() < 20 * 1024 * 1024);
        const release::ReleaseFacts facts = readBook(dir.filePath(u"bomba.cbz"_s));
        // Both pictures are counted from the listing alone, without unpacking the gigabyte.
        QCOMPARE(facts.pages, 2);
        QVERIFY(facts.document.cover.isEmpty()); // a gigabyte is no cover
    }

    void aMissingModuleIsSaid()
    {
        // The module set in init is marked missing for this test only; cleanup puts it back.
        setModuleMissingForTests(RunTimeModule::Pdf);
        QTemporaryDir dir;
        QVERIFY(writePdf(dir.filePath(u"livro.pdf"_s), 1));
        const release::ReleaseFacts facts = readBook(dir.filePath(u"livro.pdf"_s));
        QCOMPARE(facts.missingModules.size(), 1);
        // The note about the missing module names the module file the user lacks.
        QVERIFY(facts.missingModules.first().contains(u"rozevuz_pdf"_s));
    }
};

QTEST_MAIN(TestReleaseBook)
#include "test_release_book.moc"
