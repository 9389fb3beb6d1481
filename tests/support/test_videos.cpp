/*
 * Writes small synthetic video files for tests with FFmpeg's libraries, as a Clip describes.
 * make() paints each frame with a moving texture, lifts it to 10-bit HDR through the PQ or HLG
 * curve if the clip asks for it, and sends it to the encoder. Every encoded packet is kept in a
 * Writer; the file is opened only after encoding ends, and the packets are then written one or
 * more times with shifted timestamps to stretch the clip. The Writer's destructor releases the
 * encoder, the packets and the container on every exit path, early failures included.
 */
#include "test_videos.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
}

#include <QFile>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace testvideos {

namespace {

// A texture that moves with the frame: distinct frames, plenty of contrast.
void paint(AVFrame *frame, int index, double brightness)
{
    // Luma goes from 16 at brightness 0 up to at most 235: a texture of 255 gives 255 * 219 / 255
    // = 219, plus 16.
    for (int y = 0; y < frame->height; ++y) {
        uint8_t *row = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < frame->width; ++x) {
            // Adding 2 * index moves the pattern two pixels per frame, so no two frames are alike.
            const int texture = ((x + 2 * index) ^ (y * 3)) & 0xff;
            row[x] = uint8_t(16 + brightness * (texture * 219 / 255));
        }
    }
    // Chroma planes are half size in both directions (4:2:0), hence height / 2 and width / 2.
    for (int plane = 1; plane < 3; ++plane) {
        for (int y = 0; y < frame->height / 2; ++y) {
            uint8_t *row = frame->data[plane] + y * frame->linesize[plane];
            for (int x = 0; x < frame->width / 2; ++x)
                row[x] = uint8_t(128 + brightness * ((plane == 1 ? x + index : y) % 64 - 32));
        }
    }
}

// The light an 8-bit SDR shade stands for, in cd/m²: BT.1886's gamma 2.4,
// white at HDR's reference white (203 cd/m², as BT.2408 grades it).
double lightOf(int sdrCode)
{
    // Codes below 16 or above 235 are clamped, so 235 gives 203 cd/m² and 16 gives 0.
    const double shade = std::clamp((sdrCode - 16) / 219.0, 0.0, 1.0);
    return std::pow(shade, 2.4) * 203.0;
}

// ST 2084's curve, from light (up to 10,000 cd/m²) to signal.
double pqSignal(double light)
{
    constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128, c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32,
                     c3 = 2392.0 / 4096 * 32;
    // At zero light p is 0 and the signal is c1 raised to m2, which rounds to code 64.
    const double p = std::pow(light / 10000.0, m1);
    return std::pow((c1 + c2 * p) / (1 + c3 * p), m2);
}

// HLG's curve (BT.2100) for a 1000 cd/m² screen: the shown light back
// through the screen's gamma of 1.2 to the scene's, then the OETF.
double hlgSignal(double light)
{
    constexpr double a = 0.17883277, b = 0.28466892, c = 0.55991073;
    const double scene = std::pow(light / 1000.0, 1 / 1.2);
    // For SDR white (203 cd/m²) the scene is about 0.265, above 1/12, so the log branch gives
    // about 0.75, that is code 721.
    return scene <= 1.0 / 12 ? std::sqrt(3 * scene) : a * std::log(12 * scene - b) + c;
}

// The 10-bit code of an 8-bit SDR shade's light through the curve.
uint16_t hdrCodeOf(int sdrCode, Clip::Hdr curve)
{
    const double light = lightOf(sdrCode);
    const double signal = curve == Clip::Hdr::Hlg ? hlgSignal(light) : pqSignal(light);
    // The signal 0..1 is mapped onto the 10-bit limited range, codes 64 to 940.
    return uint16_t(std::lround(64 + signal * 876));
}

// The 8-bit picture made again at 10 bits: the shades through the HDR
// curve, the colours as they were.
void paintHdr(AVFrame *frame, const AVFrame *sdr, Clip::Hdr curve)
{
    for (int y = 0; y < frame->height; ++y) {
        // The 10-bit planes hold two bytes per sample, so each row is read as uint16_t while
        // linesize stays in bytes.
        auto *row = reinterpret_cast<uint16_t *>(frame->data[0] + y * frame->linesize[0]);
        const uint8_t *from = sdr->data[0] + y * sdr->linesize[0];
        for (int x = 0; x < frame->width; ++x)
            row[x] = hdrCodeOf(from[x], curve);
    }
    for (int plane = 1; plane < 3; ++plane) {
        for (int y = 0; y < frame->height / 2; ++y) {
            auto *row = reinterpret_cast<uint16_t *>(frame->data[plane] + y * frame->linesize[plane]);
            const uint8_t *from = sdr->data[plane] + y * sdr->linesize[plane];
            for (int x = 0; x < frame->width / 2; ++x)
                row[x] = uint16_t(from[x] * 4);
        }
    }
}

AVFrame *newFrame(AVPixelFormat format, int width, int height)
{
    AVFrame *frame = av_frame_alloc();
    frame->format = format;
    frame->width = width;
    frame->height = height;
    // Alignment 0 lets FFmpeg choose it; linesize may therefore exceed the width, which is why
    // every row is located through linesize.
    av_frame_get_buffer(frame, 0);
    return frame;
}

struct Writer
{
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    AVStream *stream = nullptr;
    // Packets are encoded once and written again for each repeat, with shifted timestamps.
    std::vector<AVPacket *> packets; // kept for repeating

    ~Writer()
    {
        for (AVPacket *p : packets)
            av_packet_free(&p);
        // Freeing a null context is allowed, so a Writer destroyed before the encoder was made is
        // released too.
        avcodec_free_context(&codec);
        if (format) {
            // pb is set only once avio_open has succeeded, so a failure before that leaves no file
            // handle to close.
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// Always returns false, so callers can end with return fail(...).
bool fail(QString *error, const QString &what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    *error = what + u": "_s + QString::fromUtf8(text);
    return false;
}

bool collect(Writer &w, const AVFrame *frame, QString *error)
{
    // A null frame asks the encoder to drain, which collect() is called with after the last
    // picture.
    int status = avcodec_send_frame(w.codec, frame);
    if (status < 0)
        return fail(error, u"send_frame"_s, status);
    for (;;) {
        AVPacket *packet = av_packet_alloc();
        status = avcodec_receive_packet(w.codec, packet);
        // EAGAIN means the encoder wants more input and EOF that draining has finished; in both
        // cases all available packets have been taken.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            av_packet_free(&packet);
            return true;
        }
        if (status < 0) {
            av_packet_free(&packet);
            return fail(error, u"receive_packet"_s, status);
        }
        w.packets.push_back(packet);
    }
}

bool writeAll(Writer &w, const Clip &clip, QString *error)
{
    // One pass of the clip covers frames ticks of 1/fps, so each repeat adds that many ticks to
    // pts and dts.
    const int64_t segment = clip.frames; // in codec time base units (1/fps)
    // With repeatToMs 10000, fps 25 and 50 frames, 10000 * 25 / 1000 / 50 gives 5 passes; a target
    // shorter than one pass still gives one.
    const qint64 repeats = clip.repeatToMs > 0 ? std::max<qint64>(1, clip.repeatToMs * clip.fps / 1000 / segment) : 1;
    for (qint64 r = 0; r < repeats; ++r) {
        for (const AVPacket *source : w.packets) {
            AVPacket *packet = av_packet_clone(source);
            packet->pts = source->pts + r * segment;
            packet->dts = source->dts + r * segment;
            // The muxer may change the stream time base in avformat_write_header, so timestamps
            // are converted from the codec's 1/fps into it.
            av_packet_rescale_ts(packet, w.codec->time_base, w.stream->time_base);
            packet->stream_index = w.stream->index;
            const int status = av_interleaved_write_frame(w.format, packet);
            av_packet_free(&packet);
            if (status < 0)
                return fail(error, u"write_frame"_s, status);
        }
    }
    return true;
}

// A track the container lists with no packets: its header is all it has.
void addSilentTracks(AVFormatContext *format, const Clip &clip)
{
    // The video stream was created first, so these tracks follow it and the video keeps index 0.
    for (const char *language : clip.audioLanguages) {
        AVStream *audio = avformat_new_stream(format, nullptr);
        audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
        audio->codecpar->codec_id = AV_CODEC_ID_AC3;
        audio->codecpar->sample_rate = 48000;
        audio->codecpar->bit_rate = 192000;
        av_channel_layout_default(&audio->codecpar->ch_layout, 2);
        audio->time_base = {1, 48000};
        // An empty language string leaves the track without a language tag.
        if (*language)
            av_dict_set(&audio->metadata, "language", language, 0);
    }
    if (clip.subtitleTrack) {
        AVStream *subtitle = avformat_new_stream(format, nullptr);
        subtitle->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
        subtitle->codecpar->codec_id = AV_CODEC_ID_SUBRIP;
        subtitle->time_base = {1, 1000};
        av_dict_set(&subtitle->metadata, "language", "por", 0);
    }
}

} // namespace

bool make(const QString &path, const Clip &clip, QString *error)
{
    av_log_set_level(AV_LOG_ERROR);
    Writer w;
    const QByteArray name = QFile::encodeName(path);
    int status = avformat_alloc_output_context2(&w.format, nullptr, nullptr, name.constData());
    if (status < 0)
        return fail(error, u"container"_s, status);
    const AVCodec *encoder = avcodec_find_encoder_by_name(clip.encoder);
    if (!encoder) {
        *error = u"no encoder "_s + QString::fromLatin1(clip.encoder);
        return false;
    }
    // The stream is created before the silent tracks so that it is the container's first track.
    w.stream = avformat_new_stream(w.format, nullptr);
    w.codec = avcodec_alloc_context3(encoder);
    w.codec->width = clip.width;
    w.codec->height = clip.height;
    w.codec->time_base = {1, clip.fps};
    w.codec->framerate = {clip.fps, 1};
    w.codec->gop_size = clip.keyFrameInterval;
    w.codec->max_b_frames = clip.bFrames;
    const bool hdr = clip.hdr != Clip::Hdr::None;
    // HDR clips are encoded at 10 bits with BT.2020 colour tags; the transfer tag names HLG or PQ
    // after the clip's curve.
    w.codec->pix_fmt = hdr ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P;
    if (hdr) {
        w.codec->color_primaries = AVCOL_PRI_BT2020;
        w.codec->color_trc = clip.hdr == Clip::Hdr::Hlg ? AVCOL_TRC_ARIB_STD_B67 : AVCOL_TRC_SMPTE2084;
        w.codec->colorspace = AVCOL_SPC_BT2020_NCL;
        w.codec->color_range = AVCOL_RANGE_MPEG;
    }
    w.codec->sample_aspect_ratio = {clip.sampleAspectNum, clip.sampleAspectDen};
    // The flag must be set before avcodec_open2 so that the encoder puts its headers in extradata
    // for containers that store them globally.
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER)
        w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (QByteArray(clip.encoder) == "libx264") {
        av_opt_set(w.codec->priv_data, "preset", "ultrafast", 0);
        // With the minimum equal to gop_size, key frames fall only at the fixed interval.
        av_opt_set_int(w.codec->priv_data, "keyint_min", clip.keyFrameInterval, 0);
        // A key frame exactly every keyFrameInterval pictures, not where
        // the encoder sees a change of scene.
        av_opt_set(w.codec->priv_data, "x264-params", "scenecut=0", 0);
        if (clip.bFrames > 0)
            av_opt_set_int(w.codec->priv_data, "bframes", clip.bFrames, 0);
    }
    status = avcodec_open2(w.codec, encoder, nullptr);
    if (status < 0)
        return fail(error, u"open encoder"_s, status);
    // The stream copies the codec's parameters only after opening, when the encoder has filled in
    // extradata.
    w.stream->time_base = w.codec->time_base;
    w.stream->sample_aspect_ratio = w.codec->sample_aspect_ratio;
    avcodec_parameters_from_context(w.stream->codecpar, w.codec);
    addSilentTracks(w.format, clip);
    // Side data must be attached before avformat_write_header so that the container can record the
    // rotation.
    if (clip.displayRotation != 0) {
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(60, 29, 100)
        AVPacketSideData *side = av_packet_side_data_new(&w.stream->codecpar->coded_side_data,
                                                         &w.stream->codecpar->nb_coded_side_data,
                                                         AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t), 0);
        auto *matrix = side ? reinterpret_cast<int32_t *>(side->data) : nullptr;
#else
        auto *matrix = reinterpret_cast<int32_t *>(
            av_stream_new_side_data(w.stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
#endif
        // A failed allocation is reported as out of memory, as no status code is available here.
        if (!matrix)
            return fail(error, u"display matrix"_s, AVERROR(ENOMEM));
        av_display_rotation_set(matrix, clip.displayRotation);
    }

    AVFrame *frame = newFrame(AV_PIX_FMT_YUV420P, clip.width, clip.height);
    AVFrame *deep = hdr ? newFrame(AV_PIX_FMT_YUV420P10LE, clip.width, clip.height) : nullptr;
    bool ok = true;
    for (int i = 0; i < clip.frames && ok; ++i) {
        // The encoder may still hold a reference to the previous frame's buffer, so the frame is
        // made writable before it is painted again.
        av_frame_make_writable(frame);
        paint(frame, i, std::clamp(clip.brightness(i), 0.0, 1.0));
        AVFrame *sent = frame;
        if (deep) {
            av_frame_make_writable(deep);
            paintHdr(deep, frame, clip.hdr);
            sent = deep;
        }
        // pts counts frames in the codec's 1/fps time base, which writeAll later shifts per
        // repeat.
        sent->pts = i;
        ok = collect(w, sent, error);
    }
    av_frame_free(&frame);
    av_frame_free(&deep);
    // Encoding ends with a flush, so the last delayed packets, B-frames included, reach w.packets
    // before anything is written.
    if (!ok || !collect(w, nullptr, error))
        return false;

    // The file is opened only after encoding has succeeded, so an encoder failure leaves no file
    // behind.
    status = avio_open(&w.format->pb, name.constData(), AVIO_FLAG_WRITE);
    if (status < 0)
        return fail(error, u"open file"_s, status);
    status = avformat_write_header(w.format, nullptr);
    if (status < 0)
        return fail(error, u"header"_s, status);
    if (!writeAll(w, clip, error))
        return false;
    status = av_write_trailer(w.format);
    // True when the trailer was written; otherwise fail() sets the error and gives false.
    return status >= 0 || fail(error, u"trailer"_s, status);
}

} // namespace testvideos
