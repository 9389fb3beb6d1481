/*
 * Uploads to Catbox anonymously: request() builds a multipart POST to /user/api.php with a fixed
 * reqtype field and the picture's part, and read() turns the reply into an address or a problem.
 * read() checks in order: no HTTP answer, then the status, then the body, which must be a web
 * address by itself.
 */
#include "core/upload/catbox.h"

#include <QJsonObject>

#include "core/upload/host_replies.h"
#include "core/upload/multipart.h"

namespace upload {

using namespace Qt::StringLiterals;

namespace {

// Catbox's API: an anonymous POST {base}/user/api.php with
// reqtype=fileupload and the file as fileToUpload; the reply is the address
// alone, as plain text.
class Catbox : public ImageHost
{
public:
    QString id() const override { return u"catbox"_s; }
    QString name() const override { return u"Catbox"_s; }
    QUrl defaultBase() const override { return QUrl(u"https://catbox.moe"_s); }

    std::optional<UploadRequest> request(const QUrl &base, const QString &,
                                         const PictureFile &picture) const override
    {
        // The key is unused here, so only the file is searched for the boundary; none when the
        // file cannot be read.
        const std::optional<QByteArray> boundary = boundaryOf(picture, {});
        if (!boundary)
            return std::nullopt;
        MultipartForm form(*boundary);
        form.addField("reqtype", "fileupload");
        form.setFile("fileToUpload", picture.name, imageContentType(picture.name, picture.head));
        return finished(postTo(base, u"/user/api.php"_s), std::move(form));
    }

    HostAnswer read(const lookup::Reply &reply) const override
    {
        if (const std::optional<QString> problem = transportProblem(reply))
            return {.address = {}, .problem = *problem};
        // Any status but 200 is a refusal, another 2xx included.
        if (reply.status != 200)
            return {.address = {}, .problem = refusal(reply.status, serverWords(reply.body))};
        // The whole body, trimmed, must be a web address; otherwise the problem quotes the
        // server's words.
        return addressAnswer(QString::fromUtf8(reply.body));
    }
};

} // namespace

const ImageHost &catbox()
{
    // A function-local static: built on the first call, with thread-safe initialisation, then the
    // same object every time.
    static const Catbox host;
    return host;
}

} // namespace upload
