#pragma once

#include <QString>
#include <QStringList>

namespace memo {

// Splits a memo's text into its lines. CR LF, LF and a lone CR all end a line;
// a final line break adds no empty line, so "" has no lines and "\r\n" has one
// empty line.
QStringList lines(const QString &text);

// Any line break (CR LF, LF, CR) becomes CR LF.
QString withCrLf(const QString &text);

// Any line break (CR LF, LF, CR) becomes LF, in one pass.
QString withLf(const QString &text);

} // namespace memo
