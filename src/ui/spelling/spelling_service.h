#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QThread;
class QWidget;

namespace spelling {
class Speller;
}

// The one dictionary of the process and the member's switch. Nothing is
// loaded at start-up: the dictionary (a module and some megabytes of word
// list) is read on a thread of its own the first time load() is called.
class SpellingService : public QObject
{
    Q_OBJECT

public:
    enum class State {
        NotLoaded,   // no checked field was used yet, or the switch is off
        Loading,     // the dictionary is being read
        Ready,
        Unavailable, // no dictionary or no module: see unavailableReason()
    };

    static SpellingService *instance();
    // Tests: forgets the dictionary and the fields (waits for a load still going).
    static void resetForTests();

    State state() const { return m_state; }
    QString unavailableReason() const { return m_unavailableReason; }
    // The member's switch, remembered in config.ini.
    bool isOn() const;
    // Whether words are being checked now.
    bool checking() const { return m_state == State::Ready && isOn(); }
    spelling::Speller *speller() const { return m_speller.get(); }

    // Starts reading the dictionary, once, when the switch is on.
    void load();
    // Turns the check on or off and remembers it; returns the error box's
    // message when config.ini could not be written, otherwise an empty string.
    QString setOn(bool on);
    void ignore(const QString &word);
    QString addToDictionary(const QString &word);

    // A field that is painted once the dictionary is there.
    void track(QWidget *field);

signals:
    // The dictionary arrived, the switch moved or a word was accepted: every
    // checked field paints its words again.
    void changed();

private:
    explicit SpellingService(QObject *parent);
    ~SpellingService() override;
    void takeLoaded();

    State m_state = State::NotLoaded;
    // Read from config.ini when first needed, not at start-up.
    mutable std::optional<bool> m_on;
    QString m_unavailableReason;
    std::unique_ptr<spelling::Speller> m_speller;
    // Handed over by the loading thread.
    std::unique_ptr<spelling::Speller> m_loaded;
    QString m_loadError;
    QThread *m_thread = nullptr;
    QList<QPointer<QWidget>> m_fields;
};
