#include "core/check_command.h"

#include <QFile>
#include <QTextStream>

#include "core/bbcode.h"
#include "core/memo_text.h"
#include "core/post_length.h"
#include "core/text_codec.h"

namespace {

using namespace Qt::StringLiterals;

const QString usage = u"uso: rozevuz check ARQUIVO"_s;

// The file to check; any option is refused by name, so that options can be
// added one at a time.
bool parseArguments(const QStringList &args, QString &path, QString &error)
{
    for (const QString &a : args) {
        if (a.startsWith(u'-') && a != u"-") {
            error = u"opção desconhecida: "_s + a + u"\n"_s + usage;
            return false;
        }
        if (!path.isEmpty()) {
            error = u"argumento inesperado: "_s + a + u"\n"_s + usage;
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

} // namespace

bool readCheckedPost(const QString &path, QString &text, QString &error)
{
    QFile file;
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
    QString path;
    QString error;
    if (!parseArguments(args, path, error)) {
        err << "rozevuz check: " << error << Qt::endl;
        return 2;
    }
    QString text;
    if (!readCheckedPost(path, text, error)) {
        err << "rozevuz check: " << error << Qt::endl;
        return 2;
    }
    const bbcode::Document doc = bbcode::parse(text);
    for (const bbcode::Finding &f : doc.findings)
        out << path << ':' << f.line << ':' << f.column << ": " << f.message() << '\n';
    const PostLength length = measurePost(text);
    const qsizetype limit = postLengthLimit();
    out << path << ": " << describePostLength(length, limit) << Qt::endl;
    return doc.findings.isEmpty() && length.characters <= limit ? 0 : 1;
}
