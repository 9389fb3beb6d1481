#pragma once

#include <QString>

// What a release's name says about it, as release posters build such names:
// "Filme.2010.720p.BluRay.x264.DTS-GRUPO", "Série S02E05 HDTV XviD",
// "Artista - Álbum (2005) [FLAC]", "Programa v2.5.1 x64". Spaces, dots,
// underscores and dashes all separate words; a year in brackets, a group
// after the last dash (or in brackets before the name) and the words in
// brackets are read too.
namespace release {

struct ReleaseName {
    QString written;    // the name as given
    QString title;      // the words before the first word that is no title ("Filme", "Artista - Álbum")
    int year = 0;       // 0: the name gives none
    int season = 0;
    int episode = 0;
    QString source;     // "DVDRip", "DVDScr", "DVDR", "R5", "TC", "TS", "CAM", "TVRip", "HDTV", "VHSRip",
                        // "ratDVD", "BluRay", "BDRip", "BRRip", "WEB-DL", "WEBRip", "WEB", "HDRip"
    QString videoCodec; // "XviD", "DivX", "x264", "H.264", "x265", "H.265", "RMVB", "MPEG-2", "VC-1"
    QString audioCodec; // "AC3", "E-AC3", "AAC", "MP3", "DTS", "DTS-HD", "TrueHD", "FLAC", "Vorbis", "Opus"
    QString resolution; // "720p", "1080p", "1080i", "2160p"
    QString group;
    int part = 0;       // "CD2", "Parte 2", "DVD2": the part this file is
    int discs = 0;      // "2CD", "3DVD": how many discs the release has
    QString version;    // "2.5.1" from "v2.5.1" or "2.5.1"
    QString platform;   // "PS2", "PSP", "Wii", "XBox", "XBox 360", "PS3", "PC"
    QString architecture; // "x64", "x86"
};

ReleaseName parseReleaseName(const QString &name);

} // namespace release
