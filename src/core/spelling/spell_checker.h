#pragma once

#include <QString>
#include <QStringList>

// What the program asks of a spelling dictionary. The dictionary itself is
// Hunspell's, in a module of its own (rozevuz_spelling) loaded the first time
// a text field is used; this header is all the two share.
class SpellChecker
{
public:
    virtual ~SpellChecker() = default;
    // Whether the dictionary (with the words accepted since it was opened)
    // knows the word, in any of the case forms it allows ("Coração" at the
    // start of a sentence).
    virtual bool isCorrect(const QString &word) = 0;
    // The dictionary's proposals, best first.
    virtual QStringList suggestions(const QString &word) = 0;
    // Accepts the word from now on, with its capitalised forms.
    virtual void accept(const QString &word) = 0;
};

// The module's one entry point: opens the dictionary whose two files are
// `affixPath` and `dictionaryPath`; on failure returns null and says why in
// `error`. The caller owns the result.
using CreateSpellCheckerFunction = SpellChecker *(*)(const QString &affixPath, const QString &dictionaryPath,
                                                     QString *error);
inline constexpr char createSpellCheckerSymbol[] = "rozevuz_create_spell_checker";
