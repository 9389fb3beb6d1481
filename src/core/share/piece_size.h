#pragma once

#include <QtGlobal>

// The torrent's piece size when the member leaves it "Automático": the
// smallest power of two from 256 KiB to 16 MiB that keeps the pieces at
// 2,000 at most (so between about 1,000 and 2,000 once the release is big
// enough) and their hashes within 96 KB, so the .torrent stays under 100 KB
// with its file list. A hybrid torrent keeps 52 bytes a piece (the v1 SHA-1
// and the v2 piece layer's SHA-256), a v1 torrent 20.
inline constexpr int smallestPieceSize = 256 * 1024;
inline constexpr int largestPieceSize = 16 * 1024 * 1024;
int automaticPieceSize(qint64 totalSize, bool hybrid);

// Whether the member's own piece size (in bytes) is one a torrent may have:
// a power of two from 16 KiB to 64 MiB.
bool isValidPieceSize(qint64 bytes);
