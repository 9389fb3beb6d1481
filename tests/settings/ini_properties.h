#pragma once

#include <QByteArray>
#include <QString>

// What must hold for any bytes at all in config.ini: reading stays within the
// value limit, setting a key reads back as set, leaves the other keys as they
// were, changes no line but the key's own, and setting it again changes
// nothing. Returns an empty string when all holds, otherwise what broke.
// Shared by the fuzzer and the corpus replay test.
QString checkIniProperties(const QByteArray &bytes);
