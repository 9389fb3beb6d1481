#include "core/linkcheck/link_verdict.h"

using namespace Qt::StringLiterals;

namespace {

QString httpDetail(int status)
{
    return u"HTTP "_s + QString::number(status);
}

// The media type an answer is read as, without its parameters. Qt joins
// repeated header lines with ", ", and the lines of an earlier hop of a
// redirect can end up before the last answer's own (Qt 6.4 sends a hop again
// when its server closes the connection as the answer arrives); the last
// type is the one that counts, as browsers and `curl -w '%{content_type}'`
// read it.
QByteArray mediaTypeOf(const QByteArray &contentType)
{
    const QList<QByteArray> values = contentType.split(',');
    for (auto value = values.crbegin(); value != values.crend(); ++value) {
        const QByteArray type = value->split(';').first().trimmed();
        // A comma inside a quoted parameter leaves a piece without a slash.
        if (type.contains('/') && !type.contains('"') && !type.contains('='))
            return type;
    }
    return contentType.split(';').first().trimmed();
}

// Servers send pictures under many types; only a type that is plainly
// something else (a page, a text) says the picture is missing.
bool isPlainlyNotAnImage(const QByteArray &mediaType)
{
    const QByteArray type = mediaType.toLower();
    return !type.isEmpty() && !type.startsWith("image/") && type != "application/octet-stream";
}

LinkVerdict judgeAnswer(const ProbeOutcome &outcome, bool expectsImage)
{
    const int status = outcome.httpStatus;
    if (status == 404 || status == 410)
        return {LinkStatus::NotFound, httpDetail(status)};
    if (status == 401 || status == 403)
        return {LinkStatus::Refused, httpDetail(status)};
    if (status == 429)
        return {LinkStatus::RateLimited, httpDetail(status)};
    if (status < 200 || status >= 300)
        return {LinkStatus::Failed, httpDetail(status)};
    // "No content": a browser shows nothing where the picture goes.
    if (expectsImage && status == 204)
        return {LinkStatus::NotAnImage, httpDetail(status)};
    const QByteArray mediaType = mediaTypeOf(outcome.contentType);
    if (expectsImage && isPlainlyNotAnImage(mediaType))
        return {LinkStatus::NotAnImage, QString::fromLatin1(mediaType)};
    if (outcome.redirects > 0)
        return {LinkStatus::Moved, outcome.finalUrl.toString()};
    return {LinkStatus::Ok, httpDetail(status)};
}

} // namespace

LinkVerdict judgeProbe(const ProbeOutcome &outcome, bool expectsImage)
{
    switch (outcome.kind) {
    case ProbeOutcome::Kind::Answered:
        return judgeAnswer(outcome, expectsImage);
    case ProbeOutcome::Kind::TimedOut:
        return {LinkStatus::TimedOut, {}};
    case ProbeOutcome::Kind::ConnectionRefused:
        return {LinkStatus::Refused, u"conexão recusada"_s};
    case ProbeOutcome::Kind::HostNotFound:
        return {LinkStatus::NotFound, u"servidor não encontrado"_s};
    case ProbeOutcome::Kind::Failed:
        break;
    }
    return {LinkStatus::Failed, outcome.errorText};
}

bool isBadStatus(LinkStatus status)
{
    return status != LinkStatus::Ok && status != LinkStatus::Moved && status != LinkStatus::Unchecked
           && status != LinkStatus::RateLimited;
}

QString statusCaption(LinkStatus status)
{
    switch (status) {
    case LinkStatus::Unchecked:
        return u"Não verificado"_s;
    case LinkStatus::Ok:
        return u"OK"_s;
    case LinkStatus::Moved:
        return u"Movido"_s;
    case LinkStatus::NotFound:
        return u"Não encontrado"_s;
    case LinkStatus::NotAnImage:
        return u"Não é imagem"_s;
    case LinkStatus::TimedOut:
        return u"Tempo esgotado"_s;
    case LinkStatus::Refused:
        return u"Recusado"_s;
    case LinkStatus::BadAddress:
        return u"Endereço inválido"_s;
    case LinkStatus::Unverifiable:
        return u"Endereço não verificável"_s;
    case LinkStatus::RateLimited:
        return u"Não verificado (limite do servidor)"_s;
    case LinkStatus::Failed:
        break;
    }
    return u"Falhou"_s;
}
