// "Ler arquivos..." on four releases: a 20-track FLAC album, a 500-page PDF,
// a CBZ of 200 pictures and a 4 GB video folder (two sparse 2 GB parts, each
// a real clip's header). Each release is dropped on its tab of the real main
// window (offscreen) in a process of its own, the second time with a warm
// cache; prints the time from the drop to the choice dialog, the window
// thread's longest pause meanwhile (goal: under 50 ms) and the process's
// peak memory over its baseline. Asserts nothing.
//
//   build/bench/bench_release              makes the releases in a temporary folder and measures each
//   build/bench/bench_release SHEET PATH   measures one release (the run the first form starts)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <archive.h>
#include <archive_entry.h>
#include <sys/resource.h>
#include <taglib/flacfile.h>
#include <taglib/tpropertymap.h>

#include <cstdio>

#include "app_fixture.h"
#include "drop_files.h"
#include "core/modules/module_loader.h"
#include "test_videos.h"

using namespace Qt::StringLiterals;

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool makeAlbum(const QString &folder)
{
    QDir().mkpath(folder);
    const QString silence = folder + u"/.silencio.flac"_s;
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, u"anullsrc=r=44100:cl=stereo"_s,
                              u"-t"_s, u"30"_s, u"-sample_fmt"_s, u"s16"_s, u"-y"_s, silence});
    if (!ffmpeg.waitForFinished(60'000) || ffmpeg.exitCode() != 0)
        return false;
    for (int track = 1; track <= 20; ++track) {
        const QString path = folder + u"/%1 - Faixa.flac"_s.arg(track, 2, 10, QChar(u'0'));
        QFile::copy(silence, path);
        TagLib::FLAC::File file(QFile::encodeName(path).constData());
        TagLib::PropertyMap properties;
        properties.insert("TITLE", TagLib::String("Faixa " + std::to_string(track)));
        properties.insert("ALBUMARTIST", TagLib::String("Artista"));
        properties.insert("ALBUM", TagLib::String("Álbum", TagLib::String::UTF8));
        properties.insert("TRACKNUMBER", TagLib::String(std::to_string(track)));
        file.setProperties(properties);
        if (!file.save())
            return false;
    }
    return QFile::remove(silence);
}

bool makePdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setTitle(u"Quinhentas Páginas"_s);
    QPainter painter(&writer);
    for (int page = 0; page < 500; ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(200, 400), u"Página %1 de um livro longo, ISBN 978-85-359-1484-9"_s.arg(page + 1));
    }
    return painter.end();
}

bool makeComic(const QString &path)
{
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    const QByteArray picture(300 * 1024, 'p'); // a page's size, not its pixels
    for (int page = 1; ok && page <= 200; ++page) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, u"%1.jpg"_s.arg(page, 3, 10, QChar(u'0')).toUtf8().constData());
        archive_entry_set_size(entry, picture.size());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        ok = archive_write_header(a, entry) == ARCHIVE_OK
            && archive_write_data(a, picture.constData(), size_t(picture.size())) == picture.size();
        archive_entry_free(entry);
    }
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

bool makeVideoFolder(const QString &folder)
{
    for (const QString &part : {u"CD1"_s, u"CD2"_s}) {
        const QString path = folder + u'/' + part + u"/filme."_s + part.toLower() + u".mkv"_s;
        QDir().mkpath(QFileInfo(path).absolutePath());
        testvideos::Clip clip;
        clip.audioLanguages = {"por", "eng"};
        clip.subtitleTrack = true;
        QString error;
        QFile file(path);
        if (!testvideos::make(path, clip, &error) || !file.resize(qint64(2) << 30))
            return false;
    }
    return true;
}


// One release dropped on its tab: milliseconds to the choice dialog, the
// longest gap between the window thread's ticks, peak memory over the start.
int measure(const QString &sheet, const QString &path)
{
    testsupport::AppFixture app;
    setModuleFileForTests(RunTimeModule::Tags, QStringLiteral(ROZEVUZ_TAGS_MODULE));
    setModuleFileForTests(RunTimeModule::Pdf, QStringLiteral(ROZEVUZ_PDF_MODULE));
    setModuleFileForTests(RunTimeModule::Archive, QStringLiteral(ROZEVUZ_ARCHIVE_MODULE));
    if (!app.open())
        return 1;
    QWidget *page = app.showTab(sheet);
    const long baseline = peakKilobytes();
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestPause = 0;
    qint64 toDialog = -1;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestPause = std::max(longestPause, now - lastTick);
        lastTick = now;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && toDialog < 0
            && modal->objectName() == u"frm_preencher"_s) {
            toDialog = now;
            modal->close();
        }
    });
    clock.start();
    ticker.start();
    testsupport::dropPath(page, path);
    while (toDialog < 0 && clock.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    std::printf("%-14s %8lld ms to the choice   longest pause %4lld ms   peak memory +%ld MB\n",
                qPrintable(sheet), toDialog, longestPause, (peakKilobytes() - baseline) / 1024);
    return toDialog < 0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2)
        return measure(args.at(0), args.at(1));

    QTemporaryDir dir;
    const QString album = dir.filePath(u"Artista - Álbum (2010) [FLAC]"_s);
    const QString pdf = dir.filePath(u"Livro Longo (2015)/livro.pdf"_s);
    const QString comic = dir.filePath(u"Revista Exemplo 2010/revista.cbz"_s);
    const QString video = dir.filePath(u"Filme.Exemplo.2010.DVDRip.XviD-GRP"_s);
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    QDir().mkpath(QFileInfo(comic).absolutePath());
    if (!makeAlbum(album) || !makePdf(pdf) || !makeComic(comic) || !makeVideoFolder(video)) {
        std::fputs("bench_release: the releases could not be made\n", stderr);
        return 1;
    }
    const QList<QPair<QString, QString>> releases = {{u"tbs_musicas"_s, album},
                                                     {u"tbs_ebooks"_s, QFileInfo(pdf).absolutePath()},
                                                     {u"tbs_revistas"_s, QFileInfo(comic).absolutePath()},
                                                     {u"tbs_filmes"_s, video}};
    const QString home = dir.filePath(u"home"_s);
    QDir().mkpath(home);
    for (const auto &[sheet, path] : releases) {
        for (const char *cache : {"first", "warm"}) {
            std::printf("%-5s ", cache);
            std::fflush(stdout);
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            // A home of its own, so that nothing the window keeps reaches the member's folders.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"HOME"_s, home);
            environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
            environment.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
            environment.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
            run.setProcessEnvironment(environment);
            run.start(QCoreApplication::applicationFilePath(), {sheet, path});
            run.waitForFinished(120'000);
        }
    }
    return 0;
}
