// Shows the codes window with the link check's list, for a look at it
// (screenshots): a movie-like post whose addresses point at a local server,
// no outside address. The check starts as the window shows.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "codes/codigos.h"
#include "core/linkcheck/link_prober_loader.h"
#include "core/modules/module_loader.h"
#include "core/text/text_codec.h"
#include "link_test_server.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Points the module loader at the network module file named by a macro set at build time, so
    // the link check can load it.
    setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));
    LinkTestServer server;
    // With no listening server there is nothing to probe, so the program exits with 1.
    if (!server.listen())
        return 1;
    // These paths give the list several kinds of answer: images, a page under an image name, a
    // redirect to an image, and a path added as silent. /poster.jpg is named in the post but never
    // added.
    server.addImage(u"/grupo.png"_s);
    server.addImage(u"/s1.jpg"_s);
    server.addPage(u"/s2.jpg"_s);
    server.addRedirect(u"/s3.jpg"_s, server.url(u"/novo/s3.jpg"_s));
    server.addImage(u"/novo/s3.jpg"_s);
    server.addImage(u"/parte1.rar"_s);
    server.add(u"/parte2.rar"_s, {.silent = true});

    QTemporaryDir dir;
    // The window reads tempcod.txt from the current folder, so the post is written into this
    // temporary folder.
    QDir::setCurrent(dir.path());
    const QString post =
        u"[table][tr][td2col][img]"_s + server.url(u"/grupo.png"_s) + u"[/img][/td2col][/tr][tr][td2col]\n"_s
        + u"[b][size=5]O Auto da Compadecida[/size][/b]\n"_s
        + u"[/td2col][/tr][tr][tdkv]Poster[/tdkv][tdkv]Sinopse[/tdkv][/tr][tr][tdposter][poster]"_s
        + server.url(u"/poster.jpg"_s) + u"[/poster][/tdposter][tdvtop]João Grilo e Chicó.\n"_s
        + u"[/tdvtop][/tr][tr][tdkv]ScreenShots[/tdkv][/tr][tr][tdvtop][center][shot]"_s + server.url(u"/s1.jpg"_s)
        + u"[/shot] [shot]"_s + server.url(u"/s2.jpg"_s) + u"[/shot]\n[shot]"_s + server.url(u"/s3.jpg"_s)
        + u"[/shot] [shot]http://[/shot]\n[/center][/tdvtop][/tr]\n"_s
        + u"[tr][td2kv]Download[/td2kv][/tr][tr][td2col]\n"_s + server.url(u"/parte1.rar"_s) + u"\n"_s
        + server.url(u"/parte2.rar"_s) + u"\n"_s
        + u"http://127.0.0.1:%1/parte3.rar\n[/td2col][/tr]\n[/table]\n"_s.arg(LinkTestServer::closedPort());
    // Encoded with the text codec, the same way tempcod.txt is written in the window tests.
    testsupport::writeBytes(dir.filePath(u"tempcod.txt"_s), textcodec::encode(post));

    Tfrm_codigos window;
    window.show();
    // The 300 ms delay lets the window appear before the check button is clicked, found by its
    // object name.
    QTimer::singleShot(300, &window, [&window] { window.findChild<QPushButton *>(u"btn_verificarlinks"_s)->click(); });
    return app.exec();
}
