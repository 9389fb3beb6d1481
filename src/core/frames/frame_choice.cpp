#include "core/frames/frame_choice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace frames {

namespace {

// Enough samples to judge a picture; more only costs time on a 4K frame.
constexpr qsizetype maxSamples = 65536;
// How many pictures after a blank one are tried before giving up on a time.
constexpr int attemptsPerTime = 6;

int luma(quint32 rgb)
{
    const int r = int((rgb >> 16) & 0xff);
    const int g = int((rgb >> 8) & 0xff);
    const int b = int(rgb & 0xff);
    return (299 * r + 587 * g + 114 * b) / 1000;
}

} // namespace

bool looksBlank(const VideoFrame &frame)
{
    if (frame.isNull())
        return true;
    const qsizetype pixels = qsizetype(frame.width) * frame.height;
    const qsizetype step = std::max<qsizetype>(1, pixels / maxSamples);
    qsizetype count = 0, dark = 0, bright = 0;
    double sum = 0, squares = 0;
    for (qsizetype i = 0; i < pixels; i += step) {
        const qsizetype row = i / frame.width, column = i % frame.width;
        const qsizetype offset = row * frame.stride + column * 4;
        if (offset + 4 > frame.pixels.size())
            break;
        quint32 value;
        std::memcpy(&value, frame.pixels.constData() + offset, sizeof value);
        const int y = luma(value);
        ++count;
        sum += y;
        squares += double(y) * y;
        dark += y < 32;
        bright += y > 223;
    }
    if (count == 0)
        return true;
    const double mean = sum / double(count);
    const double deviation = std::sqrt(std::max(0.0, squares / double(count) - mean * mean));
    // A black screen with a small title is still black; a fade keeps some
    // shapes but has lost almost all of its contrast.
    const bool mostlyDark = double(dark) >= 0.97 * double(count);
    const bool mostlyBright = double(bright) >= 0.97 * double(count);
    const bool fadedOut = deviation < 10 && (mean < 48 || mean > 207);
    return mostlyDark || mostlyBright || fadedOut;
}

QList<qint64> nextCandidateTimes(const QList<qint64> &asked, qint64 durationMs, int count)
{
    QList<qint64> times;
    if (durationMs <= 0 || count <= 0)
        return times;
    const qint64 first = durationMs * 5 / 100;
    const qint64 last = durationMs * 95 / 100;
    QList<qint64> taken = asked;
    if (taken.isEmpty()) {
        for (int i = 0; i < count; ++i) {
            const qint64 t = count == 1 ? (first + last) / 2 : first + (last - first) * i / (count - 1);
            if (!times.contains(t))
                times.append(t);
        }
        return times;
    }
    std::sort(taken.begin(), taken.end());
    while (times.size() < count) {
        qsizetype widest = -1;
        for (qsizetype i = 0; i + 1 < taken.size(); ++i) {
            if (widest < 0 || taken[i + 1] - taken[i] > taken[widest + 1] - taken[widest])
                widest = i;
        }
        if (widest < 0 || taken[widest + 1] - taken[widest] < 2)
            break;
        const qint64 t = (taken[widest] + taken[widest + 1]) / 2;
        taken.insert(widest + 1, t);
        times.append(t);
    }
    std::sort(times.begin(), times.end());
    return times;
}

QList<qint64> FrameChooser::nextRound(int count)
{
    const QList<qint64> times = nextCandidateTimes(m_asked, m_source.durationMs(), count);
    m_asked.append(times);
    return times;
}

qint64 FrameChooser::retryStepMs() const
{
    // Three seconds in a film; a short clip moves on by a fortieth of itself.
    return std::clamp<qint64>(m_source.durationMs() / 40, 40, 3000);
}

std::optional<Candidate> FrameChooser::candidateAt(qint64 timeMs, QString *error)
{
    std::optional<Candidate> fallback;
    qint64 at = timeMs;
    for (int attempt = 0; attempt < attemptsPerTime && at <= m_source.durationMs(); ++attempt) {
        VideoFrame frame;
        if (!m_source.frameAt(at, &frame, error))
            break;
        // The next try starts after this picture, wherever the key frames
        // put it, so a try never lands on the same picture again.
        at = std::max(at, frame.timeMs) + retryStepMs();
        if (offeredBefore(frame.timeMs))
            continue;
        if (!looksBlank(frame)) {
            m_offered.append(frame.timeMs);
            return Candidate{std::move(frame), true};
        }
        if (!fallback)
            fallback = Candidate{std::move(frame), false};
    }
    if (fallback)
        m_offered.append(fallback->frame.timeMs);
    return fallback;
}

QList<Candidate> chooseRound(VideoFrameSource &source, int count, QString *error)
{
    FrameChooser chooser(source);
    QList<Candidate> chosen;
    for (const qint64 t : chooser.nextRound(count)) {
        if (std::optional<Candidate> candidate = chooser.candidateAt(t, error))
            chosen.append(std::move(*candidate));
    }
    return chosen;
}

} // namespace frames
