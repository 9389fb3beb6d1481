#pragma once

#include <cstddef>
#include <optional>

#include <QString>
#include <QStringList>

// The MediaInfo library, loaded at run time the moment it is needed: the
// program neither links against it nor needs it to start.
//
// Values are read through the library's wide-character interface: it hands
// file names and answers over as Unicode, so a name such as "vídeo ação.avi"
// reaches the library intact whatever 8-bit code page the session uses.
class MediaInfoLibrary
{
public:
    enum class Stream { General = 0, Video = 1, Audio = 2, Text = 3 };

    // The name the platform's library search looks up.
    static QString defaultFileName();

    // Every entry point of the C interface, in its plain, 8-bit and list
    // variants. A library that lacks any of them is not used at all, even
    // though the fill-in calls only a few.
    static const QStringList &requiredEntryPoints();

    // The library, or nothing when the file cannot be loaded or lacks an
    // entry point. A loaded library stays loaded until the program ends.
    static std::optional<MediaInfoLibrary> load(const QString &fileName);

private:
    friend class MediaInfoFile;

#if defined(_WIN32) && !defined(_WIN64)
#define ROZEVUZ_MEDIAINFO_CALL __stdcall
#else
#define ROZEVUZ_MEDIAINFO_CALL
#endif
    using NewFunction = void *(ROZEVUZ_MEDIAINFO_CALL *)();
    using OpenFunction = std::size_t(ROZEVUZ_MEDIAINFO_CALL *)(void *, const wchar_t *);
    using OptionFunction = const wchar_t *(ROZEVUZ_MEDIAINFO_CALL *)(void *, const wchar_t *, const wchar_t *);
    using GetFunction = const wchar_t *(ROZEVUZ_MEDIAINFO_CALL *)(void *, int, std::size_t, const wchar_t *, int,
                                                                   int);
    using HandleFunction = void(ROZEVUZ_MEDIAINFO_CALL *)(void *);
    using CountFunction = std::size_t(ROZEVUZ_MEDIAINFO_CALL *)(void *, int, std::size_t);
    using BufferInitFunction = std::size_t(ROZEVUZ_MEDIAINFO_CALL *)(void *, unsigned long long, unsigned long long);
    using BufferContinueFunction = std::size_t(ROZEVUZ_MEDIAINFO_CALL *)(void *, const unsigned char *, std::size_t);
    using BufferGoToFunction = unsigned long long(ROZEVUZ_MEDIAINFO_CALL *)(void *);
    using BufferFinalizeFunction = std::size_t(ROZEVUZ_MEDIAINFO_CALL *)(void *);
#undef ROZEVUZ_MEDIAINFO_CALL

    MediaInfoLibrary() = default;

    NewFunction m_new = nullptr;
    OpenFunction m_open = nullptr;
    OptionFunction m_option = nullptr;
    GetFunction m_get = nullptr;
    HandleFunction m_close = nullptr;
    HandleFunction m_delete = nullptr;
    CountFunction m_count = nullptr;
    // The buffer interface, through which the file is fed from our own
    // reads; null in a library that lacks it (the file is then opened whole).
    BufferInitFunction m_bufferInit = nullptr;
    BufferContinueFunction m_bufferContinue = nullptr;
    BufferGoToFunction m_bufferGoTo = nullptr;
    BufferFinalizeFunction m_bufferFinalize = nullptr;
};

// How much of a file the library is given.
enum class MediaInfoReading {
    Whole,       // the library reads the file itself, as far as it likes
    HeadersOnly, // fed from our own reads: where the library asks (the head,
                 // an index at the tail) and at most a few megabytes in all
};

// One file opened by the library: the handle is created and the file opened
// on construction, and the file closed and the handle released on
// destruction, whatever happens in between.
class MediaInfoFile
{
public:
    MediaInfoFile(const MediaInfoLibrary &library, const QString &path,
                  MediaInfoReading reading = MediaInfoReading::Whole);
    ~MediaInfoFile();
    MediaInfoFile(const MediaInfoFile &) = delete;
    MediaInfoFile &operator=(const MediaInfoFile &) = delete;

    // False when the library gave no handle or could not open the file.
    bool isOpen() const { return m_opened; }

    // The answer text for a parameter of the first stream of a kind (empty
    // when the file has no such stream), or nothing when the library gave no
    // answer at all.
    std::optional<QString> get(MediaInfoLibrary::Stream stream, const QString &parameter) const;
    // The same for the stream `number` (from 0) of its kind.
    std::optional<QString> get(MediaInfoLibrary::Stream stream, int number, const QString &parameter) const;
    // How many streams of a kind the file has.
    int count(MediaInfoLibrary::Stream stream) const;

private:
    bool feedHeaders(const QString &path);
    bool hasStreams() const;

    const MediaInfoLibrary &m_library;
    void *m_handle = nullptr;
    bool m_opened = false;
};
