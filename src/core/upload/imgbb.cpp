/*
 * Uploads to ImgBB with the member's key: request() builds a multipart POST to /1/upload holding
 * the key field and the picture's part. read() checks in order for no HTTP answer, a non-200
 * status, a body that is not JSON, and an empty data.url. Only then does addressAnswer check the
 * address.
 */
#include "core/upload/imgbb.h"

#include <QJsonObject>

#include "core/upload/host_replies.h"
#include "core/upload/multipart.h"

namespace upload {

using namespace Qt::StringLiterals;

namespace {

// ImgBB's API v1: POST {base}/1/upload with the key and the image as form
// fields; a JSON reply whose data.url is the picture itself.
class ImgBB : public ImageHost
{
public:
    QString id() const override { return u"imgbb"_s; }
    QString name() const override { return u"ImgBB"_s; }
    QString keyName() const override { return u"imgbb"_s; }
    QString keySite() const override { return u"api.imgbb.com"_s; }
    QUrl defaultBase() const override { return QUrl(u"https://api.imgbb.com"_s); }

    std::optional<UploadRequest> request(const QUrl &base, const QString &key,
                                         const PictureFile &picture) const override
    {
        // The key is a field value, so the boundary must appear neither in it nor in the file.
        const std::optional<QByteArray> boundary = boundaryOf(picture, {key.toUtf8()});
        if (!boundary)
            return std::nullopt;
        // The key travels in the body, never in the address, which may be shown.
        MultipartForm form(*boundary);
        form.addField("key", key.toUtf8());
        form.setFile("image", picture.name, imageContentType(picture.name, picture.head));
        return finished(postTo(base, u"/1/upload"_s), std::move(form));
    }

    HostAnswer read(const lookup::Reply &reply) const override
    {
        if (const std::optional<QString> problem = transportProblem(reply))
            return {.address = {}, .problem = *problem};
        // Parsed before the status check so that a refusal can quote the JSON's error.message.
        const std::optional<QJsonObject> json = lookup::jsonObjectOf(reply.body);
        if (reply.status != 200) {
            // With JSON, only error.message is quoted; when it is empty, the refusal carries no
            // server words. Without JSON, the raw body is quoted, cut to 120 characters.
            const QString message = serverWords(
                json ? lookup::jsonText(json->value(u"error"_s).toObject(), u"message"_s).toUtf8() : reply.body);
            return {.address = {}, .problem = refusal(reply.status, message)};
        }
        if (!json)
            return {.address = {}, .problem = u"resposta ilegível (não é JSON)"_s};
        const QString url = lookup::jsonText(json->value(u"data"_s).toObject(), u"url"_s);
        // An empty data.url is reported plainly here, rather than as a reply without an address
        // that quotes the whole JSON.
        if (url.isEmpty())
            return {.address = {}, .problem = u"resposta sem endereço de imagem"_s};
        // Trimmed and checked as a web address before it can go into a post.
        return addressAnswer(url);
    }
};

} // namespace

const ImageHost &imgbb()
{
    // Built on the first call, with thread-safe initialisation; the same object every time.
    static const ImgBB host;
    return host;
}

} // namespace upload
