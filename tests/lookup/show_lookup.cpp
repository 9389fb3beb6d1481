// Shows the lookup's windows for a look at them (screenshots), against the
// tests' local movie database: no outside address.
//   show_lookup tab [SHEET]|results|choice|tagged|key
// ("tagged": the choice for a movie whose title holds forum tags)
#include <QApplication>
#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "app/app_windows.h"
#include "app/gerador.h"
#include "core/lookup/service_key.h"
#include "core/modules/module_loader.h"
#include "core/files/settings.h"
#include "core/tabs/tabs.h"
#include "services/key_window.h"
#include "services/lookup_window.h"
#include "tmdb_fixture.h"

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"tab"_s;
    // A token in the environment gives the lookup a key to use, while the keyring module is marked
    // missing and session keys are forgotten before any window opens.
    qputenv("ROZEVUZ_TMDB_TOKEN", "0123456789abcdef0123456789abcdef");
    setModuleMissingForTests(RunTimeModule::Keyring);
    servicekey::forgetSessionKeys();
    TmdbServer tmdb;
    tmdb.addRecordedReplies();
    if (what == u"tagged") {
        QByteArray movie = recordedReply(u"movie_598.json"_s);
        // "tagged" swaps the recorded title of movie 598 for one holding forum tags and registers
        // the changed reply at that movie's path.
        movie.replace("\"title\": \"Cidade de Deus\"", "\"title\": \"Cidade de Deus[/td2col][url=http://x]clique[/url]\"");
        tmdb.server.add(u"/3/movie/598"_s, {.status = 200, .contentType = "application/json", .body = movie});
    }
    QTemporaryDir dir;
    QFile config(dir.filePath(u"config.ini"_s));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    // The config points the tmdb and tmdb_imagens sources at the local server, so no request
    // leaves 127.0.0.1.
    config.write("[config]\r\nnick=fulano\r\n[fontes]\r\ntmdb=" + tmdb.server.url(u"/3"_s).toLatin1()
                 + "\r\ntmdb_imagens=" + tmdb.server.url(u"/t/p"_s).toLatin1() + "\r\n");
    config.close();
    setConfigFilePath(config.fileName());

    AppWindows windows;
    Tfrm_principal *main = windows.frm_principal;
    main->show();
    // A sheet name is read only for "tab"; every other mode opens tbs_filmes.
    const QString sheet = what == u"tab" && argc > 2 ? QString::fromLocal8Bit(argv[2]) : u"tbs_filmes"_s;
    // After 100 ms, once the main window is up, the sheet's tab is selected and a typed title is
    // filled in.
    QTimer::singleShot(100, main, [main, sheet] {
        main->findChild<QTabWidget *>(u"pgc_principal"_s)->setCurrentIndex(findTab(sheet)->index);
        main->form().setText(u"edt_nomefilme"_s, u"Título que eu digitei"_s);
    });
    if (what == u"key") {
        QTimer::singleShot(300, main, [main] { main->findChild<QAction *>(u"mnu_chavetmdb"_s)->trigger(); });
    } else if (what != u"tab") {
        // At 300 ms, after the tab step, the lookup opens and searches; for "choice" and "tagged",
        // its first idle presses "use" once, the single-shot connection dropping itself after that
        // call.
        QTimer::singleShot(300, main, [main, what] {
            main->mnu_buscardadosClick();
            auto *window = main->findChild<LookupWindow *>();
            window->findChild<QLineEdit *>(u"edt_busca"_s)->setText(u"Cidade de Deus 2002"_s);
            window->btn_buscarClick();
            if (what == u"choice" || what == u"tagged")
                QObject::connect(window, &LookupWindow::idle, window, [window] { window->btn_usarClick(); },
                                 Qt::SingleShotConnection);
        });
    }
    return app.exec();
}
