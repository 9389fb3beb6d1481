#pragma once

#include <QString>
#include <QStringList>

// Run-time modules: the shared libraries that carry a heavy library (the
// browser engine, the network, ...) so that the program's start-up never links
// it. Every module is opened through this one loader, the first time it is
// needed, and stays open until the program ends, because objects its code
// made may live that long.
//
// A module is named without prefix or suffix ("rozevuz_webview" is the file
// librozevuz_webview.so) and is looked for, in this order:
//   1. beside the executable (a build tree, a portable copy);
//   2. in the installed library folder under the executable's own prefix
//      (bin/../lib/<multiarch>/rozevuz), so an installed tree works under
//      whatever prefix it is put.
// The CMake function rozevuz_add_module() builds a module to the first place
// and installs it to the second.
//
// Adding a module: declare it with rozevuz_add_module(), export one
// extern "C" factory from it, and call resolveModuleSymbol() with its name
// and the factory's symbol where it is first needed.

// Where the symbols a module uses are looked for first when it is opened. A
// module that brings many libraries the executable does not link (the
// windows bring the whole widget toolkit) opens quicker searching its own
// libraries first: otherwise each of its thousands of symbols is first looked
// for in every library the executable loaded. Sanitizer builds always search
// the program first, since their run-time cannot work the other way.
enum class SymbolSearch { ProgramFirst, OwnLibrariesFirst };

// The function `symbol` of the module `module`, opening the module on the
// first call. On failure returns null and says, for each place tried, why
// in `error`.
QFunctionPointer resolveModuleSymbol(const QString &module, const char *symbol, QString *error,
                                     SymbolSearch search = SymbolSearch::ProgramFirst);

// Whether `module` is open in this process already.
bool moduleLoaded(const QString &module);

// The files `module` is looked for at, in order, by an executable in `executableDir`.
QStringList moduleCandidates(const QString &module, const QString &executableDir);

// Opens `module` as an executable in `executableDir` would, and returns the
// file it was opened from, or an empty string with the reasons in `error`.
// For the installed-tree test; the program itself uses resolveModuleSymbol().
QString loadModuleFrom(const QString &module, const QString &executableDir, const char *symbol, QString *error);

// The test seam. Tests name the file that `module` is opened from, or say it
// is missing; either forgets what was opened before, so the next
// resolveModuleSymbol() opens afresh. resetModuleForTests() restores the search.
void setModuleFileForTests(const QString &module, const QString &fileName);
void setModuleMissingForTests(const QString &module);
void resetModuleForTests(const QString &module);
