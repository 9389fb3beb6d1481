#pragma once

#include <QString>

// The small video files under tests/data/video and what the MediaInfo library
// reports for them (as `mediainfo --Legacy --Inform=...` shows them).
struct VideoFixture
{
    QString path;
    QString size;
    QString videoCodec;
    QString audioCodec;
    QString resolution;
    QString frameRate;
};

inline QString videoFixturePath(const QString &name)
{
    return QStringLiteral(ROZEVUZ_VIDEO_DATA "/") + name;
}

// Video and audio: XviD in an AVI with MP3 sound.
inline VideoFixture videoWithAudio()
{
    return {videoFixturePath(QStringLiteral("video_audio.avi")), QStringLiteral("18.08 KiB"), QStringLiteral("XviD"),
            QStringLiteral("MPEG-2 Audio layer 3"), QStringLiteral("160 x 120"), QStringLiteral("10.000")};
}

// Video only: AVC in MP4, no audio stream.
inline VideoFixture videoOnly()
{
    return {videoFixturePath(QStringLiteral("video_only.mp4")), QStringLiteral("4.754 KiB"), QStringLiteral("AVC"),
            QString(), QStringLiteral("320 x 240"), QStringLiteral("25.000")};
}

// Audio only: AAC in M4A, no video stream.
inline VideoFixture audioOnly()
{
    return {videoFixturePath(QStringLiteral("audio_only.m4a")), QStringLiteral("4.062 KiB"), QString(),
            QStringLiteral("AAC LC"), QStringLiteral(" x "), QString()};
}

// The fixed answers of the stand-in library (fake_mediainfo.cpp).
inline VideoFixture fakeAnswers()
{
    return {QString(), QStringLiteral("1.37 GiB"), QStringLiteral("DivX 5"), QStringLiteral("AC-3"),
            QStringLiteral("720 x 304"), QStringLiteral("23.976")};
}
