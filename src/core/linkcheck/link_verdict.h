#pragma once

#include <QString>

#include "core/linkcheck/link_probe.h"

// What the member is told about one address of the post.
enum class LinkStatus {
    Unchecked,  // not asked yet, or the check was cancelled first
    Ok,
    Moved,      // answers, but from another address (redirects followed)
    NotFound,   // 404 or 410, or a host name that does not resolve
    NotAnImage, // an image is expected, the server says it sends something else
    TimedOut,
    Refused,    // the connection is refused, or the server forbids it (401, 403)
    BadAddress, // not an address a browser could load
    // An address of another kind (file:, data:, javascript:) where the forum
    // shows a picture or makes a link: nothing can check it.
    Unverifiable,
    Failed,     // any other error (a 500, a broken connection)
    // The server asks to be asked less often (429): the address may well be
    // fine, so it is not held against the post.
    RateLimited,
};

struct LinkVerdict
{
    LinkStatus status = LinkStatus::Unchecked;
    QString detail; // the HTTP status, the type sent, the address moved to
};

LinkVerdict judgeProbe(const ProbeOutcome &outcome, bool expectsImage);

// Whether the post should not go up with it: moved addresses still work.
bool isBadStatus(LinkStatus status);

// The status as the result list and the command show it ("Não encontrado").
QString statusCaption(LinkStatus status);
