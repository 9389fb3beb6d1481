#pragma once

#include <QString>

#include <functional>

// What the program asks of the desktop's keyring. The asking lives in the
// keyring module (the only code that links QtKeychain), loaded the first time
// a key is read or written; this header is all the two share.
class Keyring
{
public:
    struct Answer
    {
        bool ok = false;
        QString secret;
        bool missing = false;   // read: the keyring answered and holds no such entry
        QString error;          // the keyring's own words, when not ok
    };
    virtual ~Keyring() = default;
    // `done` is called once, on the calling thread, from the event loop.
    virtual void read(const QString &service, const QString &account, std::function<void(const Answer &)> done) = 0;
    virtual void write(const QString &service, const QString &account, const QString &secret,
                       std::function<void(const Answer &)> done) = 0;
};

using CreateKeyringFunction = Keyring *(*)();
inline constexpr char createKeyringSymbol[] = "rozevuz_create_keyring";
