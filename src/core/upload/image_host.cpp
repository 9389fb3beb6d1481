#include "core/upload/image_host.h"

#include <QJsonObject>
#include <QMimeDatabase>

#include "core/files/ini_file.h"
#include "core/files/settings.h"
#include "core/upload/multipart.h"

namespace upload {

using namespace Qt::StringLiterals;

namespace {

const QString imagesSection = u"imagens"_s;
const QString orderKey = u"ordem"_s;
const QString timeoutKey = u"prazo"_s;
constexpr int defaultTimeoutSeconds = 60;

// A server's own words, one line, cut short: enough to say why.
QString serverWords(const QByteArray &body)
{
    QString words = QString::fromUtf8(body).simplified();
    if (words.size() > 120)
        words = words.left(117) + u"..."_s;
    return words;
}

QString refusal(int status, const QString &words)
{
    QString text = u"recusou o envio (HTTP "_s + QString::number(status);
    if (!words.isEmpty())
        text += u": "_s + words;
    return text + u')';
}

std::optional<QString> transportProblem(const lookup::Reply &reply)
{
    switch (reply.failure) {
    case lookup::Reply::Failure::None:
        return std::nullopt;
    case lookup::Reply::Failure::TimedOut:
        return u"não respondeu a tempo"_s;
    case lookup::Reply::Failure::NoConnection:
        return u"sem conexão"_s;
    case lookup::Reply::Failure::Other:
        break;
    }
    return u"falha na rede"_s;
}

// Only a web address can go into a post.
HostAnswer addressAnswer(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const bool web = url.scheme() == u"http" || url.scheme() == u"https";
    if (!url.isValid() || !web || url.host().isEmpty())
        return {.address = {}, .problem = u"resposta sem endereço de imagem ("_s + serverWords(text.toUtf8()) + u')'};
    return {.address = url, .problem = {}};
}

lookup::Request postTo(const QUrl &base, const QString &path)
{
    QUrl url = base;
    url.setPath(url.path() + path);
    return {.url = url, .headers = {{"User-Agent", uploadUserAgent()}, {"Accept", "*/*"}}, .spacingMs = 0};
}

UploadRequest finished(lookup::Request request, const MultipartForm &form)
{
    return {.request = std::move(request), .body = form.body(), .contentType = form.contentType()};
}

// ImgBB's API v1: POST {base}/1/upload with the key and the image as form
// fields; a JSON reply whose data.url is the picture itself.
class ImgBB : public ImageHost
{
public:
    QString id() const override { return u"imgbb"_s; }
    QString name() const override { return u"ImgBB"_s; }
    QString keyName() const override { return u"imgbb"_s; }
    QUrl defaultBase() const override { return QUrl(u"https://api.imgbb.com"_s); }

    UploadRequest request(const QUrl &base, const QString &key, const QString &fileName,
                          const QByteArray &content) const override
    {
        // The key travels in the body, never in the address, which may be shown.
        MultipartForm form(boundaryFor({content, key.toUtf8()}));
        form.addField("key", key.toUtf8());
        form.addFile("image", fileName, imageContentType(fileName, content), content);
        return finished(postTo(base, u"/1/upload"_s), form);
    }

    HostAnswer read(const lookup::Reply &reply) const override
    {
        if (const std::optional<QString> problem = transportProblem(reply))
            return {.address = {}, .problem = *problem};
        const std::optional<QJsonObject> json = lookup::jsonObjectOf(reply.body);
        if (reply.status != 200) {
            const QString message = json ? lookup::jsonText(json->value(u"error"_s).toObject(), u"message"_s)
                                         : serverWords(reply.body);
            return {.address = {}, .problem = refusal(reply.status, message)};
        }
        if (!json)
            return {.address = {}, .problem = u"resposta ilegível (não é JSON)"_s};
        const QString url = lookup::jsonText(json->value(u"data"_s).toObject(), u"url"_s);
        if (url.isEmpty())
            return {.address = {}, .problem = u"resposta sem endereço de imagem"_s};
        return addressAnswer(url);
    }
};

// Catbox's API: an anonymous POST {base}/user/api.php with
// reqtype=fileupload and the file as fileToUpload; the reply is the address
// alone, as plain text.
class Catbox : public ImageHost
{
public:
    QString id() const override { return u"catbox"_s; }
    QString name() const override { return u"Catbox"_s; }
    QUrl defaultBase() const override { return QUrl(u"https://catbox.moe"_s); }

    UploadRequest request(const QUrl &base, const QString &, const QString &fileName,
                          const QByteArray &content) const override
    {
        MultipartForm form(boundaryFor({content}));
        form.addField("reqtype", "fileupload");
        form.addFile("fileToUpload", fileName, imageContentType(fileName, content), content);
        return finished(postTo(base, u"/user/api.php"_s), form);
    }

    HostAnswer read(const lookup::Reply &reply) const override
    {
        if (const std::optional<QString> problem = transportProblem(reply))
            return {.address = {}, .problem = *problem};
        if (reply.status != 200)
            return {.address = {}, .problem = refusal(reply.status, serverWords(reply.body))};
        return addressAnswer(QString::fromUtf8(reply.body));
    }
};

} // namespace

const ImageHost &imgbb()
{
    static const ImgBB host;
    return host;
}

const ImageHost &catbox()
{
    static const Catbox host;
    return host;
}

QList<const ImageHost *> knownHosts()
{
    return {&imgbb(), &catbox()};
}

const ImageHost *findHost(const QString &id)
{
    for (const ImageHost *host : knownHosts()) {
        if (host->id().compare(id.trimmed(), Qt::CaseInsensitive) == 0)
            return host;
    }
    return nullptr;
}

QStringList hostOrderSetting()
{
    const QString text = IniFile::load(configFilePath()).value(imagesSection, orderKey);
    return text.trimmed().isEmpty() ? QStringList{u"imgbb"_s, u"catbox"_s} : text.split(u',');
}

QList<const ImageHost *> hostsInOrder()
{
    QList<const ImageHost *> hosts;
    for (const QString &id : hostOrderSetting()) {
        const ImageHost *host = findHost(id);
        if (host && !hosts.contains(host))
            hosts.append(host);
    }
    return hosts;
}

QString writeHostOrder(const QList<const ImageHost *> &hosts)
{
    QStringList ids;
    for (const ImageHost *host : hosts)
        ids.append(host->id());
    return writeIniValue(configFilePath(), imagesSection, orderKey, ids.join(u','));
}

QUrl hostBase(const ImageHost &host)
{
    return lookup::addressOr(IniFile::load(configFilePath()), host.id(), host.defaultBase());
}

int uploadTimeoutMs()
{
    bool ok = false;
    const int seconds = IniFile::load(configFilePath()).value(imagesSection, timeoutKey).toInt(&ok);
    return (ok && seconds > 0 ? std::min(seconds, 3600) : defaultTimeoutSeconds) * 1000;
}

QByteArray uploadUserAgent()
{
    return "RozevuzIdArurora/" ROZEVUZ_VERSION " (envio de imagens)";
}

QByteArray imageContentType(const QString &fileName, const QByteArray &content)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(fileName, content);
    return type.name().startsWith(u"image/") ? type.name().toLatin1() : QByteArray("application/octet-stream");
}

} // namespace upload
