// A stand-in for the MediaInfo library with the same C interface. It answers
// fixed values, records every call of the wide variant, and is built in
// variants that each lack one entry point (OMIT_<name>).
//
// The file name steers it: one containing "fail-open" cannot be opened, one
// containing "no-answer-<parameter>" gets no answer for that parameter.

#include <cstddef>
#include <string>

// C linkage and default visibility export each function under its plain name, so a loader looking
// up MediaInfo entry points by name finds them.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A handle keeps only the name passed to Open, which Get later searches for no-answer- markers.
struct Handle
{
    std::wstring file;
};

// A single log is shared by all handles, one line per recorded call, and it lasts until
// fake_mediainfo_clear.
std::wstring callLog;

void record(const std::wstring &call)
{
    callLog += call;
    callLog += L'\n';
}

#ifndef OMIT_MediaInfo_Get
// Stream 0 answers the file size, stream 1 the codec, width, height and frame rate, and stream 2
// the codec; any other pair gets an empty string, never a null pointer.
const wchar_t *answer(int stream, const std::wstring &parameter)
{
    if (stream == 0 && parameter == L"FileSize/String4")
        return L"1.37 GiB";
    if (stream == 1 && parameter == L"Codec/String")
        return L"DivX 5";
    if (stream == 2 && parameter == L"Codec/String")
        return L"AC-3";
    if (stream == 1 && parameter == L"Width")
        return L"720";
    if (stream == 1 && parameter == L"Height")
        return L"304";
    if (stream == 1 && parameter == L"FrameRate")
        return L"23.976";
    return L"";
}
#endif

// Static empty strings give the stubs a pointer that stays valid after the call returns.
const wchar_t empty[] = L"";
const char emptyNarrow[] = "";

} // namespace

// Test hooks: the log comes back as one string of newline-ended lines, and the pointer stays valid
// until the next recorded call or clear.
FAKE_EXPORT const wchar_t *fake_mediainfo_log() { return callLog.c_str(); }
FAKE_EXPORT void fake_mediainfo_clear() { callLog.clear(); }

// The wide variant, the one the program calls.
FAKE_EXPORT void *MediaInfo_New()
{
    record(L"New");
    // Each handle from New is freed by Delete; Close leaves it in place.
    return new Handle;
}
FAKE_EXPORT void MediaInfo_Delete(void *handle)
{
    record(L"Delete");
    delete static_cast<Handle *>(handle);
}
FAKE_EXPORT std::size_t MediaInfo_Open(void *handle, const wchar_t *file)
{
    record(std::wstring(L"Open ") + file);
    static_cast<Handle *>(handle)->file = file;
    // Returns 1 on success and 0 when the name contains fail-open; the name is stored in either
    // case.
    return std::wstring(file).find(L"fail-open") == std::wstring::npos ? 1 : 0;
}
FAKE_EXPORT void MediaInfo_Close(void *) { record(L"Close"); }
// Inform and GetI answer empty strings and, unlike New, Open and Get, are not logged.
FAKE_EXPORT const wchar_t *MediaInfo_Inform(void *, std::size_t) { return empty; }
FAKE_EXPORT const wchar_t *MediaInfo_GetI(void *, int, std::size_t, std::size_t, int) { return empty; }
#ifndef OMIT_MediaInfo_Get
FAKE_EXPORT const wchar_t *MediaInfo_Get(void *handle, int stream, std::size_t number, const wchar_t *parameter,
                                         int infoKind, int searchKind)
{
    // Each call logs one line; for example stream 1, number 0, parameter Width, infoKind 1 and
    // searchKind 0 log "Get 1 0 Width 1 0".
    record(L"Get " + std::to_wstring(stream) + L' ' + std::to_wstring(number) + L' ' + parameter + L' '
           + std::to_wstring(infoKind) + L' ' + std::to_wstring(searchKind));
    // This is a substring search for no-answer- followed by the parameter, so a name holding
    // no-answer-Width also silences any parameter that is a prefix of Width.
    if (static_cast<Handle *>(handle)->file.find(std::wstring(L"no-answer-") + parameter) != std::wstring::npos)
        return nullptr;
    return answer(stream, parameter);
}
#endif
FAKE_EXPORT const wchar_t *MediaInfo_Option(void *, const wchar_t *option, const wchar_t *value)
{
    // Option calls are logged with both the option and its value, and return empty.
    record(std::wstring(L"Option ") + option + L' ' + value);
    return empty;
}
// State and count always report zero.
FAKE_EXPORT std::size_t MediaInfo_State_Get(void *) { return 0; }
FAKE_EXPORT std::size_t MediaInfo_Count_Get(void *, int, std::size_t) { return 0; }

// The 8-bit variant: present, never called.
FAKE_EXPORT void *MediaInfoA_New() { return nullptr; }
FAKE_EXPORT void MediaInfoA_Delete(void *) {}
FAKE_EXPORT std::size_t MediaInfoA_Open(void *, const char *) { return 0; }
FAKE_EXPORT void MediaInfoA_Close(void *) {}
#ifndef OMIT_MediaInfoA_Inform
// Inform is the only 8-bit entry point that a build can leave out.
FAKE_EXPORT const char *MediaInfoA_Inform(void *, std::size_t) { return emptyNarrow; }
#endif
// The remaining 8-bit functions return empty or zero and log nothing.
FAKE_EXPORT const char *MediaInfoA_GetI(void *, int, std::size_t, std::size_t, int) { return emptyNarrow; }
FAKE_EXPORT const char *MediaInfoA_Get(void *, int, std::size_t, const char *, int, int) { return emptyNarrow; }
FAKE_EXPORT const char *MediaInfoA_Option(void *, const char *, const char *) { return emptyNarrow; }
FAKE_EXPORT std::size_t MediaInfoA_State_Get(void *) { return 0; }
FAKE_EXPORT std::size_t MediaInfoA_Count_Get(void *, int, std::size_t) { return 0; }

// The list variant: present, never called.
FAKE_EXPORT void *MediaInfoList_New() { return nullptr; }
FAKE_EXPORT void MediaInfoList_Delete(void *) {}
FAKE_EXPORT std::size_t MediaInfoList_Open(void *, const wchar_t *, int) { return 0; }
FAKE_EXPORT void MediaInfoList_Close(void *, std::size_t) {}
// Every list function answers empty, zero or nothing, and logs no call.
FAKE_EXPORT const wchar_t *MediaInfoList_Inform(void *, std::size_t, std::size_t) { return empty; }
FAKE_EXPORT const wchar_t *MediaInfoList_GetI(void *, std::size_t, int, std::size_t, std::size_t, int)
{
    return empty;
}
FAKE_EXPORT const wchar_t *MediaInfoList_Get(void *, std::size_t, int, std::size_t, const wchar_t *, int, int)
{
    return empty;
}
FAKE_EXPORT const wchar_t *MediaInfoList_Option(void *, const wchar_t *, const wchar_t *) { return empty; }
FAKE_EXPORT std::size_t MediaInfoList_State_Get(void *) { return 0; }
#ifndef OMIT_MediaInfoList_Count_Get
// Count_Get is the only list entry point that a build can leave out.
FAKE_EXPORT std::size_t MediaInfoList_Count_Get(void *, std::size_t, int, std::size_t) { return 0; }
#endif
