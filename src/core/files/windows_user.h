#pragma once

// Windows only: who the current user is, and whether a file or a folder is
// theirs. The atomic writer refuses a reparse point (a symbolic link, a
// junction) another user made, as it refuses another user's symbolic link on
// Linux; the single-instance channel is opened to this user alone.
#include <QString>

// The current user's security identifier as text ("S-1-5-21-..."); empty
// when the system cannot say.
QString currentUserSid();

// Whether `path` itself (a reparse point is not followed) is owned by the
// current user, or by the Administrators group while the user is one of them
// (Windows gives their files to the group).
bool ownedByCurrentUser(const QString &path);

// The path as the wide-character file APIs take it: backslashes.
const wchar_t *widePath(const QString &nativePath);
