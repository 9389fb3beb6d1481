#include "mediainfo/video_info.h"

#include "core/form.h"
#include "mediainfo/media_info_library.h"

using namespace Qt::StringLiterals;

const QList<VideoInfoTargets> &videoInfoTabs()
{
    static const QList<VideoInfoTargets> tabs = {
        {u"tbs_filmes"_s, u"btn_mediainfofilme"_s, u"edt_tamanhofilme"_s, u"cbb_videocodecfilme"_s,
         u"cbb_audiocodecfilme"_s, u"edt_resolucaofilme"_s, u"edt_framefilme"_s},
        {u"tbs_seriados"_s, u"btn_mediainfoseriado"_s, u"edt_tamanhoseriado"_s, u"cbb_videocodecseriado"_s,
         u"cbb_audiocodecseriado"_s, u"edt_resolucaoseriado"_s, u"edt_frameseriado"_s},
        {u"tbs_shows"_s, u"btn_mediainfoshow"_s, u"edt_tamanhoshow"_s, u"cbb_videocodecshow"_s,
         u"cbb_audiocodecshow"_s, u"edt_resolucaoshow"_s, u"edt_frameshow"_s},
    };
    return tabs;
}

bool fillVideoInfo(const MediaInfoLibrary &library, const QString &path, const VideoInfoTargets &targets,
                   Form &form)
{
    using Stream = MediaInfoLibrary::Stream;
    const MediaInfoFile file(library, path);
    if (!file.isOpen())
        return false;

    // Each value lands in its field before the next is asked for.
    const auto fill = [&](Stream stream, const QString &parameter, const QString &field) {
        const std::optional<QString> value = file.get(stream, parameter);
        if (value)
            form.setShownText(field, *value); // a codec list keeps its chosen item, if any
        return value.has_value();
    };
    if (!fill(Stream::General, u"FileSize/String4"_s, targets.size)
        || !fill(Stream::Video, u"Codec/String"_s, targets.videoCodec)
        || !fill(Stream::Audio, u"Codec/String"_s, targets.audioCodec)) {
        return false;
    }
    const std::optional<QString> width = file.get(Stream::Video, u"Width"_s);
    if (!width)
        return false;
    const std::optional<QString> height = file.get(Stream::Video, u"Height"_s);
    if (!height)
        return false;
    form.setText(targets.resolution, *width + u" x "_s + *height);
    return fill(Stream::Video, u"FrameRate"_s, targets.frameRate);
}
