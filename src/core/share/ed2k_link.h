#pragma once

#include <QByteArray>
#include <QString>

// One file's ed2k link, `ed2k://|file|NAME|SIZE|MD4|h=AICH|/`, written as
// `rhash --ed2k-link` writes it: the name percent-encoded but for letters,
// digits and "-_.~" (so a `|`, a space or a control character cannot break
// the link), the MD4 in lower-case hexadecimal and the AICH root in
// lower-case base32.
QString ed2kLink(const QString &fileName, qint64 size, const QByteArray &md4, const QByteArray &aich);

// RFC 4648 base32 in lower case, without padding.
QString base32(const QByteArray &bytes);
