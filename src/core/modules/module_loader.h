#pragma once

#include <QString>
#include <QStringList>

#include "core/modules/module_table.h"

// Run-time modules: the shared libraries that carry a heavy library (the
// browser engine, the network, ...) so that the program's start-up never links
// it. Every module is opened through this one loader, the first time it is
// needed, and stays open until the program ends, because objects its code
// made may live that long.
//
// A module is its row in the module table (core/modules/module_table.h); its
// name there has no prefix or suffix ("rozevuz_webview" is the file
// librozevuz_webview.so). It is looked for, in this order:
//   1. beside the executable (a build tree, a portable copy);
//   2. in the installed library folder under the executable's own prefix
//      (bin/../lib/<multiarch>/rozevuz), so an installed tree works under
//      whatever prefix it is put.
// The CMake function rozevuz_add_module() builds a module to the first place
// and installs it to the second.
//
// Adding a module: declare it with rozevuz_add_module(), give it its row in
// the module table, export the extern "C" functions the row lists, and call
// resolveModuleSymbol() with the module and a function where it is first
// needed. A function the row does not list is refused.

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
QFunctionPointer resolveModuleSymbol(RunTimeModule module, const char *symbol, QString *error,
                                     SymbolSearch search = SymbolSearch::ProgramFirst);

// Whether `module` is open in this process already.
bool moduleLoaded(RunTimeModule module);

// The files `module` is looked for at, in order, by an executable in `executableDir`.
QStringList moduleCandidates(RunTimeModule module, const QString &executableDir);

// Opens `module` as an executable in `executableDir` would, and returns the
// file it was opened from, or an empty string with the reasons in `error`.
// For the installed-tree test; the program itself uses resolveModuleSymbol().
QString loadModuleFrom(RunTimeModule module, const QString &executableDir, const char *symbol, QString *error);

// The test seam. Tests name the file that `module` is opened from, or say it
// is missing; either forgets what was opened before, so the next
// resolveModuleSymbol() opens afresh. resetModuleForTests() restores the search.
void setModuleFileForTests(RunTimeModule module, const QString &fileName);
void setModuleMissingForTests(RunTimeModule module);
void resetModuleForTests(RunTimeModule module);
