#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "core/frames/video_frames.h"

// Which pictures of a video are offered as screenshots: a round of
// candidates spread over the running time, a black screen or a fade passed
// over for the next good picture a few seconds on, and no picture twice.
namespace frames {

// The candidates of one round, unless asked for another number.
inline constexpr int roundSize = 8;

// Whether a picture is almost one flat dark or bright colour (a black
// screen, a fade, a white flash), which makes a useless screenshot.
bool looksBlank(const VideoFrame &frame);

// The times of the next `count` candidates, none among `asked`. With nothing
// asked yet they are spread evenly from 5 % to 95 % of the running time; each
// later time splits the widest gap left between the times asked so far, so a
// new round lands between the pictures already seen. Fewer than `count` when
// the running time has no room for more distinct milliseconds.
QList<qint64> nextCandidateTimes(const QList<qint64> &asked, qint64 durationMs, int count);

struct Candidate
{
    VideoFrame frame;
    bool good = false; // false: only blank pictures were found near its time
};

class FrameChooser
{
public:
    explicit FrameChooser(VideoFrameSource &source) : m_source(source) {}

    // The times of the next round (see nextCandidateTimes); they count as
    // asked from now on.
    QList<qint64> nextRound(int count = roundSize);

    // The candidate for `timeMs`. A blank picture is replaced by the next
    // good one a few seconds later; when none is found near, the first blank
    // one is offered, not good. A picture offered before is passed over the
    // same way. Nothing when no new picture is left near that time (a clip
    // too short for a whole round), with the decoder's reason, if any, in `error`.
    std::optional<Candidate> candidateAt(qint64 timeMs, QString *error);

    // How far apart the attempts after a blank picture are.
    qint64 retryStepMs() const;

private:
    bool offeredBefore(qint64 frameTimeMs) const { return m_offered.contains(frameTimeMs); }

    VideoFrameSource &m_source;
    QList<qint64> m_asked;
    QList<qint64> m_offered;
};

// One whole round, in order: what the command line writes.
QList<Candidate> chooseRound(VideoFrameSource &source, int count, QString *error);

} // namespace frames
