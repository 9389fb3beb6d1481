/*
 * Uploads picture files through an UploadQueue. Every argument is checked before anything is sent.
 * The queue then runs in a local event loop, and each fileDone prints that file's address on `out`
 * or its failures on `err`. The status is 1 if any file ended without an address.
 */
#include "core/commands/upload_command.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>

#include "core/linkcheck/link_prober_loader.h"
#include "core/text/printable_text.h"
#include "core/upload/upload_queue.h"

using namespace Qt::StringLiterals;

namespace {

const QString usage = u"uso: rozevuz upload ARQUIVO..."_s;

// Addresses and file names whole, but one line each.
QString printableText(const QString &text)
{
    return printableExcerpt(text, 4096);
}

// Every argument a picture the program can read; else why not.
QString argumentProblem(const QStringList &files)
{
    if (files.isEmpty())
        return u"nenhum arquivo a enviar"_s;
    for (const QString &file : files) {
        // A lone "-" is not taken as an option; it is tested as a file name like any other
        // argument.
        if (file.startsWith(u'-') && file.size() > 1)
            return u"opção desconhecida: "_s + printableText(file);
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable())
            return u"não é possível ler o arquivo "_s + printableText(file);
    }
    return {};
}

} // namespace

int runUploadCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList &files = args;
    if (const QString problem = argumentProblem(files); !problem.isEmpty()) {
        err << u"rozevuz upload: "_s << problem << '\n' << usage << '\n';
        return 2;
    }
    upload::UploadQueue queue;
    // The queue is the connection's context, so the lambda lives exactly as long as the queue; it
    // reads the result at the index that fileDone reports.
    QObject::connect(&queue, &upload::UploadQueue::fileDone, &queue, [&](qsizetype index) {
        const upload::UploadQueue::FileResult &result = queue.results().at(index);
        if (!result.address.isEmpty()) {
            out << printableText(result.address.toString()) << '\n';
            out.flush();
            return;
        }
        err << printableText(result.file) << u": não enviado: "_s << printableText(result.failures.join(u"; "_s))
            << '\n';
        err.flush();
    });
    QEventLoop loop;
    QObject::connect(&queue, &upload::UploadQueue::finished, &loop, &QEventLoop::quit);
    QString error;
    // A failed start means the network module could not be used, so the status is 3.
    if (!queue.start(files, &error)) {
        err << u"rozevuz upload: "_s << networkModuleFailure(error) << '\n';
        return 3;
    }
    // If the queue finished during start(), its finished signal has already fired; an exec()
    // entered then would never quit.
    if (queue.isRunning())
        loop.exec();
    // A single file without an address is enough to make the status 1.
    for (const upload::UploadQueue::FileResult &result : queue.results()) {
        if (result.address.isEmpty())
            return 1;
    }
    return 0;
}
