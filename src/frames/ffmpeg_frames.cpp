// Pictures from a video file: FFmpeg's own libraries, in a module of their own
// so that the program links them only when screenshots are first asked for.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

#include <QFile>

#include <cmath>
#include <memory>

#include "core/frames/video_frames.h"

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
        // The key frame at or after the time; past the last key frame, the
        // one before it, decoding on to the time.
        if (avformat_seek_file(m_format.get(), m_streamIndex, target, target, INT64_MAX, 0) < 0
            && avformat_seek_file(m_format.get(), m_streamIndex, INT64_MIN, target, target, 0) < 0) {
            *error = u"não foi possível ir ao ponto do vídeo"_s;
            return false;
        }
        avcodec_flush_buffers(m_decoder.get());
        if (!decodeFrom(target, error))
            return false;
        return convert(frame, error);
    }

private:
    qint64 streamStart() const { return m_stream->start_time == AV_NOPTS_VALUE ? 0 : m_stream->start_time; }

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
            if (ours)
                avcodec_send_packet(m_decoder.get(), m_packet.get());
            av_packet_unref(m_packet.get());
            if (ours)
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

    bool convert(VideoFrame *out, QString *error)
    {
        const int width = shownWidth();
        const int height = m_frame->height;
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), m_frame->width, m_frame->height,
                                            AVPixelFormat(m_frame->format), width, height, AV_PIX_FMT_RGB32,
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
        sws_scale(m_scaler.get(), m_frame->data, m_frame->linesize, 0, m_frame->height, planes, strides);
        const qint64 at = m_frame->best_effort_timestamp == AV_NOPTS_VALUE ? streamStart()
                                                                           : m_frame->best_effort_timestamp;
        out->timeMs = av_rescale_q(at - streamStart(), m_stream->time_base, milliseconds);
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
