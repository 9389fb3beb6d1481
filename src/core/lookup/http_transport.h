#pragma once

#include <functional>
#include <memory>

#include <QIODevice>

#include "core/lookup/lookup.h"

// What a lookup or an upload asks of the network. The carrying lives in the network
// module (the only code that links QtNetwork), loaded the first time a lookup
// runs; this header is all the two share.
namespace lookup {

class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    // Sends one GET; `done` is called once, on the thread that called get(),
    // unless cancel() comes first. A new get() replaces one still open.
    virtual void get(const Request &request, int timeoutMs, std::function<void(const Reply &)> done) = 0;
    // Sends one POST with `body` of `contentType` (an upload's multipart
    // form), on the same terms as get(): one open request at a time. The
    // body is an open, random-access device of known size, read as it goes
    // out and kept until the request is over.
    virtual void post(const Request &request, std::unique_ptr<QIODevice> body, const QByteArray &contentType,
                      int timeoutMs, std::function<void(const Reply &)> done) = 0;
    // Drops the request still open; its `done` is not called.
    virtual void cancel() = 0;
    // Told, on the same thread, how much of each later POST's body has gone
    // out, as the network sends it; an empty function tells nobody.
    virtual void setUploadProgress(std::function<void(qint64 sent, qint64 total)> progress) = 0;
};

} // namespace lookup

using CreateHttpTransportFunction = lookup::HttpTransport *(*)();
inline constexpr char createHttpTransportSymbol[] = "rozevuz_create_http_transport";
