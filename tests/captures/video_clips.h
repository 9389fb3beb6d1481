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
    setModuleFileForTests(framesModule, QStringLiteral(ROZEVUZ_FRAMES_MODULE));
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
            && testvideos::make(anamorphic, wide, error) && testvideos::make(tooShort, tiny, error);
    }
};
