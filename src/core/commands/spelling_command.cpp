/*
 * Runs the spelling check over a post's text. It reuses the check command's parsing and reading
 * helpers, opens the speller, then walks the checkable words of each line and prints every word
 * the speller rejects, with up to five suggestions. The exit status is 1 when any word was unknown
 * and 0 otherwise.
 */
#include "core/commands/spelling_command.h"

#include <QTextStream>

#include "core/commands/check_command.h"
#include "core/text/printable_text.h"
#include "core/spelling/spell_words.h"
#include "core/spelling/spelling.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int suggestionsShown = 5;

// A word or a file name longer than this is cut in a message.
constexpr qsizetype shownTextLimit = 200;

QString describe(spelling::Speller &speller, const QString &word)
{
    // Only the first suggestionsShown (five) of the speller's proposals are kept.
    const QStringList proposals = speller.suggestions(word).mid(0, suggestionsShown);
    if (proposals.isEmpty())
        return word + u" (sem sugestões)"_s;
    return word + u" (sugestões: "_s + proposals.join(u", "_s) + u')';
}

} // namespace

int runSpellingCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CheckArguments parsed;
    QString text;
    QString error;
    if (!parseCheckArguments(args, parsed, error) || !readPostToCheck(parsed.path, text, error)) {
        err << "rozevuz check: " << error << Qt::endl;
        return 2;
    }
    const std::unique_ptr<spelling::Speller> speller = spelling::Speller::open(&error);
    if (!speller) {
        err << "rozevuz check: a verificação ortográfica não pôde ser carregada: " << error << Qt::endl;
        return 3;
    }
    // The file's name is the member's text: one line, no control character.
    const QString shownPath = printableExcerpt(parsed.path, shownTextLimit);
    bool anyUnknown = false;
    // Lines count from 1 and columns from span.start + 1, so a word at offset 0 of the third line
    // is printed as ":3:1:".
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        for (const spelling::WordSpan &span : spelling::checkableWords(lines[n])) {
            const QString word = lines[n].sliced(span.start, span.length);
            if (speller->isCorrect(word))
                continue;
            anyUnknown = true;
            out << shownPath << ':' << n + 1 << ':' << span.start + 1 << ": " << describe(*speller, word) << '\n';
        }
    }
    // The report is flushed before the status is returned.
    out.flush();
    return anyUnknown ? 1 : 0;
}
