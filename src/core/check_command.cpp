/*
 * Checks a post from the command line: it reads the words after "check", loads the post from a
 * file or from standard input, and reports its tag findings and its length. runCheckCommand calls
 * parseCheckArguments first and readPostToCheck second, and each one fills the shared `error`
 * string when it fails. A failure at either step prints that string and returns 2 before any
 * parsing happens. Otherwise the exit status is 0 or 1, set by the findings and the length.
 */
#include "core/check_command.h"

#include <QFile>
#include <QTextStream>

#include "core/bbcode.h"
#include "core/memo_text.h"
#include "core/post_length.h"
#include "core/text_codec.h"

using namespace Qt::StringLiterals;

bool parseCheckArguments(const QStringList &args, CheckArguments &parsed, QString &error)
{
    // Resetting `parsed` first means that no path or flag left by an earlier call survives into
    // this one.
    parsed = {};
    parsed.links = args.contains(u"--links"_s);
    // The flag is looked for before the loop, so that every error message carries the usage line
    // of the form the user asked for.
    const QString usage = parsed.links ? u"uso: rozevuz check --links ARQUIVO"_s : u"uso: rozevuz check ARQUIVO"_s;
    for (const QString &a : args) {
        if (a == u"--links")
            continue;
        // A lone "-" is a path that means standard input, not an option; "-x" is refused, and so
        // is "--links" repeated after a path is taken.
        if (a.startsWith(u'-') && a != u"-") {
            error = u"opção desconhecida: "_s + a + u"\n"_s + usage;
            return false;
        }
        // Only one path is kept: "a b" fails on "b".
        if (!parsed.path.isEmpty()) {
            error = u"argumento inesperado: "_s + a + u"\n"_s + usage;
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
    QFile file;
    // For "-", standard input is wrapped; otherwise the comma expression sets the name before
    // opening.
    const bool opened = path == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                     : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        error = u"não foi possível ler "_s + path + u": "_s + file.errorString();
        return false;
    }
    text = memo::withLf(textcodec::decode(file.readAll()));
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
    for (const bbcode::Finding &f : doc.findings)
        out << path << ':' << f.line << ':' << f.column << ": " << f.message() << '\n';
    const PostLength length = measurePost(text);
    const qsizetype limit = postLengthLimit();
    out << path << ": " << describePostLength(length, limit) << Qt::endl;
    // Findings alone, or a length over the limit alone, are each enough for status 1.
    return doc.findings.isEmpty() && length.characters <= limit ? 0 : 1;
}
