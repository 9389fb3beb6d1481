// Shows the browser window on a local page, for a look at it (screenshots):
// the same local server the tests use, no outside address.
#include <QApplication>

#include "link_test_server.h"
#include "web/navegador.h"
#include "web/web_addresses.h"

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    LinkTestServer server;
    server.setFallback({.contentType = "text/html; charset=utf-8", .body = "<html><body><p>Página de teste</p></body></html>"});
    if (!server.listen())
        return 1;
    server.addPage(QStringLiteral("/www.kalvora.com.br/forum/gerador/navegador.htm"),
                   "<html><head><title>Navegador</title></head><body style='font-family:sans-serif'>"
                   "<h1>Gerador Kalvora</h1><p>Bem vindo ao navegador do gerador de t&oacute;picos.</p>"
                   "<p><a href='/arquivos/legenda.srt'>Baixar uma legenda</a></p></body></html>");
    server.addAttachment(QStringLiteral("/arquivos/legenda.srt"), "legenda.srt", "1\r\n");
    web::redirectAddressesForTests(server.root());
    Tfrm_navegador window;
    window.showBrowser();
    return app.exec();
}
