// Makes the pictures of the member's manual (data/manual/imagens) from the
// running program: the real windows, filled from the examples' movie form and
// the tests' local movie database, each grabbed as the program paints it. No
// outside address is reached. scripts/manual-pictures runs it.
//   manual_pictures FOLDER
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "app/app_windows.h"
#include "app/gerador.h"
#include "captures/capturas.h"
#include "core/files/settings.h"
#include "core/lookup/service_key.h"
#include "core/modules/module_loader.h"
#include "core/spelling/spelling.h"
#include "core/tabs/tabs.h"
#include "modal_closer.h"
#include "services/lookup_window.h"
#include "services/upload_settings_window.h"
#include "test_videos.h"
#include "tmdb_fixture.h"

using namespace Qt::StringLiterals;

namespace {

QString g_folder;
QStringList g_failures;

// A step that did not come about: named at the end, and the run fails.
void expect(bool happened, const QString &what)
{
    if (!happened)
        g_failures.append(what);
}

// Paints the window as it stands now into FOLDER/NAME.png.
void picture(QWidget *window, const QString &name)
{
    QTest::qWait(150);
    const QString path = QDir(g_folder).filePath(name + u".png"_s);
    const bool saved = window->grab().save(path);
    expect(saved, u"writing "_s + path);
    if (saved)
        std::printf("%s\n", qPrintable(path));
}

void prepareSession(const QTemporaryDir &dir, const TmdbServer &tmdb)
{
    // The generation's recent form goes to a test folder, never the member's.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("ROZEVUZ_TMDB_TOKEN", "0123456789abcdef0123456789abcdef");
    setModuleMissingForTests(RunTimeModule::Keyring);
    setModuleMissingForTests(RunTimeModule::WebView);
    setModuleFileForTests(RunTimeModule::Frames, QStringLiteral(ROZEVUZ_FRAMES_MODULE));
    // Pictures without red underlines, whatever dictionary the machine has.
    spelling::setDictionaryFolderForTests(dir.filePath(u"sem_dicionario"_s));
    servicekey::forgetSessionKeys();
    QFile config(dir.filePath(u"config.ini"_s));
    if (!config.open(QIODevice::WriteOnly))
        qFatal("cannot write config.ini");
    config.write("[config]\r\ngrupo=Kalvora\r\nnick=fulano\r\n[fontes]\r\ntmdb=" + tmdb.server.url(u"/3"_s).toLatin1()
                 + "\r\ntmdb_imagens=" + tmdb.server.url(u"/t/p"_s).toLatin1() + "\r\n");
    config.close();
    setConfigFilePath(config.fileName());
    QDir::setCurrent(dir.path());
}

// The search window with its results, then the per-field choice.
void lookupPictures(Tfrm_principal *main)
{
    main->mnu_buscardadosClick();
    auto *window = main->findChild<LookupWindow *>();
    expect(QTest::qWaitForWindowExposed(window), u"the search window"_s);
    QSignalSpy idle(window, &LookupWindow::idle);
    window->findChild<QLineEdit *>(u"edt_busca"_s)->setText(u"Cidade de Deus 2002"_s);
    window->btn_buscarClick();
    expect(idle.wait(10'000), u"the search's results"_s);
    picture(window, u"buscar-dados"_s);
    testsupport::ModalCloser closer([](QWidget *choice) { picture(choice, u"preencher"_s); });
    window->btn_usarClick();
    expect(QTest::qWaitFor([&closer] { return !closer.seen.isEmpty(); }, 10'000), u"the per-field choice"_s);
    window->close();
}

void capturesPicture(Tfrm_principal *main, const QTemporaryDir &dir)
{
    testvideos::Clip clip;
    clip.width = 640;
    clip.height = 360;
    clip.fps = 10;
    clip.frames = 600;
    clip.keyFrameInterval = 10;
    const QString video = dir.filePath(u"O_Auto_da_Compadecida.mkv"_s);
    QString error;
    if (!testvideos::make(video, clip, &error))
        qFatal("cannot make the clip: %s", qPrintable(error));
    Tfrm_capturas window(main);
    window.show();
    expect(QTest::qWaitForWindowExposed(&window), u"the screenshots window"_s);
    expect(window.start(video), u"the frames module"_s);
    expect(QTest::qWaitFor([&window] { return !window.roundRunning(); }, 30'000), u"the screenshots"_s);
    picture(&window, u"capturas"_s);
}

// "Gerar Códigos" on the example's movie: the codes window.
void codesPicture(Tfrm_principal *main)
{
    const TabDef &movie = *findTab(u"tbs_filmes"_s);
    testsupport::ModalCloser closer([](QWidget *codes) { picture(codes, u"codigos"_s); });
    main->findChild<QPushButton *>(movie.generateButton)->click();
    expect(QTest::qWaitFor([&closer] { return !closer.seen.isEmpty(); }, 10'000), u"the codes window"_s);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: manual_pictures FOLDER\n");
        return 2;
    }
    g_folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_folder);
    QTemporaryDir dir;
    TmdbServer tmdb;
    tmdb.addRecordedReplies();
    prepareSession(dir, tmdb);

    AppWindows windows;
    Tfrm_principal *main = windows.frm_principal;
    main->show();
    expect(QTest::qWaitForWindowExposed(main), u"the main window"_s);
    if (!main->openFormFile(QStringLiteral(ROZEVUZ_EXAMPLES "/filme.json")))
        qFatal("cannot open the example's movie form");
    picture(main, u"principal"_s);
    lookupPictures(main);
    capturesPicture(main, dir);
    codesPicture(main);
    {
        UploadSettingsWindow settings(main);
        settings.show();
        expect(QTest::qWaitForWindowExposed(&settings), u"the upload settings window"_s);
        picture(&settings, u"envio-imagens"_s);
    }
    for (const QString &failure : g_failures)
        std::fprintf(stderr, "manual_pictures: failed: %s\n", qPrintable(failure));
    return g_failures.isEmpty() ? 0 : 1;
}
