#pragma once

#include <QList>
#include <QString>

class Form;
class MediaInfoLibrary;

// The fields one video tab's "Obter Informações do Video" button fills, named
// after the tab's video suffix.
struct VideoInfoTargets
{
    QString sheet;      // "tbs_filmes"
    QString button;     // "btn_mediainfofilme"
    QString size;       // the file size edit
    QString videoCodec; // the video codec drop-down: its text, no item chosen
    QString audioCodec; // the audio codec drop-down: its text, no item chosen
    QString resolution; // width + " x " + height
    QString frameRate;
};

// The video release tabs of the tab registry, in the window's order.
const QList<VideoInfoTargets> &videoInfoTabs();

// Reads the file's size, codecs, resolution and frame rate through the
// library and writes each value into its field as soon as it is read,
// replacing what the field held; an empty answer empties the field. Returns
// false when the library could not open the file or stopped answering: the
// fields written until then keep their new values.
bool fillVideoInfo(const MediaInfoLibrary &library, const QString &path, const VideoInfoTargets &targets,
                   Form &form);
