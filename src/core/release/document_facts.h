#pragma once

#include <QByteArray>
#include <QString>

// What the document modules read from a book or magazine file: a PDF through
// Poppler, an EPUB, CBZ or CBR through libarchive.
struct DocumentFacts {
    int pages = 0;
    QString title;
    QString author;
    QString publisher;
    QString date;        // as the document writes it ("2011-05-03", "2011")
    QString language;    // "pt-BR", "en"
    QString description;
    QString identifiers; // the package's identifiers and the first pages' text, where an ISBN may stand
    QByteArray cover;    // the cover picture (a PDF's first page, rendered as PNG)
    QString coverMime;
};

// A module's entry: fills `facts` from the file at `path`; false with the
// reason in `error` when the file cannot be read.
using ReadDocumentFunction = bool (*)(const QString &path, DocumentFacts *facts, QString *error);
inline constexpr char readPdfSymbol[] = "rozevuz_read_pdf";
inline constexpr char readArchiveSymbol[] = "rozevuz_read_archive";
