// Pictures from a video file: FFmpeg's own libraries, in a module of their own
// so that the program links them only when screenshots are first asked for.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "core/frames/video_frames.h"
#include "frames/tone_mapper.h"

using namespace Qt::StringLiterals;

namespace {

constexpr AVRational milliseconds{1, 1000};

QString errorText(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

struct FormatCloser
{
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct CodecFreer
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FrameFreer
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketFreer
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct ScalerFreer
{
    void operator()(SwsContext *scaler) const { sws_freeContext(scaler); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

// How many degrees clockwise a player turns the pictures: the stream's
// display matrix (a phone held upright), in quarter turns. Mirroring is
// left as stored.
int clockwiseTurn(const AVStream *stream)
{
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(60, 29, 100)
    const AVPacketSideData *side = av_packet_side_data_get(stream->codecpar->coded_side_data,
                                                           stream->codecpar->nb_coded_side_data,
                                                           AV_PKT_DATA_DISPLAYMATRIX);
    const uint8_t *data = side && side->size >= 9 * sizeof(int32_t) ? side->data : nullptr;
#else
    size_t size = 0;
    const uint8_t *data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (size < 9 * sizeof(int32_t))
        data = nullptr;
#endif
    if (!data)
        return 0;
    // The matrix turns counter-clockwise.
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t *>(data));
    if (std::isnan(counterClockwise))
        return 0;
    const int quarters = int(std::lround(-counterClockwise / 90.0)) % 4;
    return (quarters + 4) % 4 * 90;
}

// The picture turned `degrees` clockwise (90, 180 or 270).
void turn(VideoFrame &frame, int degrees)
{
    const int width = frame.width, height = frame.height;
    const bool sideways = degrees != 180;
    VideoFrame turned;
    turned.width = sideways ? height : width;
    turned.height = sideways ? width : height;
    turned.stride = qsizetype(turned.width) * 4;
    turned.pixels = QByteArray(turned.stride * turned.height, Qt::Uninitialized);
    turned.timeMs = frame.timeMs;
    for (int y = 0; y < height; ++y) {
        const auto *from = reinterpret_cast<const quint32 *>(frame.pixels.constData() + y * frame.stride);
        for (int x = 0; x < width; ++x) {
            const int toX = degrees == 90 ? height - 1 - y : degrees == 180 ? width - 1 - x : y;
            const int toY = degrees == 90 ? x : degrees == 180 ? height - 1 - y : width - 1 - x;
            reinterpret_cast<quint32 *>(turned.pixels.data() + toY * turned.stride)[toX] = from[x];
        }
    }
    frame = std::move(turned);
}

class FfmpegVideo final : public VideoFrameSource
{
public:
    FfmpegVideo(FormatPtr format, CodecPtr decoder, int streamIndex)
        : m_format(std::move(format)), m_decoder(std::move(decoder)), m_streamIndex(streamIndex),
          m_stream(m_format->streams[streamIndex]), m_frame(av_frame_alloc()), m_packet(av_packet_alloc())
    {
    }

    qint64 durationMs() const override
    {
        if (m_format->duration > 0)
            return av_rescale_q(m_format->duration, AV_TIME_BASE_Q, milliseconds);
        if (m_stream->duration > 0)
            return av_rescale_q(m_stream->duration, m_stream->time_base, milliseconds);
        return 0;
    }

    bool frameAt(qint64 timeMs, VideoFrame *frame, QString *error) override
    {
        const qint64 target = streamStart() + av_rescale_q(timeMs, milliseconds, m_stream->time_base);
        if (const std::optional<qint64> near = sendNearKeyFrameAfter(target))
            return decodeFrom(*near, error) && convert(frame, error);
        return decodeFromKeyFrameBefore(target, error) && convert(frame, error);
    }

private:
    // The quick way, which most containers allow: the seek lands on the key
    // frame at or after `target`; when it is near, it is sent to the decoder,
    // alone, and its time returned.
    std::optional<qint64> sendNearKeyFrameAfter(qint64 target)
    {
        if (avformat_seek_file(m_format.get(), m_streamIndex, target, target, INT64_MAX, 0) < 0)
            return std::nullopt;
        avcodec_flush_buffers(m_decoder.get());
        m_waitingForKeyFrame = false;
        while (av_read_frame(m_format.get(), m_packet.get()) >= 0) {
            AVPacket *packet = m_packet.get();
            const qint64 at = shownAt(packet);
            if (packet->stream_index != m_streamIndex || at == AV_NOPTS_VALUE) {
                av_packet_unref(packet);
                continue;
            }
            // Not a key frame: the container seeks by decoding time (MPEG-TS).
            const bool near = (packet->flags & AV_PKT_FLAG_KEY) && at >= target && at <= target + nearKeyFrameSpan();
            if (near)
                avcodec_send_packet(m_decoder.get(), packet);
            av_packet_unref(packet);
            return near ? std::optional<qint64>(at) : std::nullopt;
        }
        return std::nullopt;
    }

    // Decodes into m_frame the first picture at or after `target`, from
    // before it: the near key frame after it when the scan finds one, else
    // every picture from the key frame before on.
    bool decodeFromKeyFrameBefore(qint64 target, QString *error)
    {
        qint64 from = target;
        qint64 step = std::max<qint64>(nearKeyFrameSpan(), av_rescale_q(1000, milliseconds, m_stream->time_base));
        for (int attempt = 0;; ++attempt) {
            if (!seekBefore(from, error))
                return false;
            avcodec_flush_buffers(m_decoder.get());
            m_waitingForKeyFrame = false;
            const KeyFrameScan scan = scanToKeyFrame(target);
            if (scan.sentAt)
                return decodeFrom(*scan.sentAt, error);
            if (scan.keyFrameBefore || from < streamStart() || attempt == maxStepsBack) {
                if (!seekBefore(from, error))
                    return false;
                avcodec_flush_buffers(m_decoder.get());
                m_waitingForKeyFrame = true;
                return decodeFrom(target, error);
            }
            // Landed past the key frame before the time (MPEG-TS): further back.
            from -= step;
            step *= 2;
        }
    }

    // How far back the search for the key frame before a time goes, in
    // doubling steps from a second: over four minutes.
    static constexpr int maxStepsBack = 8;

    qint64 streamStart() const { return m_stream->start_time == AV_NOPTS_VALUE ? 0 : m_stream->start_time; }

    // How late a key frame may be and still stand for the time asked: a
    // sixty-fourth of the running time, so that the times of the first four
    // rounds (an eighth of it apart, then a sixteenth...) never meet on
    // one key frame. Where key frames are further apart than that (a short
    // clip), the picture at the time itself is decoded.
    qint64 nearKeyFrameSpan() const
    {
        return av_rescale_q(std::max<qint64>(1, durationMs() / 64), milliseconds, m_stream->time_base);
    }

    // Before `target`, or to the start when the video starts later. Most
    // containers land on the key frame at or before it, by presentation
    // time; MPEG-TS lands on any picture whose decoding time (earlier) is
    // at or before it, often past that key frame: the presentation times
    // of the packets read on decide.
    bool seekBefore(qint64 target, QString *error)
    {
        if (avformat_seek_file(m_format.get(), m_streamIndex, INT64_MIN, target, target, 0) < 0
            && avformat_seek_file(m_format.get(), m_streamIndex, target, target, INT64_MAX, 0) < 0) {
            *error = u"não foi possível ir ao ponto do vídeo"_s;
            return false;
        }
        return true;
    }

    static qint64 shownAt(const AVPacket *packet)
    {
        return packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    }

    struct KeyFrameScan
    {
        std::optional<qint64> sentAt; // the near key frame at or after the time, sent to the decoder
        bool keyFrameBefore = false;  // a key frame at or before the time was read
    };

    // Reads on, without decoding, to the first key frame shown at or after
    // `target`; when it is near, sends it to the decoder.
    KeyFrameScan scanToKeyFrame(qint64 target)
    {
        KeyFrameScan scan;
        const qint64 latest = target + nearKeyFrameSpan();
        while (av_read_frame(m_format.get(), m_packet.get()) >= 0) {
            AVPacket *packet = m_packet.get();
            const qint64 at = shownAt(packet);
            const bool ours = packet->stream_index == m_streamIndex && at != AV_NOPTS_VALUE;
            const bool key = ours && (packet->flags & AV_PKT_FLAG_KEY);
            if (key && at >= target && at <= latest) {
                avcodec_send_packet(m_decoder.get(), packet);
                av_packet_unref(packet);
                scan.sentAt = at;
                return scan;
            }
            av_packet_unref(packet);
            scan.keyFrameBefore = scan.keyFrameBefore || (key && at <= target);
            if (ours && at > latest)
                break;
        }
        return scan;
    }

    // Decodes into m_frame the first whole picture at or after `target`, or
    // the last picture when the video ends before it.
    bool decodeFrom(qint64 target, QString *error)
    {
        m_kept.reset();
        bool haveAny = false;
        bool draining = false;
        for (;;) {
            const int received = avcodec_receive_frame(m_decoder.get(), m_frame.get());
            if (received == 0) {
                haveAny = true;
                if (m_frame->best_effort_timestamp == AV_NOPTS_VALUE || m_frame->best_effort_timestamp >= target)
                    return true;
                m_kept.reset(av_frame_clone(m_frame.get()));
                continue;
            }
            if (received == AVERROR_EOF)
                break;
            if (received != AVERROR(EAGAIN)) {
                *error = u"não foi possível decodificar o vídeo: "_s + errorText(received);
                return false;
            }
            if (draining)
                break;
            draining = !sendNextPacket();
        }
        // The video ends before the time: its last picture.
        if (m_kept) {
            av_frame_unref(m_frame.get());
            av_frame_move_ref(m_frame.get(), m_kept.get());
            m_kept.reset();
            return true;
        }
        if (!haveAny)
            *error = u"nenhuma imagem decodificada"_s;
        return haveAny;
    }

    // Feeds the decoder the next packet of the video stream; false at the
    // end of the file, after telling the decoder to give what it holds.
    bool sendNextPacket()
    {
        for (;;) {
            const int read = av_read_frame(m_format.get(), m_packet.get());
            if (read < 0) {
                avcodec_send_packet(m_decoder.get(), nullptr);
                return false;
            }
            const bool ours = m_packet->stream_index == m_streamIndex;
            // Pictures before the first key frame cannot be decoded whole.
            if (ours && (m_packet->flags & AV_PKT_FLAG_KEY))
                m_waitingForKeyFrame = false;
            const bool decodable = ours && !m_waitingForKeyFrame;
            if (decodable)
                avcodec_send_packet(m_decoder.get(), m_packet.get());
            av_packet_unref(m_packet.get());
            if (decodable)
                return true;
        }
    }

    // The picture at its shown size: pixels that are not square are
    // stretched to the width the video is meant to be seen at.
    int shownWidth() const
    {
        const AVRational sar = av_guess_sample_aspect_ratio(m_format.get(), m_stream, m_frame.get());
        if (sar.num <= 0 || sar.den <= 0 || sar.num == sar.den)
            return m_frame->width;
        return int(std::lround(double(m_frame->width) * sar.num / sar.den));
    }

    // What the decoded picture's colours mean: the picture's own word, else
    // the container's.
    AVColorTransferCharacteristic transfer() const
    {
        return m_frame->color_trc != AVCOL_TRC_UNSPECIFIED ? m_frame->color_trc : m_stream->codecpar->color_trc;
    }

    // The decoded picture as an SDR screen shows it: itself, or tone-mapped.
    const AVFrame *sdrPicture(QString *error)
    {
        if (!isHdr(transfer()))
            return m_frame.get();
        if (!m_toneMapped)
            m_toneMapped.reset(av_frame_alloc());
        if (!m_toneMapped || !m_toneMapper.map(m_frame.get(), transfer(), m_toneMapped.get(), error))
            return nullptr;
        return m_toneMapped.get();
    }

    bool convert(VideoFrame *out, QString *error)
    {
        const AVFrame *picture = sdrPicture(error);
        if (!picture)
            return false;
        const int width = shownWidth();
        const int height = picture->height;
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), picture->width, picture->height,
                                            AVPixelFormat(picture->format), width, height, AV_PIX_FMT_RGB32,
                                            SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!m_scaler || width <= 0 || height <= 0) {
            *error = u"formato de imagem não suportado"_s;
            return false;
        }
        out->width = width;
        out->height = height;
        out->stride = qsizetype(width) * 4;
        out->pixels = QByteArray(out->stride * height, Qt::Uninitialized);
        uint8_t *planes[4] = {reinterpret_cast<uint8_t *>(out->pixels.data()), nullptr, nullptr, nullptr};
        const int strides[4] = {int(out->stride), 0, 0, 0};
        sws_scale(m_scaler.get(), picture->data, picture->linesize, 0, picture->height, planes, strides);
        const qint64 at = m_frame->best_effort_timestamp == AV_NOPTS_VALUE ? streamStart()
                                                                           : m_frame->best_effort_timestamp;
        out->timeMs = av_rescale_q(at - streamStart(), m_stream->time_base, milliseconds);
        if (m_turn != 0)
            turn(*out, m_turn);
        return true;
    }

    FormatPtr m_format;
    CodecPtr m_decoder;
    int m_streamIndex;
    AVStream *m_stream;
    FramePtr m_frame;
    FramePtr m_kept;
    PacketPtr m_packet;
    std::unique_ptr<SwsContext, ScalerFreer> m_scaler;
    bool m_waitingForKeyFrame = false; // packets before a key frame are passed over
    const int m_turn = clockwiseTurn(m_stream);
    ToneMapper m_toneMapper;
    FramePtr m_toneMapped;
};

CodecPtr openDecoder(const AVStream *stream, QString *error)
{
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        *error = u"não há decodificador para o vídeo ("_s + QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id))
                 + u')';
        return nullptr;
    }
    CodecPtr decoder(avcodec_alloc_context3(codec));
    int status = avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    if (status >= 0)
        status = avcodec_open2(decoder.get(), codec, nullptr);
    if (status < 0) {
        *error = u"não foi possível abrir o decodificador: "_s + errorText(status);
        return nullptr;
    }
    return decoder;
}

} // namespace

extern "C" __attribute__((visibility("default"))) VideoFrameSource *rozevuz_open_video(const QString &path,
                                                                                       QString *error)
{
    // The reasons go to the caller; FFmpeg's own log would only repeat them.
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext *opened = nullptr;
    const QByteArray fileName = QFile::encodeName(path);
    int status = avformat_open_input(&opened, fileName.constData(), nullptr, nullptr);
    if (status < 0) {
        *error = u"não foi possível abrir o vídeo: "_s + errorText(status);
        return nullptr;
    }
    FormatPtr format(opened);
    status = avformat_find_stream_info(format.get(), nullptr);
    const int stream = status < 0 ? status : av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) {
        *error = u"o arquivo não tem imagem de vídeo"_s;
        return nullptr;
    }
    CodecPtr decoder = openDecoder(format->streams[stream], error);
    if (!decoder)
        return nullptr;
    auto video = std::make_unique<FfmpegVideo>(std::move(format), std::move(decoder), stream);
    if (video->durationMs() <= 0) {
        *error = u"o vídeo não diz a sua duração"_s;
        return nullptr;
    }
    return video.release();
}
