/*
 * Checks a post from the command line: it reads the arguments, reads the post with a size bound,
 * parses its tags and reports the findings and the length. parseCheckArguments and readPostToCheck
 * are also what the other check modes use, and each fills the shared `error` string.
 * runCheckCommand runs them in order and returns 2 if either fails. Every path and message that
 * comes from the user or from the post goes through printableExcerpt before it is printed.
 */
#include "core/commands/check_command.h"

#include <QTextStream>

#include "core/bbcode/bbcode.h"
#include "core/text/memo_text.h"
#include "core/bbcode/post_length.h"
#include "core/text/printable_text.h"
#include "core/text/text_codec.h"
#include "core/files/text_file.h"

using namespace Qt::StringLiterals;

// A tag or a file name longer than this is cut in a message.
constexpr qsizetype shownTextLimit = 200;

// A post file decodes to at most a character a byte: the whole of it is read
// into the tree, never cut.
static_assert(postFileLimit <= bbcode::maxSourceLength);

bool parseCheckArguments(const QStringList &args, CheckArguments &parsed, QString &error)
{
    parsed = {};
    parsed.links = args.contains(u"--links"_s);
    parsed.spelling = args.contains(u"--spelling"_s);
    // The usage line follows the flag given: links is checked first, then spelling, then the plain
    // form.
    const QString usage = parsed.links      ? u"uso: rozevuz check --links ARQUIVO"_s
                          : parsed.spelling ? u"uso: rozevuz check --spelling ARQUIVO"_s
                                            : u"uso: rozevuz check ARQUIVO"_s;
    // Both flags together are refused before any path is looked at, so "--links --spelling f"
    // fails on the flags.
    if (parsed.links && parsed.spelling) {
        error = u"--links e --spelling não podem ser usados juntos\n"_s + usage;
        return false;
    }
    for (const QString &a : args) {
        if (a == u"--links" || a == u"--spelling")
            continue;
        // The rejected word is escaped, so a control character typed in an argument cannot reach
        // the terminal.
        if (a.startsWith(u'-') && a != u"-") {
            error = u"opção desconhecida: "_s + printableExcerpt(a) + u"\n"_s + usage;
            return false;
        }
        if (!parsed.path.isEmpty()) {
            error = u"argumento inesperado: "_s + printableExcerpt(a) + u"\n"_s + usage;
            return false;
        }
        parsed.path = a;
    }
    if (parsed.path.isEmpty()) {
        error = usage;
        return false;
    }
    return true;
}

bool readPostToCheck(const QString &path, QString &text, QString &error)
{
    QByteArray bytes;
    // readBounded reports failure through a non-empty reason and success through an empty one;
    // postFileLimit bounds how many bytes are read.
    if (const QString reason = readBounded(path, postFileLimit, InputKind::FileOrStream, bytes); !reason.isEmpty()) {
        error = u"não foi possível ler "_s + printableExcerpt(path) + u": "_s + reason;
        return false;
    }
    // The text is decoded first, then its line breaks are made LF, so line numbers in findings
    // count '\n' alone.
    text = memo::withLf(textcodec::decode(bytes));
    return true;
}

int runCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CheckArguments parsed;
    QString error;
    if (!parseCheckArguments(args, parsed, error)) {
        err << "rozevuz check: " << error << Qt::endl;
        return 2;
    }
    const QString &path = parsed.path;
    QString text;
    if (!readPostToCheck(path, text, error)) {
        err << "rozevuz check: " << error << Qt::endl;
        return 2;
    }
    const bbcode::Document doc = bbcode::parse(text);
    // Control characters count as findings next to the tag findings, so a post with clean tags but
    // a stray control character still exits 1.
    const QList<bbcode::Finding> findings = bbcode::mergedFindings(doc.findings, bbcode::controlCharacters(text));
    // The tags and the file's name are the post's own text: a line each,
    // with no control character reaching the terminal.
    const QString shownPath = printableExcerpt(path, shownTextLimit);
    for (const bbcode::Finding &f : findings)
        out << shownPath << ':' << f.line << ':' << f.column << ": " << printableExcerpt(f.message(), shownTextLimit)
            << '\n';
    const PostLength length = measurePost(text);
    const qsizetype limit = postLengthLimit();
    out << shownPath << ": " << describePostLength(length, limit) << Qt::endl;
    // Status 0 needs both no findings of either kind and a character count at or under the limit.
    return findings.isEmpty() && length.characters <= limit ? 0 : 1;
}
