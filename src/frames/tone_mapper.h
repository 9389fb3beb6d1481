#pragma once

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <QString>

#include <memory>

// Pictures in PQ or HLG (HDR, BT.2020) as an SDR BT.709 screen shows them.
// Read as if they were SDR, their shades come out grey and flat.
bool isHdr(AVColorTransferCharacteristic transfer);

// HDR pictures tone-mapped to SDR by FFmpeg's filters: zscale to linear
// light in BT.709's primaries, tonemap to bring the highlights into range,
// zscale again to BT.709's curve, as RGB. libavfilter, and the hundred-odd
// libraries it pulls in, are loaded with the first HDR picture: a module
// linking them would take 40 ms and 200 MiB more to load for every video.
class ToneMapper
{
public:
    ToneMapper();
    ~ToneMapper();
    ToneMapper(const ToneMapper &) = delete;
    ToneMapper &operator=(const ToneMapper &) = delete;

    // `in` tone-mapped into `out` (planar 8-bit RGB). False with the
    // reason in `error`.
    bool map(AVFrame *in, AVColorTransferCharacteristic transfer, AVFrame *out, QString *error);

private:
    struct Graph;
    std::unique_ptr<Graph> m_graph;
};
