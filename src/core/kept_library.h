#pragma once

#include <QString>

// Opens the shared library `fileName` and finds `symbol` in it. A library
// that has the symbol stays open until the program ends, because objects its
// code made may live that long; it is owned here, so nothing is left unowned
// at exit. On failure returns null and says why in `error`; on success
// `openedFileName`, when given, gets the file the library was opened from.
QFunctionPointer resolveInKeptLibrary(const QString &fileName, const char *symbol, QString *error,
                                      QString *openedFileName = nullptr);

// The module `baseName` beside the running executable, or `overridden`
// when a test has named another file.
QString moduleBesideExecutable(const QString &baseName, const QString &overridden = {});
