/*
 * Runs a search without a window: it takes a tab and a query, finds one match through a
 * lookup::Session, fetches its data and writes a form file. runLookupCommand parses the arguments,
 * takes the service key from the environment or the keyring, and then searches. If one candidate
 * is a certain match, it fetches that one and writes the form. Each network step is waited on with
 * a local QEventLoop in `wait`, so the steps run strictly in order. Exit statuses 1 to 3 separate
 * no match or several matches, bad arguments, and key, network or write failures.
 */
#include "core/commands/lookup_command.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include "core/lookup/lookup_fill.h"
#include "core/lookup/lookup_session.h"
#include "core/lookup/service_key.h"
#include "core/lookup/sources.h"
#include "core/tabs/tabs.h"
#include "core/files/text_file.h"

using namespace Qt::StringLiterals;

namespace {

const QString usage = u"uso: rozevuz lookup ABA BUSCA [--season N] [--episode N] [-o FORMULARIO.json]"_s;

struct Arguments
{
    const TabDef *tab = nullptr;
    QString query;
    lookup::Options options;
    // "-" means standard output, so a call without -o prints the form.
    QString output = u"-"_s;
};

// A tab matches by sheet name or caption, ignoring case; the first of contentTabs to match wins,
// and nullptr means none does.
const TabDef *tabNamed(const QString &name)
{
    for (const TabDef *tab : contentTabs()) {
        if (tab->sheetName.compare(name, Qt::CaseInsensitive) == 0 || tab->caption.compare(name, Qt::CaseInsensitive) == 0)
            return tab;
    }
    return nullptr;
}

// Moves `i` onto the value, so the caller's loop skips it. args.value gives an empty string past
// the end, and toInt fails on it, so "--season" as the last word is refused, as are "--season 0"
// and "--season x"; the message names the option.
bool numberAfter(const QStringList &args, qsizetype &i, int &number, QString &error)
{
    bool ok = false;
    number = args.value(++i).toInt(&ok);
    if (!ok || number <= 0) {
        error = args.at(i - 1) + u" pede um número maior que zero"_s;
        return false;
    }
    return true;
}

bool parseArguments(const QStringList &args, Arguments &parsed, QString &error)
{
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"--season") {
            if (!numberAfter(args, i, parsed.options.season, error))
                return false;
        } else if (a == u"--episode") {
            if (!numberAfter(args, i, parsed.options.episode, error))
                return false;
        } else if (a == u"-o") {
            // "-o" as the last word has no file to take.
            if (i + 1 >= args.size()) {
                error = usage;
                return false;
            }
            parsed.output = args.at(++i);
        } else if (a.startsWith(u'-') && a.size() > 1) {
            error = u"argumento inesperado: "_s + a;
            return false;
        } else {
            words.append(a);
        }
    }
    // The first word is the tab and the rest form the query: "Filmes the matrix" gives the query
    // "the matrix".
    if (words.size() < 2) {
        error = usage;
        return false;
    }
    parsed.tab = tabNamed(words.takeFirst());
    // A known tab without lookup data is refused like an unknown one, and the message lists the
    // sheet names of every tab that has a search.
    if (!parsed.tab || !parsed.tab->lookup) {
        error = u"a aba não tem busca de dados (abas com busca: "_s;
        QStringList names;
        for (const TabDef *tab : contentTabs()) {
            if (tab->lookup)
                names.append(tab->sheetName);
        }
        error += names.join(u", "_s) + u')';
        return false;
    }
    parsed.query = words.join(u' ');
    // An episode needs a season: "--episode 3" with the season still at 0 is refused.
    if (parsed.options.episode > 0 && parsed.options.season == 0) {
        error = u"--episode pede também --season"_s;
        return false;
    }
    return true;
}

// The environment's key, else the keyring's, waiting for its answer.
QString memberKey(const lookup::Source &source)
{
    // A key set in the environment is used as it is, and the keyring is asked only when that key
    // is empty.
    QString key = servicekey::fromEnvironment(source.keyName());
    if (!key.isEmpty())
        return key;
    // The loop runs until the keyring's callback stores the answer and quits it.
    QEventLoop loop;
    servicekey::readKeyring(source.keyName(), [&](const servicekey::KeyringAnswer &answer) {
        key = answer.key;
        loop.quit();
    });
    loop.exec();
    return key;
}

int exitStatusOf(const lookup::Failure &failure)
{
    using Kind = lookup::Failure::Kind;
    // NothingFound and NotFound mean no match and give 1; every other kind is treated as a failure
    // and gives 3.
    return failure.kind == Kind::NothingFound || failure.kind == Kind::NotFound ? 1 : 3;
}

// Runs one step of the session until it answers; returns the failure, if any.
std::optional<lookup::Failure> wait(lookup::Session &session)
{
    std::optional<lookup::Failure> failure;
    QEventLoop loop;
    // Any of the three signals ends the loop, but only `failed` sets `failure`, so an empty result
    // means the step succeeded.
    const auto connections = {
        QObject::connect(&session, &lookup::Session::searched, &loop, &QEventLoop::quit),
        QObject::connect(&session, &lookup::Session::fetched, &loop, &QEventLoop::quit),
        QObject::connect(&session, &lookup::Session::failed, &loop,
                         [&](const lookup::Failure &f) {
                             failure = f;
                             loop.quit();
                         }),
    };
    loop.exec();
    // The connections are undone so that a later wait's loop is not quit through lambdas that
    // point at this call's loop and `failure`.
    for (const QMetaObject::Connection &connection : connections)
        QObject::disconnect(connection);
    return failure;
}

void listCandidates(const lookup::Source &source, const QList<lookup::Candidate> &candidates, QTextStream &err)
{
    err << "rozevuz lookup: mais de um resultado; escolha um pelo id:" << Qt::endl;
    for (const lookup::Candidate &c : candidates) {
        err << source.reference(c) << '\t' << c.title;
        QStringList extra;
        // The original title is shown only when it differs from the title, and the year follows
        // it, e.g. "(Original, 1999)".
        if (!c.originalTitle.isEmpty() && c.originalTitle != c.title)
            extra.append(c.originalTitle);
        if (!c.year.isEmpty())
            extra.append(c.year);
        if (!extra.isEmpty())
            err << " (" << extra.join(u", "_s) << ')';
        err << Qt::endl;
    }
}

int writeForm(const TabDef &tab, const lookup::Fetched &fetched, const QString &output, QTextStream &out,
              QTextStream &err)
{
    QStringList leftOut;
    // fetchedFormFields fills `leftOut` with the fields it could not place in the form.
    const QJsonObject form{{u"tab"_s, tab.sheetName}, {u"fields"_s, lookup::fetchedFormFields(tab, fetched, &leftOut)}};
    const QByteArray json = QJsonDocument(form).toJson(QJsonDocument::Indented);
    for (const QString &note : fetched.notes)
        err << "rozevuz lookup: " << note << Qt::endl;
    // Without a window nobody can look at it: left out, and said.
    for (const QString &field : leftOut)
        err << "rozevuz lookup: deixado de fora: " << field << Qt::endl;
    // The form is still written when fields were left out, but the status is 1 so a script can
    // notice.
    const int status = leftOut.isEmpty() ? 0 : 1;
    if (output == u"-") {
        out << QString::fromUtf8(json);
        out.flush();
        return status;
    }
    // An empty string from writeFileAtomically means the file was written.
    const QString error = writeFileAtomically(output, json);
    if (!error.isEmpty()) {
        err << "rozevuz lookup: " << error << Qt::endl;
        return 3;
    }
    return status;
}

} // namespace

int runLookupCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Arguments parsed;
    QString error;
    if (!parseArguments(args, parsed, error)) {
        err << "rozevuz lookup: " << error << Qt::endl;
        return 2;
    }
    // parseArguments has already made sure the tab exists and has lookup data.
    const lookup::Source *source = lookup::findSource(parsed.tab->lookup->source);
    lookup::SourceSettings settings = lookup::sourceAddresses(*source);
    // A key is fetched only for sources that name one.
    if (!source->keyName().isEmpty())
        settings.key = memberKey(*source);
    lookup::Session session(*source, settings);

    session.search(parsed.query, parsed.options);
    QList<lookup::Candidate> candidates;
    // The handler keeps the list that the search reports; `wait` only tells whether the search
    // failed.
    QObject::connect(&session, &lookup::Session::searched, [&](const QList<lookup::Candidate> &found) {
        candidates = found;
    });
    if (const auto failure = wait(session)) {
        err << "rozevuz lookup: " << failure->message << Qt::endl;
        return exitStatusOf(*failure);
    }
    // A negative index means no candidate is certain; the choices are listed for a second call
    // that names an id, and the status is 1.
    const int chosen = source->certainMatch(parsed.query, candidates);
    if (chosen < 0) {
        listCandidates(*source, candidates, err);
        return 1;
    }

    session.fetch(candidates.at(chosen), parsed.options);
    lookup::Fetched fetched;
    QObject::connect(&session, &lookup::Session::fetched, [&](const lookup::Fetched &f) { fetched = f; });
    // Unlike a failed search, a failed fetch always gives 3, since the match was already found.
    if (const auto failure = wait(session)) {
        err << "rozevuz lookup: " << failure->message << Qt::endl;
        return 3;
    }
    return writeForm(*parsed.tab, fetched, parsed.output, out, err);
}
