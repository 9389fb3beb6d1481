/*
 * Reads one book or magazine file of a release through a run-time module looked up by symbol: a
 * PDF through the Pdf module, any EPUB, CBZ or CBR through the Archive module. If the module
 * cannot be loaded, a sentence goes to missingModules. If the file cannot be read, a note is
 * added. If the read succeeds, the results go to facts.document and facts.pages, and ids are
 * sought in its identifiers text.
 */
#include "core/release/book_reader.h"

#include <QFileInfo>

#include "core/modules/module_loader.h"

using namespace Qt::StringLiterals;

// The module table lists the functions asked for here.
static_assert(moduleHasEntry(RunTimeModule::Pdf, readPdfSymbol));
// These checks fail the build if the module table stops listing either symbol that read() resolves
// at run time.
static_assert(moduleHasEntry(RunTimeModule::Archive, readArchiveSymbol));

void BookReleaseReader::read(release::ReleaseFacts &facts)
{
    const QList<release::ReleaseFile> books =
        release::filesWithExtension(facts.listing, {u"pdf"_s, u"epub"_s, u"cbz"_s, u"cbr"_s});
    if (books.isEmpty())
        return;
    const release::ReleaseFile &book = books.first();
    // The suffix is compared without regard to case, so "LIVRO.PDF" also takes the Pdf module;
    // every other match in the list goes to the Archive module.
    const bool pdf = QFileInfo(book.relativePath).suffix().compare(u"pdf"_s, Qt::CaseInsensitive) == 0;
    const RunTimeModule module = pdf ? RunTimeModule::Pdf : RunTimeModule::Archive;
    QString error;
    const auto readDocument = reinterpret_cast<ReadDocumentFunction>(
        resolveModuleSymbol(module, pdf ? readPdfSymbol : readArchiveSymbol, &error));
    if (!readDocument) {
        facts.missingModules.append(u"o módulo dos documentos ("_s + moduleName(module)
                                    + u") não pôde ser carregado: "_s + error);
        return;
    }
    QString reason;
    // The document is filled in place, so on failure facts.document may hold whatever the module
    // wrote before it gave up.
    if (!readDocument(book.path, &facts.document, &reason)) {
        facts.notes.append(book.relativePath + u": "_s + reason + u'.');
        return;
    }
    facts.pages = facts.document.pages;
    // findIds keeps ids already set, and readRelease reads the NFO before any reader runs, so an
    // ISBN from the NFO wins over one found here.
    release::findIds(facts.document.identifiers, facts.ids);
}
