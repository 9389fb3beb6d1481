/*
 * Hashes a stream of files laid end to end in one pass over the bytes, computing BitTorrent v1
 * piece SHA-1s (pad files read as zeros), v2 per-file SHA-256 piece roots, and ed2k MD4 plus AICH
 * roots. Engine works out each file's offset, cuts the stream into segments and starts Worker
 * threads, which claim segments through an atomic counter, pread them and feed every byte to each
 * enabled hash. A piece or block can cross a cut, so the bytes just after a cut are read once into
 * a Slot by the thread that claims that segment, and the worker of the segment before waits for
 * them to finish its last piece. v2 pieces hashed by two threads are assembled under a mutex.
 * After the threads join, the engine checks for cancellation, the first recorded failure and files
 * changed on disk, and only then finishes the ed2k digests.
 */
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md4.h>
#include <openssl/sha.h>

#include "torrent/hash_engine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each hash runs over this much of a buffer before the next one takes the
// same bytes, so all of them find the bytes in the processor's cache.
constexpr std::int64_t cacheStep = 64 * 1024;
// The longest spill a cut may leave: what two segments share.
constexpr std::int64_t spillLimit = 1 << 20;
// A worker waiting on a slot wakes this often to check for a failure or a cancel.
constexpr auto waitStep = std::chrono::milliseconds(50);

// E.g. roundUp(5, 4) is 8, roundUp(8, 4) is 8 and roundUp(0, 4) is 0.
std::int64_t roundUp(std::int64_t value, std::int64_t unit)
{
    return (value + unit - 1) / unit * unit;
}

// Walks the bytes [position, position + length) over a grid of hash objects
// of `unit` bytes from `origin` (the last one ending at `end`): begin(i) when
// object i starts here (`current` says which is open), update(bytes, count),
// and finish(i) when it ends.
template <typename Begin, typename Update, typename Finish>
void walkGrid(const char *data, std::int64_t position, std::int64_t length, std::int64_t origin, std::int64_t unit,
              std::int64_t end, std::int64_t &current, Begin begin, Update update, Finish finish)
{
    while (length > 0) {
        // With origin 0, unit 10 and end 25, a call at position 18 with length 7 feeds 2 bytes to
        // object 1 and calls finish(1, 20), then begin(2), feeds 5 bytes and calls finish(2, 25):
        // the last object is clipped to end.
        const std::int64_t index = (position - origin) / unit;
        const std::int64_t indexEnd = std::min(origin + (index + 1) * unit, end);
        // begin is skipped when the object is already open, so one object's context carries over
        // calls that each bring part of its bytes.
        if (index != current) {
            begin(index);
            current = index;
        }
        const std::int64_t part = std::min(length, indexEnd - position);
        update(data, part);
        data += part;
        position += part;
        length -= part;
        if (position == indexEnd) {
            // Marks that no object is open, so the next byte, in any later call, begins a new one.
            current = -1;
            finish(index, indexEnd);
        }
    }
}

std::int64_t modifiedNs(const struct stat &status)
{
    // Nanoseconds since the epoch, compared exactly with the modifiedNs recorded in the plan.
    return std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// The bytes at the start of a segment, which the segment before needs to
// finish its last piece: read once, by whichever thread takes the segment.
struct Slot
{
    std::mutex mutex;
    std::condition_variable ready;
    enum class State { Empty, Ready, Failed } state = State::Empty;
    std::vector<char> bytes;
    // One release comes from the segment's own worker and one from the worker of the segment
    // before; the bytes are freed only after both.
    std::atomic<int> users{2};

    void release()
    {
        // fetch_sub returns the old count, so 1 means this was the last user; swapping with an
        // empty vector also gives back the capacity.
        if (users.fetch_sub(1) == 1)
            std::vector<char>().swap(bytes);
    }
};

// A v2 piece whose blocks more than one segment hashed.
struct PendingV2Piece
{
    std::vector<Sha256Digest> leaves;
    // Leaves delivered so far; the piece is complete when this reaches the piece's expected count.
    std::int64_t filled = 0;
};

class Engine
{
public:
    Engine(const HashPlan &plan, ByteCounter *bytesDone, const std::atomic<bool> *cancel,
           HashOutput *output);
    bool run();

    const HashPlan &plan;
    ByteCounter *bytesDone;
    const std::atomic<bool> *cancel;
    HashOutput *output;

    // fileStart[i] is file i's offset in the stream, and total is the sum of all file sizes, pads
    // included.
    std::vector<std::int64_t> fileStart;
    std::int64_t total = 0;
    // Segment j covers [cuts[j], cuts[j + 1]), from 0 up to total.
    std::vector<std::int64_t> cuts;
    // spills[j] is how many bytes at the start of segment j the segment before needs; it is 0 at
    // the first and last cut.
    std::vector<std::int64_t> spills;
    // Null wherever the spill is 0, so no slot is filled or waited on there.
    std::vector<std::unique_ptr<Slot>> slots;
    // The next unclaimed segment; it can run past segmentCount(), which workers read as no work
    // left.
    std::atomic<std::size_t> nextSegment{0};

    std::vector<std::vector<Md4Digest>> chunkMd4;
    std::vector<std::vector<Sha1Digest>> partAsLeft;
    std::vector<std::vector<Sha1Digest>> partAsRight;

    std::mutex pendingMutex;
    // Keyed by (file index, piece index); an entry lives only until all of its leaves have
    // arrived.
    std::map<std::pair<std::size_t, std::int64_t>, PendingV2Piece> pendingV2;

    // Set by the first failure, or by a worker that saw the cancel flag; workers poll it between
    // buffers and while waiting.
    std::atomic<bool> stopped{false};
    std::mutex errorMutex;

    std::size_t segmentCount() const { return cuts.size() - 1; }
    std::int64_t spillAt(std::int64_t position) const;
    std::size_t fileAt(std::int64_t position) const;
    std::int64_t leavesPerPiece() const { return plan.pieceSize / v2BlockSize; }
    void fail(HashFailure kind, const std::string &path, int code = 0);
    bool shouldStop() const { return stopped.load(std::memory_order_relaxed) || cancel->load(std::memory_order_relaxed); }
    void addLeaves(std::size_t file, std::int64_t piece, std::int64_t first, const Sha256Digest *leaves,
                   std::int64_t count);
    Sha256Digest v2PieceRoot(std::size_t file, std::vector<Sha256Digest> leaves) const;

private:
    void layOut();
    void chooseCuts();
    void finishEd2k();
    bool filesUnchanged();
};

class Worker
{
public:
    explicit Worker(Engine &engine);
    ~Worker();
    void run();

private:
    Engine &e;
    std::vector<char> buffer;
    std::size_t openFile = SIZE_MAX;
    int fd = -1;

    std::int64_t v1From = 0, v1To = 0, v2From = 0, v2To = 0, edFrom = 0, edTo = 0;

    std::int64_t v1Piece = -1;
    SHA_CTX v1Context;

    std::size_t v2File = SIZE_MAX;
    std::int64_t v2Block = -1;
    SHA256_CTX v2Context;
    std::size_t localFile = SIZE_MAX;
    std::int64_t localPiece = -1, localFirst = 0, localNext = 0;
    std::vector<Sha256Digest> localLeaves;

    std::size_t edFile = SIZE_MAX;
    std::int64_t edChunk = -1, aichBlock = -1;
    MD4_CTX md4Context;
    SHA_CTX aichContext;
    std::vector<Sha1Digest> aichBlocks;

    std::size_t claim();
    bool claimNext(std::size_t segment);
    void fillSlot(std::size_t segment);
    bool runSegment(std::size_t segment, bool *tookNext);
    bool waitFor(Slot &slot);
    bool readStream(std::int64_t position, std::int64_t length, char *into);
    bool readFile(std::size_t file, std::int64_t offset, std::int64_t length, char *into);
    bool openAt(std::size_t file);
    void closeFile();
    void feed(const char *data, std::int64_t position, std::int64_t length);
    void feedExtent(std::size_t file, const char *data, std::int64_t position, std::int64_t length);
    void feedV1(const char *data, std::int64_t position, std::int64_t length);
    void feedV2(std::size_t file, const char *data, std::int64_t offset, std::int64_t length);
    void feedEd2k(std::size_t file, const char *data, std::int64_t offset, std::int64_t length);
    void keepLeaf(std::size_t file, std::int64_t block, const Sha256Digest &leaf);
    void flushLeaves();
};

Engine::Engine(const HashPlan &plan, ByteCounter *bytesDone, const std::atomic<bool> *cancel,
               HashOutput *output)
    : plan(plan), bytesDone(bytesDone), cancel(cancel), output(output)
{
}

void Engine::layOut()
{
    fileStart.reserve(plan.files.size());
    for (const StreamFile &file : plan.files) {
        fileStart.push_back(total);
        total += file.size;
    }
    // v1 pieces span the whole stream, pad files included; v2 and ed2k vectors are sized only for
    // files that are not pads, and pads keep empty ones.
    if (plan.v1 && total > 0)
        output->pieces.assign(std::size_t((total + plan.pieceSize - 1) / plan.pieceSize), Sha1Digest{});
    output->v2.assign(plan.files.size(), {});
    output->ed2k.assign(plan.files.size(), {});
    chunkMd4.assign(plan.files.size(), {});
    partAsLeft.assign(plan.files.size(), {});
    partAsRight.assign(plan.files.size(), {});
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const StreamFile &file = plan.files[i];
        if (file.pad)
            continue;
        if (plan.v2)
            output->v2[i].assign(std::size_t((file.size + plan.pieceSize - 1) / plan.pieceSize), Sha256Digest{});
        if (plan.ed2k) {
            const auto chunks = std::size_t((file.size + ed2kChunkSize - 1) / ed2kChunkSize);
            chunkMd4[i].assign(chunks, Md4Digest{});
            partAsLeft[i].assign(chunks, Sha1Digest{});
            partAsRight[i].assign(chunks, Sha1Digest{});
        }
    }
}

std::int64_t Engine::spillAt(std::int64_t position) const
{
    // Bytes from position to the next v1 piece boundary or v2 block boundary, whichever is
    // further, clipped to total; with only v1, pieceSize 262144 and position 300000 the spill is
    // 524288 − 300000 = 224288.
    std::int64_t spill = 0;
    if (plan.v1)
        spill = std::min(roundUp(position, plan.pieceSize), total) - position;
    if (plan.v2)
        spill = std::max(spill, std::min(roundUp(position, v2BlockSize), total) - position);
    return spill;
}

std::size_t Engine::fileAt(std::int64_t position) const
{
    // The last file starting at or before the position that is not empty.
    auto after = std::upper_bound(fileStart.begin(), fileStart.end(), position);
    // upper_bound yields the first file that starts after position, so stepping back one gives the
    // last file that starts at or before it.
    std::size_t file = std::size_t(after - fileStart.begin()) - 1;
    // Moves past a file that ends at or before the position, stopping at the last file.
    while (file + 1 < plan.files.size() && fileStart[file] + plan.files[file].size <= position)
        ++file;
    return file;
}

// Segments of about a quarter of each thread's share (so the threads end
// together), cut where an ed2k chunk starts when there are ed2k links (a
// chunk never spans two segments), else where a piece starts.
void Engine::chooseCuts()
{
    // A quarter of each thread's share, kept between 16 MiB and 256 MiB: 8 GiB over 4 threads
    // gives 512 MiB, clamped to 256 MiB, while 1 GiB over 4 threads gives 64 MiB.
    const std::int64_t target = std::clamp<std::int64_t>(total / (std::int64_t(plan.threads) * 4), 16 << 20, 256 << 20);
    std::vector<std::int64_t> candidates;
    // Every file start and every chunk boundary inside a non-pad file is a candidate, so a cut
    // never falls inside an ed2k chunk.
    if (plan.ed2k) {
        for (std::size_t i = 0; i < plan.files.size(); ++i) {
            candidates.push_back(fileStart[i]);
            if (!plan.files[i].pad)
                for (std::int64_t offset = ed2kChunkSize; offset < plan.files[i].size; offset += ed2kChunkSize)
                    candidates.push_back(fileStart[i] + offset);
        }
    } else {
        // The step is a whole number of pieces, so these cuts land on piece boundaries.
        const std::int64_t step = roundUp(target, plan.pieceSize);
        for (std::int64_t position = step; position < total; position += step)
            candidates.push_back(position);
    }
    cuts.push_back(0);
    // Candidates arrive in ascending order; one becomes a cut only when it is at least target past
    // the previous cut, lies inside the stream and spills no more than spillLimit.
    for (std::int64_t position : candidates)
        if (position - cuts.back() >= target && position < total && spillAt(position) <= spillLimit)
            cuts.push_back(position);
    // When total is no more than target, the stream is one segment, [0, total).
    cuts.push_back(total);
    spills.assign(cuts.size(), 0);
    slots.resize(cuts.size());
    // The first cut (0) and the last (total) never get a slot, since no segment lies before the
    // first or after the last.
    for (std::size_t j = 1; j + 1 < cuts.size(); ++j) {
        spills[j] = spillAt(cuts[j]);
        if (spills[j] > 0)
            slots[j] = std::make_unique<Slot>();
    }
}

void Engine::fail(HashFailure kind, const std::string &path, int code)
{
    // Only the first failure is recorded; later ones only stop the workers.
    std::lock_guard lock(errorMutex);
    if (output->failure == HashFailure::None) {
        output->failure = kind;
        output->failedPath = path;
        output->systemError = code;
    }
    stopped = true;
}

Sha256Digest Engine::v2PieceRoot(std::size_t file, std::vector<Sha256Digest> leaves) const
{
    // A file smaller than a piece pads its blocks to the next power of two,
    // any other piece to the piece's own count; the missing leaves are zeros.
    const std::int64_t fileBlocks = (plan.files[file].size + v2BlockSize - 1) / v2BlockSize;
    // Leaves are taken by value so they can be padded and folded in place.
    std::size_t width = std::size_t(leavesPerPiece());
    if (plan.files[file].size < plan.pieceSize) {
        width = 1;
        // For a file under a piece, the width is the next power of two at or above its block
        // count: 3 blocks give width 4, one of the leaves being a zero, which fold 4 → 2 → 1.
        while (std::int64_t(width) < fileBlocks)
            width *= 2;
    }
    leaves.resize(width);
    while (leaves.size() > 1) {
        for (std::size_t i = 0; i < leaves.size() / 2; ++i) {
            SHA256_CTX context;
            SHA256_Init(&context);
            SHA256_Update(&context, leaves[2 * i].data(), 32);
            SHA256_Update(&context, leaves[2 * i + 1].data(), 32);
            // Parent i overwrites leaves[i] only after leaves[2i] and leaves[2i + 1] have been
            // read, and for i ≥ 1 those indices are above i, so no input is lost.
            SHA256_Final(leaves[i].data(), &context);
        }
        leaves.resize(leaves.size() / 2);
    }
    return leaves[0];
}

void Engine::addLeaves(std::size_t file, std::int64_t piece, std::int64_t first, const Sha256Digest *leaves,
                       std::int64_t count)
{
    const std::int64_t fileBlocks = (plan.files[file].size + v2BlockSize - 1) / v2BlockSize;
    // A full piece, or the remainder for a file's last piece: with 10 blocks and 4 leaves per
    // piece, piece 2 expects min(4, 10 − 8) = 2.
    const std::int64_t expected = std::min(leavesPerPiece(), fileBlocks - piece * leavesPerPiece());
    std::vector<Sha256Digest> whole;
    {
        std::lock_guard lock(pendingMutex);
        PendingV2Piece &pending = pendingV2[{file, piece}];
        if (pending.leaves.empty())
            pending.leaves.assign(std::size_t(leavesPerPiece()), Sha256Digest{});
        std::copy(leaves, leaves + count, pending.leaves.begin() + first);
        pending.filled += count;
        if (pending.filled < expected)
            return;
        // The leaves are moved out and the entry erased while the lock is held; the root is hashed
        // after the lock is released.
        whole = std::move(pending.leaves);
        pendingV2.erase({file, piece});
    }
    output->v2[file][std::size_t(piece)] = v2PieceRoot(file, std::move(whole));
}

void Engine::finishEd2k()
{
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const StreamFile &file = plan.files[i];
        if (file.pad)
            continue;
        FileEd2k &hashes = output->ed2k[i];
        Md4Digest empty;
        MD4(nullptr, 0, empty.data());
        // A file smaller than one chunk uses its single chunk MD4 directly, and an empty file uses
        // the MD4 of no bytes.
        if (file.size < ed2kChunkSize) {
            hashes.md4 = file.size == 0 ? empty : chunkMd4[i][0];
        } else {
            // A size that is a whole number of chunks ends with the hash of an
            // empty chunk, as eMule's links have it.
            MD4_CTX context;
            MD4_Init(&context);
            for (const Md4Digest &chunk : chunkMd4[i])
                MD4_Update(&context, chunk.data(), chunk.size());
            if (file.size % ed2kChunkSize == 0)
                MD4_Update(&context, empty.data(), empty.size());
            MD4_Final(hashes.md4.data(), &context);
        }
        // The AICH root is built from both per-part roots kept while the file was hashed.
        hashes.aich = aichRoot(file.size, partAsLeft[i], partAsRight[i]);
    }
}

// Hashing is valid only if no file's size or modification time has changed since the plan was
// made; a difference fails the whole run.
bool Engine::filesUnchanged()
{
    for (const StreamFile &file : plan.files) {
        if (file.pad)
            continue;
        struct stat status;
        if (::stat(file.path.c_str(), &status) != 0 || status.st_size != file.size || modifiedNs(status) != file.modifiedNs) {
            fail(HashFailure::Changed, file.path);
            return false;
        }
    }
    return true;
}

bool Engine::run()
{
    layOut();
    chooseCuts();
    // Never more threads than segments, and at least one.
    const int threads = std::max(1, std::min<int>(plan.threads, int(segmentCount())));
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([this] { Worker(*this).run(); });
    for (std::thread &thread : pool)
        thread.join();
    // A cancel is reported only when no failure came first; a recorded failure takes precedence.
    if (cancel->load() && output->failure == HashFailure::None) {
        output->cancelled = true;
        return false;
    }
    // The change check runs after every read has finished, so a file altered while it was being
    // hashed is caught.
    if (output->failure != HashFailure::None || !filesUnchanged())
        return false;
    if (plan.ed2k)
        finishEd2k();
    return true;
}

Worker::Worker(Engine &engine) : e(engine), buffer(std::size_t(engine.plan.bufferSize))
{
    if (e.plan.v2)
        localLeaves.resize(std::size_t(e.leavesPerPiece()));
    // Enough AICH block slots for one full ed2k chunk.
    aichBlocks.resize(std::size_t((ed2kChunkSize + aichBlockSize - 1) / aichBlockSize));
}

Worker::~Worker()
{
    closeFile();
}

void Worker::run()
{
    std::size_t segment = claim();
    while (segment < e.segmentCount() && !e.shouldStop()) {
        bool tookNext = false;
        if (!runSegment(segment, &tookNext))
            break;
        // After claimNext, the next segment already belongs to this thread with its slot filled,
        // so it goes straight to it.
        segment = tookNext ? segment + 1 : claim();
    }
    // Turns a cancel into stopped, so workers blocked in waitFor also see it.
    if (e.cancel->load())
        e.stopped = true;
}

std::size_t Worker::claim()
{
    const std::size_t segment = e.nextSegment.fetch_add(1);
    // The slot is filled right after the claim, before the segment's own reading, so the worker of
    // the previous segment waits as little as possible.
    if (segment < e.segmentCount())
        fillSlot(segment);
    return segment;
}

// Takes the next segment when no thread has yet: this thread needs its
// first bytes and would otherwise wait for a thread that never comes.
bool Worker::claimNext(std::size_t segment)
{
    std::size_t expected = segment + 1;
    // Succeeds only if no thread has claimed segment + 1 yet, and moves the counter past it in the
    // same step.
    if (!e.nextSegment.compare_exchange_strong(expected, segment + 2))
        return false;
    fillSlot(segment + 1);
    return true;
}

void Worker::fillSlot(std::size_t segment)
{
    Slot *slot = e.slots[segment].get();
    if (!slot)
        return;
    slot->bytes.resize(std::size_t(e.spills[segment]));
    const bool read = readStream(e.cuts[segment], e.spills[segment], slot->bytes.data());
    {
        std::lock_guard lock(slot->mutex);
        // A failed read marks the slot Failed, which makes the waiter give up on its segment as
        // well.
        slot->state = read ? Slot::State::Ready : Slot::State::Failed;
    }
    slot->ready.notify_all();
}

bool Worker::waitFor(Slot &slot)
{
    std::unique_lock lock(slot.mutex);
    while (slot.state == Slot::State::Empty)
        if (!slot.ready.wait_for(lock, waitStep, [&] { return slot.state != Slot::State::Empty; }) && e.shouldStop())
            return false;
    return slot.state == Slot::State::Ready;
}

bool Worker::runSegment(std::size_t segment, bool *tookNext)
{
    const std::int64_t start = e.cuts[segment];
    const std::int64_t end = e.cuts[segment + 1];
    // Guards the rounding below against a zero pieceSize when v1 is off.
    const std::int64_t piece = e.plan.pieceSize > 0 ? e.plan.pieceSize : 1;
    // This segment hashes the pieces that start within it, up to the end of the piece holding its
    // end: with 4 MiB pieces and a segment from 10 to 30 MiB, v1 covers 12 to 32 MiB, bytes 10 to
    // 12 go to the previous segment and 30 to 32 come from the next slot.
    v1From = roundUp(start, piece);
    v1To = std::min(roundUp(end, piece), e.total);
    v2From = roundUp(start, v2BlockSize);
    v2To = std::min(roundUp(end, v2BlockSize), e.total);
    // ed2k takes exactly the segment's bytes, since an ed2k cut lies on a chunk boundary.
    edFrom = start;
    edTo = end;

    std::int64_t position = start;
    if (Slot *own = e.slots[segment].get()) {
        // The slot bytes are fed first; feedExtent passes each hash only the part inside its
        // range, so bytes before v1From or v2From go to ed2k alone.
        feed(own->bytes.data(), start, e.spills[segment]);
        position += e.spills[segment];
        own->release();
    }
    while (position < end) {
        if (e.shouldStop())
            return false;
        const std::int64_t length = std::min<std::int64_t>(e.plan.bufferSize, end - position);
        if (!readStream(position, length, buffer.data()))
            return false;
        feed(buffer.data(), position, length);
        position += length;
    }
    if (segment + 1 < e.segmentCount()) {
        if (Slot *next = e.slots[segment + 1].get()) {
            *tookNext = claimNext(segment);
            if (!waitFor(*next))
                return false;
            feed(next->bytes.data(), end, e.spills[segment + 1]);
            next->release();
        }
    }
    // Hands over any leaves left from a v2 piece that ends in a later segment.
    flushLeaves();
    return true;
}

bool Worker::openAt(std::size_t file)
{
    // The descriptor stays open while consecutive reads stay within the same file.
    if (openFile == file)
        return true;
    closeFile();
    const StreamFile &entry = e.plan.files[file];
    fd = ::open(entry.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        e.fail(HashFailure::Open, entry.path, errno);
        return false;
    }
    openFile = file;
    struct stat status;
    // The open file is checked against the planned size and modification time before any byte of
    // it is hashed.
    if (::fstat(fd, &status) != 0 || status.st_size != entry.size || modifiedNs(status) != entry.modifiedNs) {
        e.fail(HashFailure::Changed, entry.path);
        return false;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

void Worker::closeFile()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    openFile = SIZE_MAX;
}

bool Worker::readFile(std::size_t file, std::int64_t offset, std::int64_t length, char *into)
{
    if (!openAt(file))
        return false;
    while (length > 0) {
        // pread takes an explicit offset, so no file position is shared or moved between reads.
        const ssize_t got = ::pread(fd, into, std::size_t(length), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            e.fail(HashFailure::Read, e.plan.files[file].path, errno);
            return false;
        }
        // End of file before the requested length means the file is now shorter than planned.
        if (got == 0) {
            e.fail(HashFailure::Shrank, e.plan.files[file].path);
            return false;
        }
        into += got;
        offset += got;
        length -= got;
        // Progress counts bytes actually read, so zeroed pad bytes are not included.
        e.bytesDone->fetch_add(got, std::memory_order_relaxed);
    }
    return true;
}

bool Worker::readStream(std::int64_t position, std::int64_t length, char *into)
{
    // Reads can cross file boundaries; pad files are filled with zeros and never opened.
    std::size_t file = e.fileAt(position);
    while (length > 0 && file < e.plan.files.size()) {
        const std::int64_t offset = position - e.fileStart[file];
        const std::int64_t part = std::min(length, e.plan.files[file].size - offset);
        if (part > 0) {
            if (e.plan.files[file].pad)
                std::memset(into, 0, std::size_t(part));
            else if (!readFile(file, offset, part, into))
                return false;
        }
        into += part;
        position += part;
        length -= part;
        ++file;
    }
    return true;
}

void Worker::feed(const char *data, std::int64_t position, std::int64_t length)
{
    std::size_t file = e.fileAt(position);
    while (length > 0 && file < e.plan.files.size()) {
        // Splits the bytes at file boundaries so feedExtent always sees a single file, then into
        // cacheStep slices so each hash in turn works on bytes still in cache.
        const std::int64_t part = std::min(length, e.fileStart[file] + e.plan.files[file].size - position);
        for (std::int64_t done = 0; done < part; done += cacheStep)
            feedExtent(file, data + done, position + done, std::min(cacheStep, part - done));
        data += part;
        position += part;
        length -= part;
        ++file;
    }
}

void Worker::feedExtent(std::size_t file, const char *data, std::int64_t position, std::int64_t length)
{
    // Clips [position, position + length) to [from, to) and hands only the overlap to use.
    const auto within = [&](std::int64_t from, std::int64_t to, auto &&use) {
        const std::int64_t first = std::max(position, from);
        const std::int64_t last = std::min(position + length, to);
        if (first < last)
            use(data + (first - position), first, last - first);
    };
    if (e.plan.v1)
        within(v1From, v1To, [&](const char *bytes, std::int64_t at, std::int64_t size) { feedV1(bytes, at, size); });
    // Pad bytes count only toward v1 pieces; v2 and ed2k hash real files only.
    if (e.plan.files[file].pad)
        return;
    const std::int64_t fileStart = e.fileStart[file];
    if (e.plan.v2)
        within(v2From, v2To, [&](const char *bytes, std::int64_t at, std::int64_t size) {
            feedV2(file, bytes, at - fileStart, size);
        });
    if (e.plan.ed2k)
        within(edFrom, edTo, [&](const char *bytes, std::int64_t at, std::int64_t size) {
            feedEd2k(file, bytes, at - fileStart, size);
        });
}

void Worker::feedV1(const char *data, std::int64_t position, std::int64_t length)
{
    // The v1 grid starts at stream offset 0, so its last piece ends at total and may be short.
    walkGrid(
        data, position, length, 0, e.plan.pieceSize, e.total, v1Piece, [&](std::int64_t) { SHA1_Init(&v1Context); },
        [&](const char *bytes, std::int64_t count) { SHA1_Update(&v1Context, bytes, std::size_t(count)); },
        [&](std::int64_t piece, std::int64_t) { SHA1_Final(e.output->pieces[std::size_t(piece)].data(), &v1Context); });
}

void Worker::feedV2(std::size_t file, const char *data, std::int64_t offset, std::int64_t length)
{
    // A new file resets the open block, so walkGrid begins a fresh one at the file's offset.
    if (file != v2File) {
        v2File = file;
        v2Block = -1;
    }
    walkGrid(
        data, offset, length, 0, v2BlockSize, e.plan.files[file].size, v2Block,
        [&](std::int64_t) { SHA256_Init(&v2Context); },
        [&](const char *bytes, std::int64_t count) { SHA256_Update(&v2Context, bytes, std::size_t(count)); },
        [&](std::int64_t block, std::int64_t) {
            Sha256Digest leaf;
            SHA256_Final(leaf.data(), &v2Context);
            keepLeaf(file, block, leaf);
        });
}

void Worker::keepLeaf(std::size_t file, std::int64_t block, const Sha256Digest &leaf)
{
    const std::int64_t piece = block / e.leavesPerPiece();
    // E.g. with 4 leaves per piece, block 9 is leaf 1 of piece 2.
    const std::int64_t index = block % e.leavesPerPiece();
    // A run of leaves must stay in one piece and be contiguous; any break hands the previous run
    // to the engine first.
    if (file != localFile || piece != localPiece || index != localNext) {
        flushLeaves();
        localFile = file;
        localPiece = piece;
        localFirst = index;
    }
    localLeaves[std::size_t(index)] = leaf;
    localNext = index + 1;
    // The run is handed over at the piece's last leaf or at the file's last block, whichever comes
    // first.
    if (localNext == e.leavesPerPiece() || (block + 1) * v2BlockSize >= e.plan.files[file].size)
        flushLeaves();
}

// Hands the leaves this thread hashed of its current v2 piece to the
// engine, which makes the piece's root once all its leaves are in.
void Worker::flushLeaves()
{
    // An empty run is never sent, so addLeaves receives only leaves that were actually hashed.
    if (localPiece >= 0 && localNext > localFirst)
        e.addLeaves(localFile, localPiece, localFirst, localLeaves.data() + localFirst, localNext - localFirst);
    localPiece = -1;
    localNext = 0;
}

void Worker::feedEd2k(std::size_t file, const char *data, std::int64_t offset, std::int64_t length)
{
    if (file != edFile) {
        edFile = file;
        edChunk = -1;
    }
    std::int64_t chunkStart = 0;
    std::int64_t chunkEnd = 0;
    std::int64_t at = offset;
    walkGrid(
        data, offset, length, 0, ed2kChunkSize, e.plan.files[file].size, edChunk,
        [&](std::int64_t) {
            MD4_Init(&md4Context);
            // Resets the AICH grid so each chunk starts again at block 0.
            aichBlock = -1;
        },
        [&](const char *bytes, std::int64_t count) {
            // chunkStart and chunkEnd are set on each update so the finish callback, which runs
            // after the chunk's last update, sees the bounds of the chunk it closes.
            chunkStart = at / ed2kChunkSize * ed2kChunkSize;
            chunkEnd = std::min(chunkStart + ed2kChunkSize, e.plan.files[file].size);
            MD4_Update(&md4Context, bytes, std::size_t(count));
            walkGrid(
                bytes, at, count, chunkStart, aichBlockSize, chunkEnd, aichBlock,
                [&](std::int64_t) { SHA1_Init(&aichContext); },
                [&](const char *blockBytes, std::int64_t blockCount) {
                    SHA1_Update(&aichContext, blockBytes, std::size_t(blockCount));
                },
                [&](std::int64_t block, std::int64_t) { SHA1_Final(aichBlocks[std::size_t(block)].data(), &aichContext); });
            at += count;
        },
        [&](std::int64_t chunk, std::int64_t) {
            MD4_Final(e.chunkMd4[file][std::size_t(chunk)].data(), &md4Context);
            // Both roots are kept because which side of its parent a part hangs on is only known
            // once the whole file's tree is built.
            e.partAsLeft[file][std::size_t(chunk)] = aichPartRoot(chunkEnd - chunkStart, aichBlocks.data(), true);
            e.partAsRight[file][std::size_t(chunk)] = aichPartRoot(chunkEnd - chunkStart, aichBlocks.data(), false);
        });
}

} // namespace

bool hashStream(const HashPlan &plan, ByteCounter *bytesDone, const std::atomic<bool> *cancel,
                HashOutput *output)
{
    // Returns false on any failure or cancel, with the details left in output.
    Engine engine(plan, bytesDone, cancel, output);
    return engine.run();
}
