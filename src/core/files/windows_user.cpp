/*
 * Reads the current process's user security identifier from its token, gives it as text, and
 * compares it with the owner of a file or folder opened without following a reparse point.
 * tokenUser serves both public functions. userIsAdministrator is asked only when the owner is the
 * built-in Administrators group. Handles are closed through ScopedHandle on every return.
 */
#include "core/files/windows_user.h"

#include <QDir>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <memory>

namespace {

struct HandleCloser
{
    void operator()(void *handle) const
    {
        if (handle && handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
};
using ScopedHandle = std::unique_ptr<void, HandleCloser>;

// The token's user, in a buffer that holds the SID it points into.
QByteArray tokenUser()
{
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw))
        return {};
    const ScopedHandle token(raw);
    // The first call, with no buffer, only reports the size it needs; a size still zero means the
    // token could not be read.
    DWORD size = 0;
    ::GetTokenInformation(raw, TokenUser, nullptr, 0, &size);
    QByteArray buffer(int(size), Qt::Uninitialized);
    if (size == 0 || !::GetTokenInformation(raw, TokenUser, buffer.data(), size, &size))
        return {};
    return buffer;
}

bool userIsAdministrator()
{
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!::AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                    0, 0, &administrators))
        return false;
    BOOL member = FALSE;
    ::CheckTokenMembership(nullptr, administrators, &member);
    ::FreeSid(administrators);
    // Stays FALSE when CheckTokenMembership fails, so a failed check counts as not a member.
    return member;
}

} // namespace

QString currentUserSid()
{
    const QByteArray user = tokenUser();
    if (user.isEmpty())
        return {};
    wchar_t *text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER *>(user.constData())->User.Sid, &text))
        return {};
    const QString sid = QString::fromWCharArray(text);
    ::LocalFree(text);
    return sid;
}

bool ownedByCurrentUser(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    // READ_CONTROL is enough to read the owner; FILE_FLAG_OPEN_REPARSE_POINT opens a link itself
    // rather than its target, and FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened.
    const ScopedHandle file(::CreateFileW(widePath(native), READ_CONTROL,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                          nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(file.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &descriptor)
        != ERROR_SUCCESS)
        return false;
    const QByteArray user = tokenUser();
    bool own = !user.isEmpty() && ::EqualSid(owner, reinterpret_cast<const TOKEN_USER *>(user.constData())->User.Sid);
    // A file owned by the Administrators group still counts as the user's when the user belongs to
    // that group.
    if (!own && ::IsWellKnownSid(owner, WinBuiltinAdministratorsSid))
        own = userIsAdministrator();
    ::LocalFree(descriptor);
    return own;
}

const wchar_t *widePath(const QString &nativePath)
{
    // The pointer lives in nativePath's buffer, so the string must outlive every use of it.
    return reinterpret_cast<const wchar_t *>(nativePath.utf16());
}
