#pragma once

#include <QJsonObject>
#include <QStringList>

#include <functional>

#include "core/release/release_facts.h"
#include "core/release/release_fields.h"

class QTextStream;

namespace release {

// The readers for a kind of release (MediaInfo for a video, ...), made by the
// layer that knows the modules.
using ReadersForKind = std::function<ReleaseReaders(ReleaseKind)>;

// Everything read, as `rozevuz release --facts` prints it: "name" (each part
// absent when the name does not say it), "ids", "files" (path and size),
// "total_size", and "nfo", "streams", "tracks", "pages", "notes" where they
// apply.
QJsonObject factsJson(const ReleaseFacts &facts);

// The form file of `tab` with the values that the files give and that a
// fill of a tab at its opening state would tick.
QJsonObject releaseFormJson(const TabDef &tab, const ReleaseFacts &facts);

// `rozevuz release SHEET PATH [-o FORM.json] [--facts]`: reads PATH (a file
// or a folder) as the tab's "Ler arquivos..." does and writes the form file
// (standard output without -o or with "-"), or with --facts the facts as
// JSON. Exit status 0 read; 2 bad arguments or PATH unreadable; 3 a module
// the release needs is missing (or the output could not be written).
int runReleaseCommand(const QStringList &args, QTextStream &out, QTextStream &err, const ReadersForKind &readers);

} // namespace release
