/*
 * Finds the key for an outside service by looking first in the environment, then in a per-process
 * session table, and then in the desktop keyring reached through a runtime-loaded module. The
 * keyring is built lazily by the factory that the module loader resolves, and it is rebuilt
 * whenever the loader hands back a different factory. Early answers, both known keys and keyring
 * failures, are posted through the event loop with a zero-delay timer rather than called directly.
 * Keys read from the keyring are cached in the session table until forgetSessionKeys clears it.
 */
#include "core/lookup/service_key.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>

#include <memory>

#include "core/commands/command_line.h"
#include "core/modules/module_loader.h"
#include "core/lookup/keyring.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::Keyring, createKeyringSymbol));

namespace servicekey {

using namespace Qt::StringLiterals;

namespace {

// The keys are kept under the program's name.
const QString keyringService = applicationTitle();

// A function-local static, so the table is built on first use rather than during static
// initialisation; every function here shares this one table.
QHash<QString, QString> &sessionKeys()
{
    static QHash<QString, QString> keys;
    return keys;
}

// The keyring made by the module's factory, remade when the loader hands out
// another factory (a test's seam).
std::unique_ptr<Keyring> madeKeyring;
// Compared by address against each newly resolved factory; a differing address is what makes
// keyring() rebuild madeKeyring.
CreateKeyringFunction madeBy = nullptr;

// The keyring, from its module; null with `problem` set when there is none.
Keyring *keyring(QString *problem)
{
    QString error;
    const auto create = reinterpret_cast<CreateKeyringFunction>(
        resolveModuleSymbol(RunTimeModule::Keyring, createKeyringSymbol, &error));
    // A failed resolve leaves any keyring already made untouched and passes the loader's error
    // text back through `problem`.
    if (!create) {
        *problem = u"o módulo do chaveiro não pôde ser carregado ("_s + error + u')';
        return nullptr;
    }
    // Resolution runs on every call, but the keyring is rebuilt only when the factory changes, so
    // normal use makes it once; reset destroys the previous one after storing the new.
    if (create != madeBy) {
        madeKeyring.reset(create());
        madeBy = create;
    }
    return madeKeyring.get();
}

void answerLater(std::function<void(const KeyringAnswer &)> done, const KeyringAnswer &answer)
{
    // The lambda owns moved copies of the callback and the answer, so they outlive the caller's
    // frame until the event loop runs it.
    QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done), answer] { done(answer); });
}

KeyringAnswer answerOf(const Keyring::Answer &answer)
{
    // A missing entry counts as success with an empty key, so find treats a key never stored the
    // same as no key rather than as an error.
    if (answer.ok || answer.missing)
        return {.ok = true, .key = answer.secret, .problem = {}};
    return {.ok = false, .key = {}, .problem = u"o chaveiro do sistema não respondeu ("_s + answer.error + u')'};
}

} // namespace

QString environmentVariable(const QString &name)
{
    // The image host calls its secret a key, and so does its variable.
    if (name == u"imgbb")
        return u"ROZEVUZ_IMGBB_KEY"_s;
    // Example: "tmdb" gives ROZEVUZ_TMDB_TOKEN; only "imgbb" takes the _KEY form above.
    return u"ROZEVUZ_"_s + name.toUpper() + u"_TOKEN"_s;
}

QString fromEnvironment(const QString &name)
{
    // Trimmed, so a value made only of blanks counts as absent and find moves on to the session
    // and keyring.
    return qEnvironmentVariable(environmentVariable(name).toLatin1().constData()).trimmed();
}

QString forSession(const QString &name)
{
    return sessionKeys().value(name);
}

void keepForSession(const QString &name, const QString &key)
{
    // Trimmed like writeKeyring's key, so the same typed key is stored identically either way.
    sessionKeys().insert(name, key.trimmed());
}

void readKeyring(const QString &name, std::function<void(const KeyringAnswer &)> done)
{
    QString problem;
    Keyring *ring = keyring(&problem);
    if (!ring) {
        answerLater(std::move(done), {.ok = false, .key = {}, .problem = problem});
        return;
    }
    ring->read(keyringService, name, [done = std::move(done)](const Keyring::Answer &answer) {
        done(answerOf(answer));
    });
}

void writeKeyring(const QString &name, const QString &key, std::function<void(const KeyringAnswer &)> done)
{
    QString problem;
    Keyring *ring = keyring(&problem);
    if (!ring) {
        answerLater(std::move(done), {.ok = false, .key = {}, .problem = problem});
        return;
    }
    // The stored key is trimmed, matching keepForSession.
    ring->write(keyringService, name, key.trimmed(), [done = std::move(done)](const Keyring::Answer &answer) {
        done(answerOf(answer));
    });
}

void find(const QString &name, std::function<void(const QString &key)> done)
{
    // The order sets precedence: an environment value wins over a session key, which wins over the
    // keyring.
    QString known = fromEnvironment(name);
    if (known.isEmpty())
        known = forSession(name);
    if (!known.isEmpty()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done), known] { done(known); });
        return;
    }
    readKeyring(name, [name, done = std::move(done)](const KeyringAnswer &answer) {
        // Only a non-empty answer is cached, so an absent key is asked of the keyring again on the
        // next find; a failed read gives the caller an empty key and drops the problem text.
        if (answer.ok && !answer.key.isEmpty())
            sessionKeys().insert(name, answer.key);
        done(answer.ok ? answer.key : QString());
    });
}

void forgetSessionKeys()
{
    sessionKeys().clear();
}

} // namespace servicekey
