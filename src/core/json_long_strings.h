#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Index of the quote that closes the JSON string whose opening quote is at
// `open`, skipping escaped characters, or -1 when the text ends first. The
// one scanner of JSON strings: the long-string taker and the form reader's
// repeated-key search both use it.
qsizetype closingQuote(QByteArrayView json, qsizetype open);

// Qt's JSON reader holds a long string value several times over while it
// reads it (its own copy of the text, the document's, the text it hands
// out): for a big memo that is most of the program's memory. The form reader
// takes the long member values out of the bytes first, decoding each once,
// and leaves in each one's place a short stand-in padded with spaces to the
// same length, so the JSON reader checks the rest as before and reports any
// error at the same position.
class LongJsonStrings
{
public:
    // Takes every member value (a string after a colon) longer than
    // `threshold` bytes out of `json`, which is changed in place and must not
    // be shared. A string the JSON reader would refuse is left where it is.
    // Every line break of a taken text (CR LF, LF, CR) reads as CR LF, as a
    // memo keeps it and the post writes it, so the form needs no copy of it.
    void takeFrom(QByteArray &json, qsizetype threshold = 4096);

    // The text of a string value: a taken string's own text, otherwise the
    // value's. A stand-in carries a random mark no file can foresee.
    QString text(const QJsonValue &value) const;

private:
    QString m_mark; // NUL, the random mark, a colon; the index follows
    QStringList m_texts;
};
