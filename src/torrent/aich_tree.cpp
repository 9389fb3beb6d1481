// eMule's AICH tree: SHA-1 over blocks of 180 KiB inside parts of 9,728,000
// bytes, combined two by two up to one root. Where a node has an odd number
// of blocks (or parts) below it, a left branch gives its left child the extra
// one and a right branch its right child, so a part's own tree depends on
// which side of its parent it hangs: hence the two roots kept per part.

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include "torrent/hash_engine.h"

namespace {

Sha1Digest combine(const Sha1Digest &left, const Sha1Digest &right)
{
    SHA_CTX context;
    SHA1_Init(&context);
    SHA1_Update(&context, left.data(), left.size());
    SHA1_Update(&context, right.data(), right.size());
    Sha1Digest digest;
    SHA1_Final(digest.data(), &context);
    return digest;
}

std::int64_t leftShare(std::int64_t size, std::int64_t unit, bool leftBranch)
{
    const std::int64_t units = (size + unit - 1) / unit;
    return ((leftBranch ? units + 1 : units) / 2) * unit;
}

Sha1Digest blockTree(const Sha1Digest *blocks, std::int64_t size, bool leftBranch)
{
    if (size <= aichBlockSize)
        return blocks[0];
    const std::int64_t left = leftShare(size, aichBlockSize, leftBranch);
    return combine(blockTree(blocks, left, true), blockTree(blocks + left / aichBlockSize, size - left, false));
}

Sha1Digest partTree(const std::vector<Sha1Digest> &asLeft, const std::vector<Sha1Digest> &asRight,
                    std::size_t firstPart, std::int64_t size, bool leftBranch)
{
    if (size <= ed2kChunkSize)
        return leftBranch ? asLeft[firstPart] : asRight[firstPart];
    const std::int64_t left = leftShare(size, ed2kChunkSize, leftBranch);
    return combine(partTree(asLeft, asRight, firstPart, left, true),
                   partTree(asLeft, asRight, firstPart + std::size_t(left / ed2kChunkSize), size - left, false));
}

} // namespace

Sha1Digest aichPartRoot(std::int64_t partSize, const Sha1Digest *blocks, bool leftBranch)
{
    return blockTree(blocks, partSize, leftBranch);
}

Sha1Digest aichRoot(std::int64_t fileSize, const std::vector<Sha1Digest> &partsAsLeft,
                    const std::vector<Sha1Digest> &partsAsRight)
{
    if (fileSize == 0) {
        Sha1Digest empty;
        SHA1(nullptr, 0, empty.data());
        return empty;
    }
    return partTree(partsAsLeft, partsAsRight, 0, fileSize, true);
}
