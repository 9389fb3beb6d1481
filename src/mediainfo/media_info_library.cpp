#include "mediainfo/media_info_library.h"

#include <algorithm>
#include <string>

#include <QFile>
#include <QLibrary>

#ifndef _WIN32
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Info kind 1 asks for the answer as text; search kind 0 looks the parameter
// up by its name.
constexpr int infoText = 1;
constexpr int searchByName = 0;

// What the buffer interface says of a parse (bit 0: the container is known;
// bit 3: nothing more is needed), and how a seek is asked for (any value but
// all ones).
constexpr std::size_t parseAccepted = 0x01;
constexpr std::size_t parseFinalized = 0x08;
constexpr unsigned long long noSeek = ~0ULL;
// What a file's headers take: the library reads on, past what it needs, as
// far as its own limits let it (64 MB of padding after a Matroska segment).
// It takes about 1 MB of a file's head, first frames and tail index to give
// its answers; the budget leaves room for streams of a far higher bitrate.
constexpr qint64 headerBudget = 8 * 1024 * 1024;
constexpr qint64 feedChunk = 64 * 1024;

#ifndef _WIN32
// The library turns a wide file name into the bytes of the current 8-bit
// locale before it opens the file. Qt always writes file names in UTF-8, so
// under a non-UTF-8 locale (LANG=C, say) a name with accents would be lost
// on the way; for the moment of the open the library gets UTF-8 as well. Only
// this thread's character type changes, and only for that moment.
class Utf8FileNames
{
public:
    Utf8FileNames()
    {
        if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
            return;
        locale_t current = duplocale(uselocale(locale_t(nullptr)));
        if (!current)
            return;
        m_utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", current);
        if (!m_utf8) {
            freelocale(current);
            return;
        }
        m_previous = uselocale(m_utf8);
    }
    ~Utf8FileNames()
    {
        if (!m_utf8)
            return;
        uselocale(m_previous);
        freelocale(m_utf8);
    }
    Utf8FileNames(const Utf8FileNames &) = delete;
    Utf8FileNames &operator=(const Utf8FileNames &) = delete;

private:
    locale_t m_utf8 = nullptr;
    locale_t m_previous = nullptr;
};
#else
// Windows hands wide file names to the system as they are. (A destructor of
// its own, so that the unused guard is no warning.)
struct Utf8FileNames
{
    ~Utf8FileNames() {}
};
#endif

bool isPadding(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte == 0; });
}

template <typename Function>
bool resolveInto(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

QString MediaInfoLibrary::defaultFileName()
{
#ifdef _WIN32
    return u"MediaInfo.DLL"_s;
#elif defined(__APPLE__)
    return u"libmediainfo.0.dylib"_s;
#else
    return u"libmediainfo.so.0"_s;
#endif
}

const QStringList &MediaInfoLibrary::requiredEntryPoints()
{
    static const QStringList names = [] {
        static const QStringList operations = {
            u"New"_s,    u"Delete"_s, u"Open"_s,   u"Close"_s,     u"Inform"_s,
            u"GetI"_s,   u"Get"_s,    u"Option"_s, u"State_Get"_s, u"Count_Get"_s,
        };
        QStringList all;
        for (const QString &variant : {u"MediaInfo_"_s, u"MediaInfoA_"_s, u"MediaInfoList_"_s}) {
            for (const QString &operation : operations)
                all.append(variant + operation);
        }
        return all;
    }();
    return names;
}

std::optional<MediaInfoLibrary> MediaInfoLibrary::load(const QString &fileName)
{
    QLibrary library(fileName);
    if (!library.load())
        return std::nullopt;
    for (const QString &name : requiredEntryPoints()) {
        if (!library.resolve(name.toLatin1().constData())) {
            library.unload();
            return std::nullopt;
        }
    }
    MediaInfoLibrary loaded;
    const bool resolved = resolveInto(library, "MediaInfo_New", loaded.m_new)
                          && resolveInto(library, "MediaInfo_Open", loaded.m_open)
                          && resolveInto(library, "MediaInfo_Option", loaded.m_option)
                          && resolveInto(library, "MediaInfo_Get", loaded.m_get)
                          && resolveInto(library, "MediaInfo_Close", loaded.m_close)
                          && resolveInto(library, "MediaInfo_Delete", loaded.m_delete)
                          && resolveInto(library, "MediaInfo_Count_Get", loaded.m_count);
    if (!resolveInto(library, "MediaInfo_Open_Buffer_Init", loaded.m_bufferInit)
        || !resolveInto(library, "MediaInfo_Open_Buffer_Continue", loaded.m_bufferContinue)
        || !resolveInto(library, "MediaInfo_Open_Buffer_Continue_GoTo_Get", loaded.m_bufferGoTo)
        || !resolveInto(library, "MediaInfo_Open_Buffer_Finalize", loaded.m_bufferFinalize))
        loaded.m_bufferInit = nullptr;
    // The QLibrary goes out of scope without unloading: the entry points stay valid.
    return resolved ? std::optional(loaded) : std::nullopt;
}

MediaInfoFile::MediaInfoFile(const MediaInfoLibrary &library, const QString &path, MediaInfoReading reading)
    : m_library(library)
{
    m_handle = m_library.m_new();
    if (!m_handle)
        return;
    // Recent versions of the library answer the classic codec names
    // ("Codec/String": "XviD", "AC3") only in legacy mode; older ones ignore
    // the option.
    m_library.m_option(m_handle, L"Legacy", L"1");
    const std::wstring name = path.toStdWString();
    if (reading == MediaInfoReading::HeadersOnly && m_library.m_bufferInit) {
        // The name still tells the library the container where its content
        // leaves a doubt, as it does when it opens the file itself.
        m_library.m_option(m_handle, L"File_FileName", name.c_str());
        m_opened = feedHeaders(path);
        return;
    }
    const Utf8FileNames utf8;
    m_opened = m_library.m_open(m_handle, name.c_str()) != 0;
}

// Gives the library the parts of the file it asks for, from the head on,
// following its seeks (an index at the tail), until it has what it needs or
// the budget is spent.
bool MediaInfoFile::feedHeaders(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    m_library.m_bufferInit(m_handle, static_cast<unsigned long long>(size), 0);
    QByteArray chunk(feedChunk, Qt::Uninitialized);
    qint64 fed = 0;
    std::size_t status = 0;
    while (fed < headerBudget) {
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got <= 0)
            break;
        fed += got;
        status = m_library.m_bufferContinue(
            m_handle, reinterpret_cast<const unsigned char *>(chunk.constData()), std::size_t(got));
        if (status & parseFinalized)
            break;
        // Once the streams are known, a whole block of zeros is a file made
        // ahead of its content (a download still going, a copy preallocated):
        // what follows it says nothing more.
        if (isPadding(QByteArrayView(chunk.constData(), got)) && hasStreams())
            break;
        const unsigned long long seek = m_library.m_bufferGoTo(m_handle);
        if (seek != noSeek) {
            if (!file.seek(qint64(seek)))
                break;
            m_library.m_bufferInit(m_handle, static_cast<unsigned long long>(size), seek);
        }
    }
    status |= m_library.m_bufferFinalize(m_handle);
    return (status & parseAccepted) != 0;
}

bool MediaInfoFile::hasStreams() const
{
    return count(MediaInfoLibrary::Stream::Video) + count(MediaInfoLibrary::Stream::Audio) > 0;
}

MediaInfoFile::~MediaInfoFile()
{
    if (!m_handle)
        return;
    m_library.m_close(m_handle);
    m_library.m_delete(m_handle);
}

std::optional<QString> MediaInfoFile::get(MediaInfoLibrary::Stream stream, const QString &parameter) const
{
    return get(stream, 0, parameter);
}

int MediaInfoFile::count(MediaInfoLibrary::Stream stream) const
{
    // A stream number of -1 asks for the count of the kind's streams.
    return int(m_library.m_count(m_handle, static_cast<int>(stream), std::size_t(-1)));
}

std::optional<QString> MediaInfoFile::get(MediaInfoLibrary::Stream stream, int number, const QString &parameter) const
{
    const std::wstring name = parameter.toStdWString();
    const wchar_t *answer = m_library.m_get(m_handle, static_cast<int>(stream), std::size_t(number), name.c_str(),
                                            infoText, searchByName);
    if (!answer)
        return std::nullopt;
    return QString::fromWCharArray(answer);
}
