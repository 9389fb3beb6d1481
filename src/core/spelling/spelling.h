#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class SpellChecker;

// The spell check of what a member writes, in Brazilian Portuguese: the
// system's Hunspell dictionary (loaded through the spelling module), the
// member's personal word list and the words ignored for the session.
namespace spelling {

// The dictionary's two files, looked for where Debian's hunspell-pt-br puts them.
struct DictionaryFiles
{
    QString affix;      // pt_BR.aff
    QString dictionary; // pt_BR.dic
};
// Empty names when no dictionary is installed.
DictionaryFiles findDictionary();
// Tests point the search at a folder of their own; empty restores the system's folders.
void setDictionaryFolderForTests(const QString &folder);

// The personal word list: plain text in UTF-8, one word a line, in the
// member's data folder.
QString personalListPath();
void setPersonalListPathForTests(const QString &path);

// Limits that keep a hostile or huge list from costing more than a moment.
inline constexpr qsizetype maxPersonalListBytes = 4 * 1024 * 1024; // read no further
inline constexpr qsizetype maxPersonalWords = 100'000;
inline constexpr qsizetype maxWordLength = 64;

// Whether `word` may stand in the list: one word, no blanks or control
// characters, not too long.
bool isListableWord(QStringView word);
// The words of the list at `path`, in their order, without repeats. Lines
// that are not a listable word (blank, control characters, bytes that are
// not UTF-8, too long) are skipped; a file that is not a regular file (a
// device, a pipe) reads as empty, and one past the limits is read up to them.
QStringList readPersonalList(const QString &path);
// Adds `word` to the list at `path` with an atomic rewrite. Returns an empty
// string on success, otherwise the message for the error box.
QString addToPersonalList(const QString &path, const QString &word);

// The switch remembered in config.ini ("[ortografia]", "ativo"); on unless
// the member turned it off.
bool checkEnabled();
// Returns an empty string on success, otherwise the message for the error box.
QString setCheckEnabled(bool enabled);

class Speller
{
public:
    // Loads the module and the dictionary, then the personal list. On failure
    // returns null and says why in `error`.
    static std::unique_ptr<Speller> open(QString *error);
    explicit Speller(std::unique_ptr<SpellChecker> checker);
    ~Speller();

    enum class Verdict { NotChecked, Correct, Misspelled };
    // What is known of the word without asking the dictionary.
    Verdict knownVerdict(const QString &word) const;
    bool isCorrect(const QString &word);
    QStringList suggestions(const QString &word);

    // Accepted until the program ends.
    void ignore(const QString &word);
    // Accepted from now on, in this session and the next: written to the
    // personal list. Returns the error box's message, or an empty string.
    QString addToDictionary(const QString &word);
    // Accepts every word of the personal list at `path`.
    void acceptPersonalList(const QString &path);

private:
    void accept(const QString &word);

    std::unique_ptr<SpellChecker> m_checker;
    QHash<QString, bool> m_verdicts;
};

} // namespace spelling
