#include "core/lookup/lookup.h"

#include "core/ini_file.h"
#include "core/lookup/tmdb.h"
#include "core/settings.h"

namespace lookup {

using namespace Qt::StringLiterals;

QString Fetched::value(const QString &name) const
{
    for (const Value &v : values) {
        if (v.name == name)
            return v.text;
    }
    return {};
}

const Source *findSource(const QString &name)
{
    if (name == u"tmdb-movie")
        return &tmdb::movieSource();
    if (name == u"tmdb-tv")
        return &tmdb::seriesSource();
    return nullptr;
}

namespace {

QUrl addressOr(const IniFile &ini, const QString &key, const QUrl &fallback)
{
    if (key.isEmpty())
        return fallback;
    QString text = ini.value(u"fontes"_s, key);
    while (text.endsWith(u'/'))
        text.chop(1);
    const QUrl url(text);
    return text.isEmpty() || !url.isValid() ? fallback : url;
}

QString seconds(int count)
{
    return QString::number(count) + (count == 1 ? u" segundo"_s : u" segundos"_s);
}

} // namespace

SourceSettings sourceAddresses(const Source &source)
{
    const IniFile ini = IniFile::load(configFilePath());
    return {
        .key = {},
        .base = addressOr(ini, source.baseKey(), source.defaultBase()),
        .imageBase = addressOr(ini, source.imageBaseKey(), source.defaultImageBase()),
    };
}

Failure failureOf(const Reply &reply, const QString &service, int timeoutMs)
{
    using Kind = Failure::Kind;
    switch (reply.failure) {
    case Reply::Failure::TimedOut:
        return {Kind::TimedOut, u"O "_s + service + u" não respondeu em "_s + seconds((timeoutMs + 999) / 1000)
                                    + u". Tente de novo mais tarde."_s};
    case Reply::Failure::NoConnection:
    case Reply::Failure::Other:
        return {Kind::NoConnection,
                u"Sem conexão com o "_s + service + u". Verifique a sua conexão com a internet."_s};
    case Reply::Failure::None:
        break;
    }
    switch (reply.status) {
    case 401:
        return {Kind::KeyRefused, u"O "_s + service
                                      + u" recusou a chave (erro 401). Confira a chave em Formulário > Chave do "_s + service + u"..."_s};
    case 404:
        return {Kind::NotFound, u"O "_s + service + u" não tem esse título (erro 404)."_s};
    case 429: {
        bool ok = false;
        const int wait = reply.retryAfter.trimmed().toInt(&ok);
        const QString advice = ok && wait > 0
                                 ? u"Aguarde "_s + seconds(wait) + u" e tente de novo."_s
                                 : u"Aguarde um pouco e tente de novo."_s;
        return {Kind::TooManyRequests, u"Pedidos demais ao "_s + service + u" (erro 429). "_s + advice};
    }
    default:
        return {Kind::ServerError, u"O "_s + service + u" respondeu com o erro "_s + QString::number(reply.status)
                                       + u". Tente de novo mais tarde."_s};
    }
}

} // namespace lookup
