// Shows the upload windows for a look at them (screenshots), against the
// tests' local image hosts: no outside address.
//   show_upload upload|settings
#include <QApplication>
#include <QTimer>

#include "app/app_windows.h"
#include "app/gerador.h"
#include "core/tabs/tabs.h"
#include "image_hosts_fixture.h"
#include "services/upload_settings_window.h"
#include <QTabWidget>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // "upload" is the default; any argument other than "settings" also runs the upload.
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"upload"_s;
    ImageHostsFixture hosts;
    hosts.giveKey();
    // The counter is kept per host path, so the second upload to each host is refused.
    hosts.answerRefusalOn(2);
    // ImgBB hands out an address that answers with an HTML page while Catbox gives real pictures,
    // so the window shows a failure and a success side by side.
    hosts.plays = {{ImageHostsFixture::imgbbPath(), ImageHostsFixture::Play::GivesPage},
                   {ImageHostsFixture::catboxPath(), ImageHostsFixture::Play::GivesImage}};
    const QStringList files{hosts.picture(u"Filme.2024.00-12-31.png"_s), hosts.picture(u"Filme.2024.00-48-05.png"_s),
                            hosts.picture(u"Filme.2024.01-20-44.png"_s)};

    AppWindows windows;
    Tfrm_principal *main = windows.frm_principal;
    main->show();
    // The tab is switched at 100 ms, before the action at 300 ms. Both timers have `main` as
    // context, so they are dropped if the window goes away first.
    QTimer::singleShot(100, main, [main] {
        main->findChild<QTabWidget *>(u"pgc_principal"_s)->setCurrentIndex(findTab(u"tbs_filmes"_s)->index);
    });
    if (what == u"settings")
        QTimer::singleShot(300, main, [main] { main->mnu_envioimagensClick(); });
    else
        QTimer::singleShot(300, main, [main, files] { main->uploadAndFill(files); });
    return app.exec();
}
