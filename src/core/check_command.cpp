#include "core/check_command.h"

#include <QTextStream>

#include "core/bbcode.h"
#include "core/memo_text.h"
#include "core/post_length.h"
#include "core/printable_text.h"
#include "core/text_codec.h"
#include "core/text_file.h"

namespace {

using namespace Qt::StringLiterals;

const QString usage = u"uso: rozevuz check ARQUIVO"_s;

// A tag or a file name longer than this is cut in a message.
constexpr qsizetype shownTextLimit = 200;

// The file to check; any option is refused by name, so that options can be
// added one at a time.
bool parseArguments(const QStringList &args, QString &path, QString &error)
{
    for (const QString &a : args) {
        if (a.startsWith(u'-') && a != u"-") {
            error = u"opção desconhecida: "_s + printableExcerpt(a) + u"\n"_s + usage;
            return false;
        }
        if (!path.isEmpty()) {
            error = u"argumento inesperado: "_s + printableExcerpt(a) + u"\n"_s + usage;
            return false;
        }
        path = a;
    }
    if (path.isEmpty()) {
        error = usage;
        return false;
    }
    return true;
}

bool readPost(const QString &path, QString &text, QString &error)
{
    QByteArray bytes;
    if (const QString reason = readBounded(path, postFileLimit, InputKind::FileOrStream, bytes); !reason.isEmpty()) {
        error = u"não foi possível ler "_s + printableExcerpt(path) + u": "_s + reason;
        return false;
    }
    text = memo::withLf(textcodec::decode(bytes));
    return true;
}

} // namespace

int runCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString path;
    QString error;
    if (!parseArguments(args, path, error)) {
        err << "rozevuz check: " << error << Qt::endl;
        return 2;
    }
    QString text;
    if (!readPost(path, text, error)) {
        err << "rozevuz check: " << error << Qt::endl;
        return 2;
    }
    const bbcode::Document doc = bbcode::parse(text);
    // The tags and the file's name are the post's own text: a line each,
    // with no control character reaching the terminal.
    const QString shownPath = printableExcerpt(path, shownTextLimit);
    for (const bbcode::Finding &f : doc.findings)
        out << shownPath << ':' << f.line << ':' << f.column << ": " << printableExcerpt(f.message(), shownTextLimit)
            << '\n';
    const PostLength length = measurePost(text);
    const qsizetype limit = postLengthLimit();
    out << shownPath << ": " << describePostLength(length, limit) << Qt::endl;
    return doc.findings.isEmpty() && length.characters <= limit ? 0 : 1;
}
