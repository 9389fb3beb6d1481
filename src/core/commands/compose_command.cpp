#include "core/commands/compose_command.h"

#include <QFile>
#include <QTextStream>

#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "core/text/printable_text.h"
#include "core/post/publish.h"
#include "core/files/settings.h"
#include "core/tabs/tabs.h"
#include "core/files/text_file.h"
#include "core/post/topic_buffer.h"

namespace {

using namespace Qt::StringLiterals;

struct Arguments
{
    QString formPath;
    QString outPath = topicFileName.toString();
};

bool parseArguments(const QStringList &args, Arguments &out, QString &error)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"-o" || a == u"--output") {
            if (i + 1 >= args.size()) {
                error = u"falta o arquivo de saída depois de "_s + a;
                return false;
            }
            out.outPath = args.at(++i);
        } else if (out.formPath.isEmpty() && (!a.startsWith(u'-') || a == u"-")) {
            out.formPath = a;
        } else {
            error = u"argumento inesperado: "_s + printableExcerpt(a);
            return false;
        }
    }
    if (out.formPath.isEmpty()) {
        error = u"uso: rozevuz compose FORMULARIO.json [-o SAIDA]"_s;
        return false;
    }
    return true;
}

// A write error names the whole path; only its control characters are escaped.
constexpr qsizetype writeErrorLimit = 8192;

void readForm(const QString &path, InputBytes &form, QString &error)
{
    if (const QString reason = readInput(path, postFileLimit, InputKind::FileOrStream, form); !reason.isEmpty())
        error = u"não foi possível ler "_s + printableExcerpt(path) + u": "_s + reason;
}

// The Geral fields the file leaves out come from config.ini, as at start-up.
void fillGeneralFromSettings(FormFile &file)
{
    const GeneralSettings settings = readGeneralSettings();
    const QString values[3] = {settings.grupo, settings.imggrupo, settings.nick};
    for (int i = 0; i < 3; ++i) {
        if (!file.setsGeneral[i])
            file.form.setText(generalFields().at(i).name, values[i]);
    }
}

bool writeOutput(const QString &path, const ByteWriter &write, QString &error)
{
    if (path == u"-") {
        if (const QString reason = writeToStandardOutput(write); !reason.isEmpty()) {
            error = u"não foi possível escrever na saída padrão: "_s + reason;
            return false;
        }
        return true;
    }
    error = writeFileOrStream(path, write);
    return error.isEmpty();
}

// How much of the post is held before it is written out.
constexpr qsizetype outputStretch = 256 * 1024;

// Writes the post as it is composed, a stretch at a time: a big memo is
// held once, as the form's text, and never a second time as the post's bytes.
ByteWriter postWriter(FormFile &file)
{
    return [&file](int fd) {
        int failed = 0;
        qint64 written = 0;
        TopicBuffer buffer;
        buffer.drainInto(
            [&failed, &written, fd](QByteArrayView bytes) {
                if (failed)
                    return;
                failed = writeAll(fd, bytes);
                startWriteback(fd, written, bytes.size());
                written += bytes.size();
            },
            outputStretch);
        composeTopic(*file.tab, file.form, buffer); // checked before the output was opened
        buffer.flush();
        return failed;
    };
}

} // namespace

int runComposeCommand(const QStringList &args, QTextStream &err)
{
    Arguments arguments;
    QString error;
    if (!parseArguments(args, arguments, error)) {
        err << "rozevuz compose: " << error << Qt::endl;
        return 2;
    }
    InputBytes json;
    readForm(arguments.formPath, json, error);
    FormFile file;
    // The file's pages go as the memo is decoded, not after: a big form is
    // not held twice, as its bytes and as its text.
    const bool parsed = error.isEmpty()
        && parseFormFile(json.view(), file, error, [&json](qsizetype offset) { json.letGoBefore(offset); });
    json.release();
    if (!parsed) {
        err << "rozevuz compose: " << printableExcerpt(arguments.formPath) << ": " << error << Qt::endl;
        return 2;
    }
    fillGeneralFromSettings(file);

    // Checked before the output is touched: a post that cannot be made leaves it as it was.
    if (const QString failed = file.tab->validate(file.form); !failed.isEmpty()) {
        err << "rozevuz compose: campo obrigatório não preenchido: " << failed << Qt::endl;
        return 1;
    }
    if (!writeOutput(arguments.outPath, postWriter(file), error)) {
        err << "rozevuz compose: " << printableExcerpt(error, writeErrorLimit) << Qt::endl;
        return 3;
    }
    return 0;
}
