#pragma once

#include <QString>

#include <functional>
#include <vector>

// Small videos made with FFmpeg's own libraries, for the screenshot tests and
// benchmarks: nothing is downloaded, and each clip is exactly what its test
// needs.
namespace testvideos {

struct Clip
{
    int width = 64;
    int height = 48;
    int fps = 10;
    int frames = 50;
    int keyFrameInterval = 10;
    // The shape of a pixel: 1:1 square, anything else anamorphic.
    int sampleAspectNum = 1;
    int sampleAspectDen = 1;
    // "mpeg4", "ffv1", "libx264".
    const char *encoder = "mpeg4";
    // How bright frame `i` is, from 0 (black) to 1 (the full pattern).
    std::function<double(int frame)> brightness = [](int) { return 1.0; };
    // Pictures predicted from later ones too, as encoders make them by
    // default: then a picture is decoded before it is shown.
    int bFrames = 0;
    // How a player turns the picture (a phone's display matrix), in degrees
    // counter-clockwise; kept by .mp4 and .mov.
    int displayRotation = 0;
    // The same scene as HDR: 10 bits in BT.2020, each shade the light the
    // SDR picture stands for (its white at HDR's reference white, 203 cd/m²)
    // through PQ (SMPTE ST 2084) or HLG (ARIB STD-B67, for a 1000 cd/m²
    // screen). Needs "libx264".
    enum class Hdr { None, Pq, Hlg };
    Hdr hdr = Hdr::None;
    // The encoded frames written again and again, one after another, until
    // the file runs this long: a long film made cheaply. 0: written once.
    qint64 repeatToMs = 0;
    // Silent AC-3 audio tracks, one per language tag ("por", "eng"; an empty
    // tag leaves the track untagged), and a subtitle track: their headers
    // only, which is what a reader of the container sees first.
    std::vector<const char *> audioLanguages;
    bool subtitleTrack = false;
};

// Writes the clip to `path`; the container follows the name (.mkv, .avi,
// .mp4). False with the reason in `error`.
bool make(const QString &path, const Clip &clip, QString *error);

} // namespace testvideos
