#pragma once

#include <QByteArray>
#include <QString>

// Every text file the program reads or writes (tempcod.txt, saved codes,
// config.ini) is Windows-1252 with CR LF line ends.
namespace textcodec {

// Windows-1252 bytes with CR LF line ends. A character the code page cannot
// hold becomes a numeric character reference ("&#26085;"), which is what a
// browser sends for it from a Windows-1252 page: nothing is lost.
QByteArray encode(const QString &text);

// The same, appended to `out`: a text composed piece by piece is encoded as
// it grows, with no copy of the whole in UTF-16.
void appendEncoded(QByteArray &out, QStringView text);

// Windows-1252 bytes to text; line ends are left as they are.
QString decode(const QByteArray &bytes);

// The Windows-1252 byte for `c`, or -1 when the code page has none.
int byteFor(char32_t c);

} // namespace textcodec
