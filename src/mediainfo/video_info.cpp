/*
 * Fills a video tab's form fields with one file's size, codecs, resolution and frame rate read
 * through the MediaInfo library. videoInfoTabs builds the field names once, for every registered
 * content tab that has a video suffix. fillVideoInfo opens the file whole and writes the answers
 * of the general stream and the first video and audio streams in a fixed order, stopping at the
 * first parameter left unanswered.
 */
#include "mediainfo/video_info.h"

#include "core/form/form.h"
#include "core/tabs/tabs.h"
#include "mediainfo/media_info_library.h"

using namespace Qt::StringLiterals;

namespace {

VideoInfoTargets targetsOf(const TabDef &tab)
{
    const QString &suffix = tab.videoSuffix;
    // Each name is its prefix plus the tab's suffix: a suffix "filme" gives "btn_mediainfofilme"
    // and "edt_tamanhofilme".
    return {tab.sheetName,          u"btn_mediainfo"_s + suffix, u"edt_tamanho"_s + suffix,
            u"cbb_videocodec"_s + suffix, u"cbb_audiocodec"_s + suffix, u"edt_resolucao"_s + suffix,
            u"edt_frame"_s + suffix};
}

// A value that is one of a codec list's items chooses that item, as picking
// it would; any other value is typed text, and an item chosen before stays.
void fillField(Form &form, const QString &field, const QString &value)
{
    // Matching is exact and case-sensitive: "AC3" chooses an item "AC3", but "ac3" is typed in as
    // text.
    const qsizetype item = form.items(field).indexOf(value);
    if (item >= 0)
        form.setSelectedIndex(field, int(item));
    else
        form.setShownText(field, value);
}

} // namespace

const QList<VideoInfoTargets> &videoInfoTabs()
{
    // The list is built on the first call only, so tabs registered later are not in it.
    static const QList<VideoInfoTargets> tabs = [] {
        QList<VideoInfoTargets> list;
        for (const TabDef *tab : contentTabs()) {
            if (!tab->videoSuffix.isEmpty())
                list.append(targetsOf(*tab));
        }
        return list;
    }();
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
            fillField(form, field, *value);
        return value.has_value();
    };
    // The short circuit keeps this order: if the audio codec gets no answer, size and video codec
    // stay written and nothing after them is.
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
    // Width and height go in as one text, such as "1920 x 1080", so it is written only when both
    // came back.
    form.setText(targets.resolution, *width + u" x "_s + *height);
    return fill(Stream::Video, u"FrameRate"_s, targets.frameRate);
}
