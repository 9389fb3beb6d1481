#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/frames/frames_loader.h"
#include "core/modules/module_loader.h"
#include "test_videos.h"

// The frames module as built, whatever folder the test runs from.
inline void useBuiltFramesModule()
{
    setModuleFileForTests(RunTimeModule::Frames, QStringLiteral(ROZEVUZ_FRAMES_MODULE));
}

// The clips the screenshot tests share, made once in a temporary folder.
class VideoClips
{
public:
    // Twenty seconds at 10 pictures a second, a key frame each half second:
    // black for its first two seconds, fading out from 6 s to black at 8 s,
    // black until 9 s, then the picture again to the end.
    QString blackStartAndFade;
    // Square 64×48 pixels stored, shown 3:2 wide: 96×48.
    QString anamorphic;
    // Three pictures.
    QString tooShort;
    // Text with a video's name.
    QString notAVideo;
    // The black-start clip under a name with accents and spaces.
    QString accented;
    // A minute at 10 pictures a second, a key frame each ten seconds.
    QString sparseKeyFrames;
    // 640×360 stored, shown turned a quarter clockwise (a phone held upright).
    QString turned;
    // 64×48 stored, shown upside down and turned a quarter counter-clockwise.
    QString upsideDown;
    QString turnedBack;
    // Five seconds of MPEG-TS, a key frame each second, pictures decoded
    // before they are shown (B-frames).
    QString transportStream;
    // The same two seconds at 10 bits in BT.2020 (HDR) through PQ and
    // through HLG, and as SDR.
    QString pq;
    QString hlg;
    QString sdr;

    bool make(const QTemporaryDir &dir, QString *error)
    {
        testvideos::Clip fading;
        fading.frames = 200;
        fading.keyFrameInterval = 5;
        fading.brightness = [](int i) {
            if (i < 20 || (i >= 80 && i < 90))
                return 0.0;
            return i >= 60 && i < 80 ? (80 - i) / 20.0 : 1.0;
        };
        blackStartAndFade = dir.filePath(QStringLiteral("fade.mkv"));
        accented = dir.filePath(QStringLiteral("Ação – São João.mkv"));
        testvideos::Clip wide;
        wide.sampleAspectNum = 3;
        wide.sampleAspectDen = 2;
        anamorphic = dir.filePath(QStringLiteral("wide.avi"));
        testvideos::Clip tiny;
        tiny.frames = 3;
        tiny.keyFrameInterval = 1;
        tooShort = dir.filePath(QStringLiteral("tiny.mkv"));
        notAVideo = dir.filePath(QStringLiteral("notes.mkv"));
        QFile text(notAVideo);
        if (!text.open(QIODevice::WriteOnly) || text.write("not a video, only some text\n") < 0) {
            *error = QStringLiteral("cannot write ") + notAVideo;
            return false;
        }
        text.close();
        return testvideos::make(blackStartAndFade, fading, error) && testvideos::make(accented, fading, error)
            && testvideos::make(anamorphic, wide, error) && testvideos::make(tooShort, tiny, error)
            && makeLateArrivals(dir, error);
    }

private:
    // The clips of the key-frame, turned-picture and HDR cases.
    bool makeLateArrivals(const QTemporaryDir &dir, QString *error)
    {
        testvideos::Clip sparse;
        sparse.frames = 600;
        sparse.keyFrameInterval = 100;
        sparse.encoder = "libx264";
        sparseKeyFrames = dir.filePath(QStringLiteral("sparse.mkv"));
        testvideos::Clip phone;
        phone.width = 640;
        phone.height = 360;
        phone.frames = 20;
        phone.displayRotation = -90;
        turned = dir.filePath(QStringLiteral("phone.mp4"));
        testvideos::Clip headstand;
        headstand.frames = 20;
        headstand.displayRotation = 180;
        upsideDown = dir.filePath(QStringLiteral("upside-down.mp4"));
        testvideos::Clip back = headstand;
        back.displayRotation = 90;
        turnedBack = dir.filePath(QStringLiteral("turned-back.mp4"));
        testvideos::Clip broadcast;
        broadcast.encoder = "libx264";
        broadcast.bFrames = 2;
        transportStream = dir.filePath(QStringLiteral("broadcast.ts"));
        testvideos::Clip deep;
        deep.width = 128;
        deep.height = 72;
        deep.frames = 20;
        deep.encoder = "libx264";
        sdr = dir.filePath(QStringLiteral("sdr.mkv"));
        testvideos::Clip perceptual = deep;
        perceptual.hdr = testvideos::Clip::Hdr::Pq;
        pq = dir.filePath(QStringLiteral("pq.mkv"));
        testvideos::Clip hybrid = deep;
        hybrid.hdr = testvideos::Clip::Hdr::Hlg;
        hlg = dir.filePath(QStringLiteral("hlg.mkv"));
        return testvideos::make(sparseKeyFrames, sparse, error) && testvideos::make(turned, phone, error)
            && testvideos::make(upsideDown, headstand, error) && testvideos::make(turnedBack, back, error)
            && testvideos::make(transportStream, broadcast, error) && testvideos::make(sdr, deep, error)
            && testvideos::make(pq, perceptual, error) && testvideos::make(hlg, hybrid, error);
    }
};
