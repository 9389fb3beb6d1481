/*
 * Checks the spelling of a post file from the command line, printing each unknown word as
 * path:line:column with up to five suggestions. The exit status is 0 when every word is known, 1
 * when any is not, 2 for bad arguments or an unreadable file, and 3 when the speller cannot be
 * opened.
 */
#include "core/spelling_command.h"

#include <QTextStream>

#include "core/check_command.h"
#include "core/spell_words.h"
#include "core/spelling.h"

using namespace Qt::StringLiterals;

namespace {

const QString usage = u"uso: rozevuz check --spelling ARQUIVO"_s;
constexpr int suggestionsShown = 5;

bool parseArguments(const QStringList &args, QString &file, QString &error)
{
    bool spelling = false;
    for (const QString &a : args) {
        if (a == u"--spelling") {
            spelling = true;
        } else if (file.isEmpty() && (a == u"-" || !a.startsWith(u'-'))) {
            file = a;
        } else {
            error = u"argumento inesperado: "_s + a + u'\n' + usage;
            return false;
        }
    }
    if (!spelling || file.isEmpty()) {
        error = usage;
        return false;
    }
    return true;
}

QString describe(spelling::Speller &speller, const QString &word)
{
    const QStringList proposals = speller.suggestions(word).mid(0, suggestionsShown);
    if (proposals.isEmpty())
        return word + u" (sem sugestões)"_s;
    return word + u" (sugestões: "_s + proposals.join(u", "_s) + u')';
}

} // namespace

int runSpellingCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString path;
    QString text;
    QString error;
    if (!parseArguments(args, path, error) || !readCheckedPost(path, text, error)) {
        err << "rozevuz check: " << error << Qt::endl;
        return 2;
    }
    const std::unique_ptr<spelling::Speller> speller = spelling::Speller::open(&error);
    if (!speller) {
        err << "rozevuz check: a verificação ortográfica não pôde ser carregada: " << error << Qt::endl;
        return 3;
    }
    bool anyUnknown = false;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        for (const spelling::WordSpan &span : spelling::checkableWords(lines[n])) {
            const QString word = lines[n].sliced(span.start, span.length);
            if (speller->isCorrect(word))
                continue;
            anyUnknown = true;
            // Line and column are 1-based, and the column counts UTF-16 units, so a word at
            // span.start 0 is column 1.
            out << path << ':' << n + 1 << ':' << span.start + 1 << ": " << describe(*speller, word) << '\n';
        }
    }
    out.flush();
    return anyUnknown ? 1 : 0;
}
