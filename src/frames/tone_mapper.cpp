#include "frames/tone_mapper.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/mem.h>
}

#include <QLibrary>

using namespace Qt::StringLiterals;

namespace {

// What the tone-mapping asks of libavfilter, resolved once from the library
// loaded at run time.
struct FilterLibrary
{
    decltype(&avfilter_graph_alloc) graphAlloc = nullptr;
    decltype(&avfilter_graph_free) graphFree = nullptr;
    decltype(&avfilter_get_by_name) getByName = nullptr;
    decltype(&avfilter_graph_create_filter) createFilter = nullptr;
    decltype(&avfilter_inout_alloc) inOutAlloc = nullptr;
    decltype(&avfilter_inout_free) inOutFree = nullptr;
    decltype(&avfilter_graph_parse_ptr) parse = nullptr;
    decltype(&avfilter_graph_config) config = nullptr;
    decltype(&av_buffersrc_add_frame_flags) addFrame = nullptr;
    decltype(&av_buffersink_get_frame) getFrame = nullptr;
    QString failure; // empty once loaded
    // The library the module was built against, by its major version (its
    // functions' layout changes with it); loaded for the process's life.
#ifdef _WIN32
    QLibrary library{u"avfilter-%1"_s.arg(LIBAVFILTER_VERSION_MAJOR)};
#else
    QLibrary library{u"avfilter"_s, LIBAVFILTER_VERSION_MAJOR};
#endif

    template <typename Function>
    bool resolve(const char *name, Function &function)
    {
        function = reinterpret_cast<Function>(library.resolve(name));
        return function != nullptr;
    }

    FilterLibrary()
    {
        library.setLoadHints(QLibrary::PreventUnloadHint);
        const bool complete = library.load() && resolve("avfilter_graph_alloc", graphAlloc)
                              && resolve("avfilter_graph_free", graphFree) && resolve("avfilter_get_by_name", getByName)
                              && resolve("avfilter_graph_create_filter", createFilter)
                              && resolve("avfilter_inout_alloc", inOutAlloc) && resolve("avfilter_inout_free", inOutFree)
                              && resolve("avfilter_graph_parse_ptr", parse) && resolve("avfilter_graph_config", config)
                              && resolve("av_buffersrc_add_frame_flags", addFrame)
                              && resolve("av_buffersink_get_frame", getFrame);
        if (!complete)
            failure = u"o vídeo é HDR e a biblioteca de filtros do FFmpeg (libavfilter) não pôde ser carregada: "_s
                      + library.errorString();
    }
};

const FilterLibrary &filterLibrary()
{
    static const FilterLibrary library; // loaded once, whichever thread asks first
    return library;
}

// Light in units of SDR's white (100 cd/m²): HDR's reference white
// (203 cd/m²) and the highlights above it are rolled off by the Möbius
// curve, which leaves the shades below its knee as they are. The peak is
// the video's own (its content light level or mastering display), else the
// filter's 1000 cd/m², where most releases are mastered.
QByteArray chain(AVColorTransferCharacteristic transfer)
{
    const QByteArray from = transfer == AVCOL_TRC_ARIB_STD_B67 ? "arib-std-b67" : "smpte2084";
    return "zscale=tin=" + from
           + ":pin=bt2020:min=bt2020nc:t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,"
             "tonemap=tonemap=mobius:param=0.5:desat=0,zscale=t=bt709:p=bt709,format=gbrp";
}

} // namespace

bool isHdr(AVColorTransferCharacteristic transfer)
{
    return transfer == AVCOL_TRC_SMPTE2084 || transfer == AVCOL_TRC_ARIB_STD_B67;
}

// One filter graph, for pictures of one size, format and curve.
struct ToneMapper::Graph
{
    const FilterLibrary &av = filterLibrary();
    AVFilterGraph *graph = nullptr;
    AVFilterContext *source = nullptr; // owned by the graph
    AVFilterContext *sink = nullptr;
    int width = 0;
    int height = 0;
    int format = -1;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;

    ~Graph()
    {
        if (graph)
            av.graphFree(&graph);
    }

    bool fits(const AVFrame *in, AVColorTransferCharacteristic curve) const
    {
        return in->width == width && in->height == height && in->format == format && curve == transfer;
    }

    bool build(const AVFrame *in, AVColorTransferCharacteristic curve)
    {
        width = in->width;
        height = in->height;
        format = in->format;
        transfer = curve;
        graph = av.graphAlloc();
        const QByteArray sourceArguments = "video_size=" + QByteArray::number(width) + 'x' + QByteArray::number(height)
                                           + ":pix_fmt=" + QByteArray::number(format)
                                           + ":time_base=1/1:pixel_aspect=1/1";
        if (!graph
            || av.createFilter(&source, av.getByName("buffer"), "in", sourceArguments.constData(), nullptr, graph) < 0
            || av.createFilter(&sink, av.getByName("buffersink"), "out", nullptr, nullptr, graph) < 0)
            return false;
        AVFilterInOut *sourceEnd = av.inOutAlloc();
        AVFilterInOut *sinkEnd = av.inOutAlloc();
        bool built = sourceEnd && sinkEnd;
        if (built) {
            sourceEnd->name = av_strdup("in");
            sourceEnd->filter_ctx = source;
            sinkEnd->name = av_strdup("out");
            sinkEnd->filter_ctx = sink;
            built = av.parse(graph, chain(curve).constData(), &sinkEnd, &sourceEnd, nullptr) >= 0
                    && av.config(graph, nullptr) >= 0;
        }
        av.inOutFree(&sourceEnd);
        av.inOutFree(&sinkEnd);
        return built;
    }
};

ToneMapper::ToneMapper() = default;
ToneMapper::~ToneMapper() = default;

bool ToneMapper::map(AVFrame *in, AVColorTransferCharacteristic transfer, AVFrame *out, QString *error)
{
    if (!filterLibrary().failure.isEmpty()) {
        *error = filterLibrary().failure;
        return false;
    }
    if (!m_graph || !m_graph->fits(in, transfer)) {
        m_graph = std::make_unique<Graph>();
        if (!m_graph->build(in, transfer)) {
            m_graph.reset();
            *error = u"não foi possível converter a imagem HDR"_s;
            return false;
        }
    }
    av_frame_unref(out);
    const FilterLibrary &av = m_graph->av;
    if (av.addFrame(m_graph->source, in, AV_BUFFERSRC_FLAG_KEEP_REF) < 0 || av.getFrame(m_graph->sink, out) < 0) {
        *error = u"não foi possível converter a imagem HDR"_s;
        return false;
    }
    return true;
}
