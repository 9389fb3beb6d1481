#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// The one pass over a release's bytes: every buffer read feeds, at once, the
// SHA-1 of the torrent's pieces, the MD4 of the ed2k chunks with the AICH
// blocks of each chunk, and the SHA-256 blocks of BitTorrent v2, on as many
// threads as asked, with a fixed number of buffers per thread.
//
// The bytes are seen as one stream: the files one after the other, with the
// torrent's pad files (zeros, never read) where a hybrid torrent has them.
// The stream is cut into segments, one thread each at a time. A segment owns
// every hash object (piece, chunk, block) that starts in it; the few bytes
// after its end that finish its last piece (the "spill") are the first bytes
// of the next segment, which reads them first into a buffer both share. The
// cuts are chosen where that spill is short, so no byte is read twice and no
// thread waits long for another.

using Sha1Digest = std::array<std::uint8_t, 20>;
using Md4Digest = std::array<std::uint8_t, 16>;
using Sha256Digest = std::array<std::uint8_t, 32>;

inline constexpr std::int64_t ed2kChunkSize = 9728000;
inline constexpr std::int64_t aichBlockSize = 184320;
inline constexpr std::int64_t v2BlockSize = 16384;

struct StreamFile
{
    std::string path;     // empty for a pad file
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool pad = false;
};

struct HashPlan
{
    std::vector<StreamFile> files; // in stream order
    bool v1 = false;               // SHA-1 pieces over the stream
    bool v2 = false;               // SHA-256 pieces per file (the stream must be piece aligned)
    bool ed2k = false;             // MD4 chunks and AICH per file
    std::int64_t pieceSize = 0;
    int threads = 1;
    // Small enough that the bytes the system copies in are still in the
    // core's own cache when the hashes read them: on the build machine a
    // 1 MiB buffer took the copy from 0.6 s to 1.9 s for 4 GB (the copy's
    // writes pushed the bytes out), 128 KiB kept it at 0.6 s.
    std::int64_t bufferSize = 128 * 1024;
};

struct FileEd2k
{
    Md4Digest md4{};
    Sha1Digest aich{};
};

// Why a pass failed; each names the file.
enum class HashFailure { None, Open, Read, Shrank, Changed };

struct HashOutput
{
    std::vector<Sha1Digest> pieces;                // v1, one per piece of the stream
    std::vector<std::vector<Sha256Digest>> v2;     // per stream file, one per piece of the file
    std::vector<FileEd2k> ed2k;                    // per stream file (pads left empty)
    bool cancelled = false;
    HashFailure failure = HashFailure::None;
    std::string failedPath;
    int systemError = 0;                           // errno of a failed open or read
};

// Hashes the plan's files. `bytesDone` counts the files' bytes hashed so
// far; `cancel` stops the pass within a buffer or two. Returns false with
// `output->failure` set, or `output->cancelled`.
// The counter is the caller's (a qint64 on the program's side).
using ByteCounter = std::atomic<long long>;
bool hashStream(const HashPlan &plan, ByteCounter *bytesDone, const std::atomic<bool> *cancel,
                HashOutput *output);

// The AICH root of a file from the two candidate roots of each of its parts
// (as a left and as a right branch of the tree above it): eMule's tree, whose
// left branch takes the extra block of an odd count.
Sha1Digest aichRoot(std::int64_t fileSize, const std::vector<Sha1Digest> &partsAsLeft,
                    const std::vector<Sha1Digest> &partsAsRight);
// The root of one part's tree over its block hashes, the part being a left
// or a right branch.
Sha1Digest aichPartRoot(std::int64_t partSize, const Sha1Digest *blocks, bool leftBranch);
