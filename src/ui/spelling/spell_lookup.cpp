#include "ui/spelling/spell_lookup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "core/spelling/spelling.h"

namespace {

// How long the dictionary may be asked in one turn of the event loop; words
// past it wait for the next turn, the visible ones first, so that typing
// never waits for a long memo.
constexpr qint64 lookupBudgetMs = 8;

} // namespace

// One budget for every field: it starts with the first look-up of a turn of
// the event loop and is renewed when the loop comes round again.
bool lookupBudgetLeft()
{
    static QElapsedTimer clock;
    static bool turnOpen = false;
    if (!turnOpen) {
        turnOpen = true;
        clock.start();
        QTimer::singleShot(0, QCoreApplication::instance(), [] { turnOpen = false; });
    }
    return clock.elapsed() < lookupBudgetMs;
}

Look lookUp(spelling::Speller &speller, const QString &word)
{
    switch (speller.knownVerdict(word)) {
    case spelling::Speller::Verdict::Correct: return Look::Correct;
    case spelling::Speller::Verdict::Misspelled: return Look::Misspelled;
    case spelling::Speller::Verdict::NotChecked: break;
    }
    if (!lookupBudgetLeft())
        return Look::Later;
    return speller.isCorrect(word) ? Look::Correct : Look::Misspelled;
}

QTextCharFormat misspelledFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}
