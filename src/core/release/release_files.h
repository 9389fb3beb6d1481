#pragma once

#include <QList>
#include <QString>

#include <functional>

// The files of a release on disk: the member picks one file or a whole
// folder, and everything read from the release (its name, NFO, streams, tags,
// pages) starts from this listing. Only names and sizes are read here.
namespace release {

struct ReleaseFile {
    QString path;         // absolute, as reached inside the chosen folder
    QString relativePath; // from the chosen folder ("CD1/filme.avi"); the file's name for a single file
    qint64 size = 0;
};

struct ReleaseListing {
    QString root;      // the chosen file or folder, absolute and without links
    bool isFolder = false;
    QList<ReleaseFile> files; // in name order: folder by folder, numbers by their value
    qint64 totalSize = 0;
    // The walk stopped at the entry limit or was cancelled: the files are the
    // ones seen so far.
    bool truncated = false;
    bool cancelled = false;
    int skippedLinks = 0; // links leading out of the folder, or to folders
    QString error;        // set when the chosen path cannot be read at all
};

struct WalkLimits {
    int maxDepth = 4;        // levels of folders below the chosen one, itself included
    int maxEntries = 10000;  // every entry read counts, kept or left out
    // Asked between entries; true stops the walk (the window's "Cancelar").
    std::function<bool()> cancelled;
    // Told the number of entries read so far, every few hundred entries.
    std::function<void(int entriesRead)> progress;
};

// Walks `path`. A folder is walked to `limits.maxDepth` levels and
// `limits.maxEntries` entries. Hidden files, sample files and folders, and
// anything that is not a regular file (a device, a pipe, a socket) are left
// out. Nothing outside the chosen folder is reached: a link is followed only
// to a regular file inside it that the walk has not listed already, and a
// link to a folder is never followed (its files are inside the folder and
// walked anyway, or outside it), so link loops end. A single file is listed
// as it is, whatever its name.
ReleaseListing walkRelease(const QString &path, const WalkLimits &limits = {});

// Whether a file or folder name marks a sample of the release: "sample",
// "Sample", "filme-sample.mkv", "sample.filme.mkv", not "Samples of Life".
bool isSampleName(const QString &name);

// The order of the listing: path by path segment, case folded, and runs of
// digits by their value ("CD2" before "CD10", "2-01" after "1-20").
bool releaseNameLess(const QString &a, const QString &b);

} // namespace release
