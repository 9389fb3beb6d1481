#pragma once

#include <QMetaType>
#include <QString>
#include <QTest>

#include "core/form/form.h"
#include "mediainfo/video_info.h"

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

Q_DECLARE_METATYPE(VideoFixture)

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

// What a tab's five fields hold now.
inline VideoFixture fieldsOf(const Form &form, const VideoInfoTargets &tab)
{
    return {QString(), form.text(tab.size), form.text(tab.videoCodec), form.text(tab.audioCodec),
            form.text(tab.resolution), form.text(tab.frameRate)};
}

// The fields that differ, one line each; empty when all five match.
inline QString videoFieldDifferences(const VideoFixture &actual, const VideoFixture &expected)
{
    const QList<std::pair<const char *, QString VideoFixture::*>> fields = {
        {"size", &VideoFixture::size},
        {"video codec", &VideoFixture::videoCodec},
        {"audio codec", &VideoFixture::audioCodec},
        {"resolution", &VideoFixture::resolution},
        {"frame rate", &VideoFixture::frameRate},
    };
    QString differences;
    for (const auto &[label, member] : fields) {
        if (actual.*member != expected.*member) {
            differences += QStringLiteral("%1: \"%2\", expected \"%3\"\n")
                               .arg(QLatin1StringView(label), actual.*member, expected.*member);
        }
    }
    return differences;
}

#define COMPARE_VIDEO_FIELDS(actual, expected)                                                                    \
    do {                                                                                                          \
        const QString differences = videoFieldDifferences((actual), (expected));                                  \
        QVERIFY2(differences.isEmpty(), qPrintable(differences));                                                 \
    } while (false)

// One row per real file, in a column "fixture".
inline void addVideoFixtureRows()
{
    QTest::addColumn<VideoFixture>("fixture");
    QTest::newRow("video and audio") << videoWithAudio();
    QTest::newRow("video only: no audio codec") << videoOnly();
    QTest::newRow("audio only: no video codec or frame rate, \" x \"") << audioOnly();
}

// One row per library the program must not use, in a column "library": a
// missing file, and stand-ins that each lack one entry point.
inline void addUnusableLibraryRows()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("no such file") << QStringLiteral("/nonexistent/folder/libmediainfo.so.0");
    QTest::newRow("no such library") << QStringLiteral("libmediainfo-absent.so.0");
    QTest::newRow("plain MediaInfo_Get missing") << QStringLiteral(FAKE_MEDIAINFO_NO_PLAIN_GET);
    QTest::newRow("8-bit MediaInfoA_Inform missing") << QStringLiteral(FAKE_MEDIAINFO_NO_8BIT_INFORM);
    QTest::newRow("list MediaInfoList_Count_Get missing") << QStringLiteral(FAKE_MEDIAINFO_NO_LIST_COUNT);
}
