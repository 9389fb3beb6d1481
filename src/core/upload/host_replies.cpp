#include "core/upload/host_replies.h"

#include "core/lookup/service_values.h"
#include "core/upload/multipart.h"

namespace upload {

using namespace Qt::StringLiterals;

QString serverWords(const QByteArray &body)
{
    QString words = lookup::withoutControlCharacters(QString::fromUtf8(body).simplified());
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
    if (reply.failure == lookup::Reply::Failure::None)
        return std::nullopt;
    if (reply.failure == lookup::Reply::Failure::TimedOut)
        return u"não respondeu a tempo"_s;
    return lookup::transportProblem(reply, 0);
}

HostAnswer addressAnswer(const QString &text)
{
    // No brackets, blanks or control characters either: the address goes
    // into the post as it is, where a bracket would open a forum tag.
    const QString address = text.trimmed();
    const QUrl url(address, QUrl::StrictMode);
    if (!lookup::isWebAddress(address))
        return {.address = {}, .problem = u"resposta sem endereço de imagem ("_s + serverWords(text.toUtf8()) + u')'};
    return {.address = url, .problem = {}};
}

lookup::Request postTo(const QUrl &base, const QString &path)
{
    QUrl url = base;
    url.setPath(url.path() + path);
    // The key and the picture go to the host alone: no redirect takes them elsewhere.
    return {.url = url,
            .headers = {{"User-Agent", uploadUserAgent()}, {"Accept", "*/*"}},
            .carriesKey = true,
            .maxReplyBytes = lookup::uploadAnswerLimit};
}

UploadRequest finished(lookup::Request request, const MultipartForm &form)
{
    return {.request = std::move(request), .body = form.body(), .contentType = form.contentType()};
}

} // namespace upload
