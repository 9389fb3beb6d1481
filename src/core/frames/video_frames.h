#pragma once

#include <QByteArray>
#include <QString>

// What the program asks of a video file's pictures. The decoding itself is
// FFmpeg's, in a module of its own (rozevuz_frames) loaded the first time
// frames are asked for; this header is all the two share, so it holds QtCore
// types only.

// One decoded picture, as a player shows it on an SDR screen: at its shown
// size (a video whose pixels are not square comes out at its displayed
// width), turned upright as the video's display matrix says (a phone's
// clip), and HDR (PQ or HLG) tone-mapped to SDR BT.709.
struct VideoFrame
{
    int width = 0;
    int height = 0;
    qsizetype stride = 0; // bytes from one row to the next
    QByteArray pixels;    // rows of 32-bit 0xffRRGGBB values (QImage's RGB32)
    qint64 timeMs = -1;   // where the picture sits in the video

    bool isNull() const { return width <= 0 || height <= 0 || pixels.isEmpty(); }
};

// An open video. Not shared between threads: one thread uses it at a time.
class VideoFrameSource
{
public:
    virtual ~VideoFrameSource() = default;
    // The running time, in milliseconds.
    virtual qint64 durationMs() const = 0;
    // The first whole picture shown at or after `timeMs`: the key frame
    // after it when that is near (within a sixty-fourth of the running
    // time), else the picture at the time itself, decoded on from the key
    // frame before it; past the end, the last picture. False with the
    // reason in `error` when nothing can be decoded.
    virtual bool frameAt(qint64 timeMs, VideoFrame *frame, QString *error) = 0;
};

// The module's one entry point: opens `path`; on failure returns null and
// says why in `error`. The caller owns the result.
using OpenVideoFunction = VideoFrameSource *(*)(const QString &path, QString *error);
inline constexpr char openVideoSymbol[] = "rozevuz_open_video";
