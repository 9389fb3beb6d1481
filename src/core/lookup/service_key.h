#pragma once

#include <QString>

#include <functional>

// The member's key for an outside service. The environment's
// ROZEVUZ_<NAME>_TOKEN (ROZEVUZ_IMGBB_KEY for the image host) comes first (command line, scripts, tests); then a
// key kept in memory for this session, where no keyring answered; then the
// desktop's keyring, through the keyring module, loaded the first time a
// key is asked for. A key is never written to a file, a log or a message.
namespace servicekey {

// "tmdb" gives ROZEVUZ_TMDB_TOKEN's value, "imgbb" ROZEVUZ_IMGBB_KEY's, or empty.
QString fromEnvironment(const QString &name);
QString environmentVariable(const QString &name);

// The key kept for this session only, or empty.
QString forSession(const QString &name);
void keepForSession(const QString &name, const QString &key);

struct KeyringAnswer
{
    bool ok = false;
    QString key;       // read: empty when the keyring holds none
    QString problem;   // when not ok: why, in Portuguese, without the key
};

// Reads or writes the keyring; `done` is called once, on this thread, from
// the event loop. Without a keyring (no module, no service answering) the
// answer is not ok and says so.
void readKeyring(const QString &name, std::function<void(const KeyringAnswer &)> done);
void writeKeyring(const QString &name, const QString &key, std::function<void(const KeyringAnswer &)> done);

// The key in force: the environment's, else the session's, else the
// keyring's (read once, then remembered for the session); empty when none.
// `done` is called once, from the event loop.
void find(const QString &name, std::function<void(const QString &key)> done);

// Forgets the keys kept for the session (tests start each case afresh; the
// keyring module itself is RunTimeModule::Keyring to the module loader's seam).
void forgetSessionKeys();

} // namespace servicekey
