#pragma once

#include <QString>

#include "mediainfo/media_info_library.h"
#include "mediainfo/video_info.h"

class Form;
class QWidget;

// The "Obter Informações do Video" buttons of the video tabs. One object
// serves them all, so the last chosen video file is shared between the tabs.
class VideoInfoButtons
{
public:
    // `libraryFileName`: the library to load on each press; tests pass another.
    explicit VideoInfoButtons(QString libraryFileName = MediaInfoLibrary::defaultFileName());

    // Connects each button of `tabs` (the registry's video tabs unless given)
    // found under `root` to a press that fills its tab's fields through `form`.
    void connectButtons(QWidget *root, Form &form);
    void connectButtons(QWidget *root, Form &form, const QList<VideoInfoTargets> &tabs);

    // A press of one tab's button: the member picks a video file (a cancel
    // keeps the earlier choice) and the tab's fields are filled from it. A
    // name that is not an existing file, a missing or incomplete library and
    // a file the library cannot read all end the press without a message.
    void press(const VideoInfoTargets &targets, Form &form, QWidget *dialogParent);

    const QString &lastFile() const { return m_lastFile; }

private:
    QString m_libraryFileName;
    QString m_lastFile;
};
