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

namespace {

// What an HTTP status means to a member, in Portuguese: the host's own
// words, which follow, are usually English.
QString statusMeaning(int status)
{
    static const QList<QPair<int, QString>> meanings{
        {400, u"pedido inválido"_s},           {401, u"sem autorização"_s},
        {403, u"acesso negado"_s},             {404, u"endereço de envio não encontrado"_s},
        {408, u"o servidor não esperou o envio"_s}, {412, u"pedido incompleto"_s},
        {413, u"arquivo grande demais"_s},     {415, u"formato de imagem não aceito"_s},
        {429, u"envios demais; tente mais tarde"_s},
    };
    for (const auto &[code, meaning] : meanings) {
        if (code == status)
            return meaning;
    }
    return status >= 500 ? u"erro no servidor"_s : u"recusado"_s;
}

} // namespace

QString refusal(int status, const QString &words)
{
    QString text = u"recusou o envio: "_s + statusMeaning(status) + u" (HTTP "_s + QString::number(status);
    if (!words.isEmpty())
        text += u"; o servidor disse: "_s + words;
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

UploadRequest finished(lookup::Request request, MultipartForm form)
{
    return {.request = std::move(request), .form = std::move(form)};
}

std::optional<QByteArray> boundaryOf(const PictureFile &picture, const QList<QByteArray> &fields)
{
    QByteArray boundary = boundaryFor(fields, *picture.file);
    if (boundary.isEmpty())
        return std::nullopt;
    return boundary;
}

} // namespace upload
