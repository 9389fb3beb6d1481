// The keyring module: the only code of the program that links QtKeychain.
#include <qt6keychain/keychain.h>

#include "core/lookup/keyring.h"

namespace {

// A missing entry is reported apart from a failure: ok and missing are never both true, and error
// text is set only when neither holds, so a caller can tell an entry never stored from a keychain
// that failed.
Keyring::Answer answerOf(const QKeychain::Job *job)
{
    Keyring::Answer answer;
    answer.ok = job->error() == QKeychain::NoError;
    answer.missing = job->error() == QKeychain::EntryNotFound;
    if (!answer.ok && !answer.missing)
        answer.error = job->errorString();
    return answer;
}

class QtKeyring : public Keyring
{
public:
    void read(const QString &service, const QString &account, std::function<void(const Answer &)> done) override
    {
        auto *job = new QKeychain::ReadPasswordJob(service);
        job->setKey(account);
        // With auto-delete the job frees itself once it has finished, so neither method keeps a
        // pointer to it.
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job *finished) {
            Answer answer = answerOf(finished);
            if (answer.ok)
                answer.secret = static_cast<QKeychain::ReadPasswordJob *>(finished)->textData();
            done(answer);
        });
        job->start();
    }

    void write(const QString &service, const QString &account, const QString &secret,
               std::function<void(const Answer &)> done) override
    {
        auto *job = new QKeychain::WritePasswordJob(service);
        job->setKey(account);
        job->setTextData(secret);
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished,
                         [done = std::move(done)](QKeychain::Job *finished) { done(answerOf(finished)); });
        job->start();
    }
};

} // namespace

// The name is unmangled and exported, and the caller owns the keyring returned.
extern "C" Q_DECL_EXPORT Keyring *rozevuz_create_keyring()
{
    return new QtKeyring;
}
