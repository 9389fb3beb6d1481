/*
 * Gives the sources what they share: base addresses from config.ini's [fontes], the parsing of
 * JSON replies, title matching as a member reads titles, and the wording of failures. failureOf
 * turns a reply that is not a 200 into a Failure with a Portuguese message naming the service. It
 * takes transport failures first and HTTP statuses after; transportProblem supplies the wording
 * for failures that have no HTTP answer.
 */
#include "core/lookup/lookup.h"

#include <QJsonDocument>

#include "core/files/ini_file.h"
#include "core/files/settings.h"

namespace lookup {

using namespace Qt::StringLiterals;

// When several values share a name, the first one wins; a name that is absent gives an empty
// string.
QString Fetched::value(const QString &name) const
{
    for (const Value &v : values) {
        if (v.name == name)
            return v.text;
    }
    return {};
}

namespace {

QString seconds(int count)
{
    // Only 1 takes the singular, so 0 reads "0 segundos".
    return QString::number(count) + (count == 1 ? u" segundo"_s : u" segundos"_s);
}

} // namespace

QUrl addressOr(const IniFile &ini, const QString &key, const QUrl &fallback)
{
    // An empty key is a source with no such entry (imageBaseKey's default), so config.ini is not
    // read for it.
    if (key.isEmpty())
        return fallback;
    QString text = ini.value(u"fontes"_s, key);
    while (text.endsWith(u'/'))
        text.chop(1);
    const QUrl url(text);
    return text.isEmpty() || !url.isValid() ? fallback : url;
}

SourceSettings sourceAddresses(const Source &source)
{
    // The file is read again on each call, so changes to config.ini show on the next lookup.
    const IniFile ini = IniFile::load(configFilePath());
    return {
        .key = {},
        .base = addressOr(ini, source.baseKey(), source.defaultBase()),
        .imageBase = addressOr(ini, source.imageBaseKey(), source.defaultImageBase()),
    };
}

std::optional<QJsonObject> jsonObjectOf(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A body that is valid JSON but whose top level is an array or a scalar also counts as no
    // object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString jsonText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // This branch is needed because QJsonValue::toString gives an empty string for a number.
    // Booleans, arrays and objects still come out empty.
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString().trimmed();
}

int onlyTitleMatch(const QString &wanted, const QList<Candidate> &candidates)
{
    const QString title = comparableTitle(wanted);
    int found = -1;
    for (int i = 0; i < candidates.size(); ++i) {
        if (comparableTitle(candidates.at(i).title) != title)
            continue;
        // A second equal title ends the search at once: two candidates both called "Dom Casmurro"
        // give -1, not the first one.
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

QString comparableTitle(const QString &title)
{
    QString out;
    // Form D splits "ç" into "c" plus a combining mark. The mark is neither a letter nor a space,
    // so it is dropped: "O Cortiço!" becomes "o cortico".
    for (const QChar c : title.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber())
            out += c.toCaseFolded();
        else if (c.isSpace() || c.isPunct())
            out += u' ';
    }
    return out.simplified();
}

Failure badReplyOf(const QString &serviceName)
{
    return {Failure::Kind::BadReply, u"O "_s + serviceName + u" mandou uma resposta que o programa não entende."_s};
}

QString transportProblem(const Reply &reply, int timeoutMs)
{
    const QString place = reply.redirectedTo.toDisplayString(QUrl::RemoveUserInfo);
    switch (reply.failure) {
    case Reply::Failure::None:
        return {};
    case Reply::Failure::TimedOut:
        // The wait is rounded up to whole seconds: 1500 ms reads "2 segundos", 1000 ms reads "1
        // segundo".
        return u"não respondeu em "_s + seconds((timeoutMs + 999) / 1000);
    case Reply::Failure::NoConnection:
        return u"sem conexão"_s;
    case Reply::Failure::KeptHome:
        return u"mandou o pedido para outro endereço ("_s + place
               + u"), e o programa não leva a chave nem o arquivo enviado a outro lugar"_s;
    case Reply::Failure::BadRedirect:
        return u"mandou o pedido para um endereço que o programa não segue ("_s + place + u')';
    case Reply::Failure::TooManyRedirects:
        return u"redirecionou o pedido vezes demais (um ciclo de redirecionamentos)"_s;
    case Reply::Failure::TooLarge:
        return u"mandou uma resposta grande demais, que o programa deixou de receber"_s;
    case Reply::Failure::Other:
        break;
    }
    // Other, and any value not handled above, uses the network's own words when it gave some.
    return reply.networkError.isEmpty() ? u"falha na rede"_s : reply.networkError;
}

namespace {

// A wait longer than this is not counted out in seconds.
constexpr int longestWaitSeconds = 300;

QString waitAdvice(const QByteArray &retryAfter)
{
    bool ok = false;
    // Only a count of seconds is read. A Retry-After given as a date fails to parse and gets the
    // general advice.
    const qint64 wait = retryAfter.trimmed().toLongLong(&ok);
    if (!ok || wait <= 0)
        return u"Aguarde um pouco e tente de novo."_s;
    if (wait > longestWaitSeconds)
        return u"Ele pede uma pausa de mais de cinco minutos: tente de novo mais tarde."_s;
    return u"Aguarde "_s + seconds(int(wait)) + u" e tente de novo."_s;
}

} // namespace

Failure failureOf(const Reply &reply, const QString &service, int timeoutMs)
{
    using Kind = Failure::Kind;
    switch (reply.failure) {
    case Reply::Failure::TimedOut:
        return {Kind::TimedOut, u"O "_s + service + u" não respondeu em "_s + seconds((timeoutMs + 999) / 1000)
                                    + u". Tente de novo mais tarde."_s};
    case Reply::Failure::NoConnection:
        return {Kind::NoConnection,
                u"Sem conexão com o "_s + service + u". Verifique a sua conexão com a internet."_s};
    // A failure the network names in its own words is classed with NoConnection, but the message
    // quotes those words.
    case Reply::Failure::Other:
        return {Kind::NoConnection, u"Falha na comunicação com o "_s + service + u": "_s
                                        + transportProblem(reply, timeoutMs) + u'.'};
    case Reply::Failure::None:
        break;
    // Redirects that were refused and replies that were too large become ServerError, using
    // transportProblem's wording after the service's name.
    default:
        return {Kind::ServerError, u"O "_s + service + u' ' + transportProblem(reply, timeoutMs) + u'.'};
    }
    // Only an HTTP answer reaches here; 401, 404 and 429 get their own kinds, and every other
    // status is a ServerError that quotes its number.
    switch (reply.status) {
    case 401:
        return {Kind::KeyRefused, u"O "_s + service
                                      + u" recusou a chave (erro 401). Confira a chave em Formulário > Chave do "_s + service + u"..."_s};
    case 404:
        return {Kind::NotFound, u"O "_s + service + u" não tem esse título (erro 404)."_s};
    case 429:
        return {Kind::TooManyRequests,
                u"Pedidos demais ao "_s + service + u" (erro 429). "_s + waitAdvice(reply.retryAfter)};
    default:
        return {Kind::ServerError, u"O "_s + service + u" respondeu com o erro "_s + QString::number(reply.status)
                                       + u". Tente de novo mais tarde."_s};
    }
}

} // namespace lookup
