/*
 * Finds the piece size by doubling from the smallest until both limits hold; the largest is taken
 * even when they do not.
 */
#include "core/share/piece_size.h"

namespace {

constexpr qint64 mostPieces = 2000;
constexpr qint64 mostHashBytes = 96 * 1000;

} // namespace

int automaticPieceSize(qint64 totalSize, bool hybrid)
{
    const qint64 bytesPerPiece = hybrid ? 52 : 20;
    qint64 size = smallestPieceSize;
    while (size < largestPieceSize) {
        // Rounded-up division. For 1 GiB in v1, 256 KiB gives 4096 pieces and 512 KiB gives 2048,
        // both too many. 1 MiB gives 1024 pieces and 20,480 hash bytes, so 1 MiB is chosen.
        const qint64 pieces = (totalSize + size - 1) / size;
        if (pieces <= mostPieces && pieces * bytesPerPiece <= mostHashBytes)
            break;
        size *= 2;
    }
    return int(size);
}

bool isValidPieceSize(qint64 bytes)
{
    // `bytes & (bytes - 1)` is zero only for powers of two (and zero, which the lower bound
    // excludes).
    return bytes >= 16 * 1024 && bytes <= 64 * 1024 * 1024 && (bytes & (bytes - 1)) == 0;
}
