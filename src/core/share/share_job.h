#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

// What the program asks of a release's files for its sharing section: the
// .torrent and the ed2k links, made in one read of the data. The hashing and
// the metainfo are in a module of their own (rozevuz_torrent: OpenSSL's
// hashes and libtorrent), loaded the first time they are asked for; this
// header is all the two share, so it holds QtCore types only.

// One file of the release, as it was when the member chose it.
struct ShareFile
{
    QString path;         // on the disk
    QString name;         // inside the release, '/' between folders (a single file: its name)
    qint64 size = 0;
    qint64 modifiedNs = 0; // its change time: a file that changes while read is an error
};

struct TorrentOptions
{
    QStringList trackers; // one tier each, in this order
    bool isPrivate = false;
    QString source;       // in the info dictionary, so it changes the info-hash
    QString comment;
    int pieceSize = 0;    // bytes; 0 picks it from the release's size
    bool hybrid = false;  // v1 and v2 (with pad files) rather than v1 alone
};

struct ShareJob
{
    QString name;        // the torrent's name: the file's or the folder's
    bool singleFile = true;
    QList<ShareFile> files; // in the order the links are listed (a folder: name order)
    bool makeTorrent = true;
    bool makeEd2k = false;
    TorrentOptions torrent;
    int threads = 1;
};

// Shared between the thread that hashes and the one that watches it.
struct ShareProgress
{
    std::atomic<qint64> bytesDone{0};
    std::atomic<bool> cancel{false};
};

// One file's ed2k hashes.
struct Ed2kHashes
{
    QByteArray md4;  // 16 bytes
    QByteArray aich; // 20 bytes, the root of the file's AICH tree
};

// Why the job failed.
enum class ShareFailure {
    None,
    Open,     // a file could not be opened (systemError says why)
    Read,     // nor read
    Shrank,   // it ended before its size while it was read
    Changed,  // its size or its time changed while it was read
    Metainfo, // libtorrent refused the torrent (detail says why)
};

struct ShareResult
{
    QByteArray torrent;      // the bencoded .torrent, empty unless asked for
    QString magnet;
    QString infoHash;        // v1, hexadecimal
    int pieceSize = 0;
    QList<Ed2kHashes> ed2k;  // in the job's file order, empty unless asked for
    bool cancelled = false;
    ShareFailure failure = ShareFailure::None;
    QString failedFile;
    int systemError = 0;
    QString detail;
};

// The module's one entry point: hashes the job's files and builds what it
// asks for. Runs on the caller's thread (starting its own hashing threads)
// and returns when done, failed or cancelled; `progress` may be watched
// meanwhile from another thread. Returns false when `result->failure` says why
// or the job was cancelled.
using MakeShareFunction = bool (*)(const ShareJob &job, ShareProgress *progress, ShareResult *result);
inline constexpr char makeShareSymbol[] = "rozevuz_make_share";
