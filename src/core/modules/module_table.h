#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

// The run-time modules, one row each: the loader opens a module by its row,
// the install test and the module-table test go over the rows, the README's
// table of modules is checked against them, and CMake refuses a module
// declared with rozevuz_add_module() that has no row here.
//
// Adding a module: its folder under src/, its rozevuz_add_module() call, and
// its row below (its name in the enumeration and the row, in the same place).

enum class RunTimeModule {
    Windows,
    WebView,
    Network,
    Keyring,
    ImageFetch,
    Spelling,
    Frames,
    Torrent,
    Tags,
    Pdf,
    Archive,
};

struct ModuleRow
{
    RunTimeModule id;
    // The module's name: its CMake target and, with "lib" before it and
    // ".so" after, its file.
    std::string_view name;
    // The extern "C" functions the program asks of it.
    std::array<std::string_view, 2> entries;
    // Where its code lives, and the heavy library it carries.
    std::string_view folder;
    std::string_view links;
    // Built only where its library is found (Qt WebEngine is optional).
    bool optional = false;
};

inline constexpr std::array moduleTable{
    ModuleRow{RunTimeModule::Windows, "rozevuz_windows", {"rozevuz_windows_main", "rozevuz_shots_main"},
              "src/app/", "Qt Widgets and Qt GUI, with every window"},
    ModuleRow{RunTimeModule::WebView, "rozevuz_webview", {"rozevuz_create_web_view"}, "src/web/webview/",
              "Qt WebEngine", true},
    ModuleRow{RunTimeModule::Network, "rozevuz_network",
              {"rozevuz_create_link_prober", "rozevuz_create_http_transport"}, "src/network/", "QtNetwork"},
    ModuleRow{RunTimeModule::Keyring, "rozevuz_keyring", {"rozevuz_create_keyring"}, "src/keyring/", "QtKeychain"},
    ModuleRow{RunTimeModule::ImageFetch, "rozevuz_imagefetch", {"rozevuz_create_image_fetcher"}, "src/imagefetch/",
              "QtNetwork"},
    ModuleRow{RunTimeModule::Spelling, "rozevuz_spelling", {"rozevuz_create_spell_checker"}, "src/spelling/",
              "Hunspell"},
    ModuleRow{RunTimeModule::Frames, "rozevuz_frames", {"rozevuz_open_video"}, "src/frames/",
              "FFmpeg (libavformat, libavcodec, libswscale; libavfilter loaded with the first HDR picture)"},
    ModuleRow{RunTimeModule::Torrent, "rozevuz_torrent", {"rozevuz_make_share"}, "src/torrent/",
              "libtorrent-rasterbar, OpenSSL's libcrypto"},
    ModuleRow{RunTimeModule::Tags, "rozevuz_tags", {"rozevuz_read_audio_tags"}, "src/tags/", "TagLib"},
    ModuleRow{RunTimeModule::Pdf, "rozevuz_pdf", {"rozevuz_read_pdf"}, "src/pdf/", "Poppler (Qt 6)"},
    ModuleRow{RunTimeModule::Archive, "rozevuz_archive", {"rozevuz_read_archive"}, "src/archive/", "libarchive"},
};

// The rows stand in the enumeration's order, so a module's row is found by
// its number.
constexpr bool rowsInOrder()
{
    for (std::size_t i = 0; i < moduleTable.size(); ++i) {
        if (std::size_t(moduleTable[i].id) != i)
            return false;
    }
    return true;
}
static_assert(rowsInOrder(), "a module's row stands at its place in RunTimeModule");

constexpr const ModuleRow &moduleRow(RunTimeModule module)
{
    return moduleTable[std::size_t(module)];
}

// Whether `symbol` is one of the functions the module's row lists.
constexpr bool moduleHasEntry(RunTimeModule module, std::string_view symbol)
{
    for (std::string_view entry : moduleRow(module).entries) {
        if (!entry.empty() && entry == symbol)
            return true;
    }
    return false;
}

// The module's name as the loader and the messages use it ("rozevuz_network").
QString moduleName(RunTimeModule module);
