#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Index of the quote that closes the JSON string whose opening quote is at
// `open`, skipping escaped characters, or -1 when the text ends first. The
// one scanner of JSON strings: the long-string taker and the form reader's
// repeated-key search both use it.
qsizetype closingQuote(QByteArrayView json, qsizetype open);

class LongJsonStrings;

// Qt's JSON reader lets through what JSON refuses inside a string: a raw
// control character (NUL, the escape that starts a terminal colour code), an
// unknown escape ("\q"), half of a surrogate pair ("\ud800" alone). Returns
// the first such problem in `json`, in one line with its position (in the
// file as it was before `taken` took its strings out), or an empty string.
QString jsonStringProblem(QByteArrayView json, const LongJsonStrings &taken);
QString jsonStringProblem(QByteArrayView json);

// Qt's JSON reader holds a long string value several times over while it
// reads it (its own copy of the text, the document's, the text it hands
// out): for a big memo that is most of the program's memory. The form reader
// takes the long member values out of the bytes first, reading each in one
// pass that checks and decodes it together, and leaves a short stand-in in
// its place; the rest of the document closes up behind it, so the later
// readers walk only the short remainder. Positions in what is left map back
// to the file's own, so an error is reported where it is in the file.
class LongJsonStrings
{
public:
    // Takes every member value (a string after a colon) longer than
    // `threshold` bytes, and every one that starts with U+FEFF (which Qt's
    // reader would drop, where JSON makes it a character of the text), out
    // of `json` and returns the document left, stand-ins
    // in their places. `json` is only read (it may be a mapped file), and is
    // not needed afterwards. A string the JSON reader would refuse is left
    // where it is. Every line break of a taken text (CR LF, LF, CR) reads as
    // CR LF, as a memo keeps it and the post writes it, so the form needs no
    // copy of it.
    //
    // While a long string is read, `passed` is told now and then the offset
    // in `json` the reading has come to; the bytes before it are seldom read
    // again (only when a string is given up and left for the JSON reader).
    using Progress = std::function<void(qsizetype offset)>;
    static constexpr qsizetype longFrom = 4096;
    QByteArray takeFrom(QByteArrayView json, qsizetype threshold = longFrom, const Progress &passed = {});

    // The text of a string value: a taken string's own text, otherwise the
    // value's. A stand-in carries a random mark no file can foresee.
    QString text(const QJsonValue &value) const;

    // Where a position in the document left by takeFrom() was in the file.
    qsizetype originalPosition(qsizetype position) const;

private:
    // From `end` (a stand-in's end in the document left) on, positions lie
    // `shift` bytes further on in the file.
    struct Shift
    {
        qsizetype end;
        qsizetype shift;
    };

    QString m_mark; // NUL, the random mark, a colon; the index follows
    QStringList m_texts;
    QList<Shift> m_shifts;
};
