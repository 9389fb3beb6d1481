/*
 * Implements the torrent and ed2k commands. Each parses its own arguments, turns each path into
 * the files of a ShareJob through shareFilesFrom, then hands the job to a worker thread while the
 * calling thread redraws the progress on standard error. Afterwards torrent writes the .torrent
 * and prints the magnet link, and ed2k prints one link per file. Problems go to `err` with status
 * 2 for arguments, unreadable input or a failed run, and 3 for a module that will not load or an
 * output that cannot be written.
 */
#include "core/commands/share_command.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>

#include <unistd.h>

#include "core/text/printable_text.h"
#include "core/share/piece_size.h"
#include "core/share/share_files.h"
#include "core/share/share_run.h"
#include "core/files/text_file.h"

using namespace Qt::StringLiterals;

namespace {

const QString torrentUsage = u"uso: rozevuz torrent CAMINHO [-o ARQUIVO.torrent] [--tracker URL]... [--private] "
                             "[--source TEXTO] [--comment TEXTO] [--piece-size KIB] [--hybrid] [--threads N]"_s;
const QString ed2kUsage = u"uso: rozevuz ed2k [--threads N] CAMINHO..."_s;

// pieceKib and threads stay 0 when their options are absent, and the command then picks the
// automatic piece size and the default thread count.
struct TorrentArguments
{
    QString path;
    QString output;
    TorrentOptions options;
    qint64 pieceKib = 0;
    int threads = 0;
};

// The value after an option, or why there is none.
bool takeValue(const QStringList &args, qsizetype &i, QString *value, QString *error)
{
    // An option given as the last argument has no value and fails here; otherwise `i` is left on
    // the value so the caller's loop steps past it.
    if (i + 1 >= args.size()) {
        *error = u"falta o valor depois de "_s + args.at(i);
        return false;
    }
    *value = args.at(++i);
    return true;
}

bool takeThreads(const QString &text, int *threads, QString *error)
{
    bool ok = false;
    *threads = text.toInt(&ok);
    // toInt fails on empty or non-numeric text, and "0" parses but falls below the range, so both
    // are refused.
    if (!ok || *threads < 1 || *threads > 1024) {
        *error = u"--threads pede um número de 1 a 1024: "_s + printableExcerpt(text);
        return false;
    }
    return true;
}

bool takeTorrentOption(const QStringList &args, qsizetype &i, TorrentArguments *parsed, QString *error)
{
    const QString &a = args.at(i);
    QString value;
    // --private and --hybrid take no value, so they return before takeValue would consume the next
    // argument.
    if (a == u"--private") {
        parsed->options.isPrivate = true;
        return true;
    }
    if (a == u"--hybrid") {
        parsed->options.hybrid = true;
        return true;
    }
    // Every other option takes the next argument; only names in parseTorrentArguments' list reach
    // this function.
    if (!takeValue(args, i, &value, error))
        return false;
    if (a == u"-o" || a == u"--output")
        parsed->output = value;
    else if (a == u"--tracker")
        parsed->options.trackers.append(value);
    else if (a == u"--source")
        parsed->options.source = value;
    else if (a == u"--comment")
        parsed->options.comment = value;
    else if (a == u"--threads")
        return takeThreads(value, &parsed->threads, error);
    else if (a == u"--piece-size") {
        // toLongLong gives 0 for non-numeric text; the check is made on the byte count, so "256"
        // is tested as 262144.
        parsed->pieceKib = value.toLongLong();
        if (!isValidPieceSize(parsed->pieceKib * 1024)) {
            *error = u"--piece-size pede uma potência de 2 de 16 a 65536 (KiB): "_s + printableExcerpt(value);
            return false;
        }
    }
    return true;
}

bool parseTorrentArguments(const QStringList &args, TorrentArguments *parsed, QString *error)
{
    static const QStringList options = {u"-o"_s, u"--output"_s, u"--tracker"_s, u"--private"_s, u"--source"_s,
                                        u"--comment"_s, u"--piece-size"_s, u"--hybrid"_s, u"--threads"_s};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (options.contains(a)) {
            if (!takeTorrentOption(args, i, parsed, error))
                return false;
        } else if (parsed->path.isEmpty() && !a.startsWith(u'-')) {
            parsed->path = a;
        } else {
            *error = u"argumento inesperado: "_s + printableExcerpt(a);
            return false;
        }
    }
    if (parsed->path.isEmpty()) {
        *error = u"falta o arquivo ou a pasta"_s;
        return false;
    }
    return true;
}

int defaultThreads()
{
    // Never below 1, so the job always gets at least one thread.
    return std::max(1, QThread::idealThreadCount());
}

// "  42 %  1,7 GB de 4,0 GB  850 MB/s  faltam 3 s", redrawn in place.
void showProgress(qint64 done, qint64 total, qint64 elapsedMs)
{
    // Speed is bytes per second and the time left is whole seconds: 850000000 bytes done after
    // 1000 ms gives 850000000 B/s, and with 1700000000 bytes still to go, 2 s left. With no time
    // elapsed both are 0 rather than a division by zero, and a total of 0 shows 100 %.
    const qint64 speed = elapsedMs > 0 ? done * 1000 / elapsedMs : 0;
    const qint64 left = speed > 0 ? (total - done) / speed : 0;
    const QString line = u"\r\x1b[K%1 %  %2 de %3  %4/s  faltam %5"_s.arg(total > 0 ? done * 100 / total : 100)
                             .arg(sizeText(done), sizeText(total), sizeText(speed), timeLeftText(left));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// Runs the job on a thread of its own while this one shows the progress on
// a terminal. False when the module cannot be loaded.
bool runWithProgress(const ShareJob &job, ShareResult *result, QString *moduleError)
{
    // progress, finished and loaded are shared with the worker by reference; loaded is set before
    // finished, and join() comes before loaded is read.
    ShareProgress progress;
    std::atomic<bool> finished{false};
    bool loaded = false;
    std::thread worker([&] {
        loaded = runShareJob(job, &progress, result, moduleError);
        finished = true;
    });
    // Only a terminal gets the progress line, redrawn every 200 ms; the final "\r\x1b[K" erases
    // it. Otherwise this thread just waits in join().
    if (::isatty(STDERR_FILENO)) {
        const qint64 total = totalSize(job);
        QElapsedTimer clock;
        clock.start();
        while (!finished.load()) {
            showProgress(progress.bytesDone.load(), total, clock.elapsed());
            QThread::msleep(200);
        }
        std::fputs("\r\x1b[K", stderr);
    }
    worker.join();
    return loaded;
}

// A module that did not load gives status 3 with its own error; any other failure gives the
// result's message and status 2.
int reportFailure(const QString &command, const ShareResult &result, bool loaded, const QString &moduleError,
                  QTextStream &err)
{
    if (!loaded) {
        err << u"rozevuz "_s << command << u": o módulo de compartilhamento não pôde ser carregado: "_s << moduleError
            << '\n';
        return 3;
    }
    err << u"rozevuz "_s << command << u": "_s << shareFailureMessage(result) << '\n';
    return 2;
}

} // namespace

int runTorrentCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    TorrentArguments parsed;
    QString error;
    if (!parseTorrentArguments(args, &parsed, &error)) {
        err << u"rozevuz torrent: "_s << error << '\n' << torrentUsage << '\n';
        return 2;
    }
    ShareJob job;
    if (const QString problem = shareFilesFrom(parsed.path, &job); !problem.isEmpty()) {
        err << u"rozevuz torrent: "_s << problem << '\n';
        return 2;
    }
    job.makeTorrent = true;
    job.torrent = parsed.options;
    // The piece size is the given KiB times 1024, or else it is chosen from the total size and the
    // hybrid flag.
    job.torrent.pieceSize = parsed.pieceKib > 0 ? int(parsed.pieceKib * 1024) : automaticPieceSize(totalSize(job), parsed.options.hybrid);
    job.threads = parsed.threads > 0 ? parsed.threads : defaultThreads();
    // A folder that is not there is said before the hashing, not after it.
    const QString output = parsed.output.isEmpty() ? torrentFileName(job) : parsed.output;
    // The check runs on the output's folder; for a bare file name that is the working folder.
    if (const QFileInfo target(output); !target.absoluteDir().exists()) {
        err << u"rozevuz torrent: a pasta de "_s << printableExcerpt(output) << u" não existe"_s << '\n';
        return 3;
    }
    ShareResult result;
    QString moduleError;
    const bool loaded = runWithProgress(job, &result, &moduleError);
    // A loaded module that still returns no torrent bytes counts as a failure.
    if (!loaded || result.torrent.isEmpty())
        return reportFailure(u"torrent"_s, result, loaded, moduleError, err);
    if (const QString reason = writeFileOrStream(output, result.torrent); !reason.isEmpty()) {
        err << u"rozevuz torrent: "_s << reason << '\n';
        return 3;
    }
    // The magnet link goes to `out` only after the file has been written.
    out << result.magnet << '\n';
    return 0;
}

// Every path is gathered into one job, so there is a single hashing run with a single progress
// line; --threads may stand anywhere among the paths.
int runEd2kCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    ShareJob job;
    job.makeTorrent = false;
    job.makeEd2k = true;
    job.threads = defaultThreads();
    QString error;
    QStringList paths;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString value;
        if (args.at(i) == u"--threads") {
            // Parsing stops at the first error, and that error is reported below together with the
            // usage.
            if (!takeValue(args, i, &value, &error) || !takeThreads(value, &job.threads, &error))
                break;
        } else if (args.at(i).startsWith(u'-')) {
            error = u"argumento inesperado: "_s + printableExcerpt(args.at(i));
            break;
        } else {
            paths.append(args.at(i));
        }
    }
    if (error.isEmpty() && paths.isEmpty())
        error = u"falta o arquivo ou a pasta"_s;
    if (!error.isEmpty()) {
        err << u"rozevuz ed2k: "_s << error << '\n' << ed2kUsage << '\n';
        return 2;
    }
    for (const QString &path : paths) {
        // Each path is expanded into a scratch job and its files are appended; the first path that
        // cannot be read stops the command before any hashing starts.
        ShareJob one;
        if (const QString problem = shareFilesFrom(path, &one); !problem.isEmpty()) {
            err << u"rozevuz ed2k: "_s << problem << '\n';
            return 2;
        }
        job.files.append(one.files);
    }
    ShareResult result;
    QString moduleError;
    const bool loaded = runWithProgress(job, &result, &moduleError);
    // Unlike torrent, this checks the result's failure and cancelled flags, since there is no
    // output file whose emptiness would show them.
    if (!loaded || result.failure != ShareFailure::None || result.cancelled)
        return reportFailure(u"ed2k"_s, result, loaded, moduleError, err);
    for (const QString &link : ed2kLinks(job, result))
        out << link << '\n';
    return 0;
}
