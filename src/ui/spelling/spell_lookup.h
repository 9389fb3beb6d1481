#pragma once

#include <QString>
#include <QTextCharFormat>

namespace spelling {
class Speller;
}

// What the painters of the checked fields share: one budget of look-ups per
// turn of the event loop, and the underline of an unknown word.

enum class Look { Correct, Misspelled, Later };

// Whether `word` is known; Later when the turn's budget ran out before the
// dictionary could be asked (a verdict it already has is given at once).
Look lookUp(spelling::Speller &speller, const QString &word);

// Whether the turn of the event loop has budget left for the dictionary.
bool lookupBudgetLeft();

QTextCharFormat misspelledFormat();
