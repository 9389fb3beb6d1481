#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/linkcheck/link_prober_loader.h"
#include "core/lookup/service_key.h"
#include "core/modules/module_loader.h"
#include "core/files/settings.h"
#include "link_test_server.h"

// The two image hosts, played by one server on 127.0.0.1: ImgBB's API at
// /ibb, Catbox's at /cbx, and the pictures they hand out under /img. Each
// host is told how to answer the next uploads; a private config.ini points
// the program at them, and the key comes from the environment or not at all.
struct ImageHostsFixture
{
    // How a host answers an upload.
    enum class Play {
        GivesImage,      // an address that answers as a picture
        Refuses,         // an error status with the host's own words
        RefusesEchoingKey, // the same, quoting the key it was sent
        BadReply,        // 200, but nothing the host's API says it sends
        GivesMissing,    // an address that answers 404
        GivesPage,       // an address that answers an HTML page
        Silent,          // takes the upload and never answers
    };

    static constexpr char imgbbKey[] = "chave-secreta-0123456789";

    QTemporaryDir dir;
    LinkTestServer server;
    QHash<QString, Play> plays;      // by the host's upload path
    QHash<QString, int> uploadsSeen; // by the host's upload path

    static QString imgbbPath() { return QStringLiteral("/ibb/1/upload"); }
    static QString catboxPath() { return QStringLiteral("/cbx/user/api.php"); }

    ImageHostsFixture()
    {
        setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));
        setModuleMissingForTests(RunTimeModule::Keyring);
        servicekey::forgetSessionKeys();
        qunsetenv("ROZEVUZ_IMGBB_KEY");
        if (!server.listen() || !dir.isValid())
            qFatal("no server or no folder for the test");
        setConfigFilePath(dir.filePath(QStringLiteral("config.ini")));
        writeConfig(QByteArray());
        server.addPage(QStringLiteral("/img/pagina.png"));
        server.answerer = [this](const LinkTestServer::Request &request) { return answer(request); };
    }

    ~ImageHostsFixture()
    {
        qunsetenv("ROZEVUZ_IMGBB_KEY");
        setConfigFilePath(QString());
        resetModuleForTests(RunTimeModule::Network);
        resetModuleForTests(RunTimeModule::Keyring);
        servicekey::forgetSessionKeys();
    }

    // config.ini with the hosts' bases and `extra` lines ("[imagens]\r\nordem=...").
    void writeConfig(const QByteArray &extra)
    {
        QFile file(dir.filePath(QStringLiteral("config.ini")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write config.ini");
        file.write("[config]\r\nnick=fulano\r\n[fontes]\r\nimgbb=" + server.url(QStringLiteral("/ibb")).toLatin1() + "\r\ncatbox="
                   + server.url(QStringLiteral("/cbx")).toLatin1() + "\r\n" + extra);
    }

    // The n-th upload to any host is refused, whatever its play.
    void answerRefusalOn(int n) { m_refusedUpload = n; }

    void giveKey() { qputenv("ROZEVUZ_IMGBB_KEY", imgbbKey); }

    // A picture file of the test's folder.
    QString picture(const QString &name, const QByteArray &bytes = "\x89PNG\r\n\x1a\n imagem de teste")
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write a picture");
        file.write(bytes);
        return file.fileName();
    }

    QList<LinkTestServer::Request> uploadsTo(const QString &path) const
    {
        QList<LinkTestServer::Request> found;
        for (const LinkTestServer::Request &request : server.requests) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }

    // The address a host hands out for its n-th upload.
    QString addressFor(const QString &hostPath, int n, Play play) const
    {
        const QString host = hostPath.startsWith(QStringLiteral("/ibb")) ? QStringLiteral("ibb") : QStringLiteral("cbx");
        if (play == Play::GivesMissing)
            return server.url(QStringLiteral("/img/sumiu-") + host + QString::number(n) + QStringLiteral(".png"));
        if (play == Play::GivesPage)
            return server.url(QStringLiteral("/img/pagina.png"));
        return server.url(QStringLiteral("/img/") + host + QString::number(n) + QStringLiteral(".png"));
    }

private:
    int m_refusedUpload = 0;

    std::optional<LinkTestServer::Route> answer(const LinkTestServer::Request &request)
    {
        if (request.path.startsWith(QStringLiteral("/img/")) && !request.path.contains(QStringLiteral("sumiu"))
            && !request.path.contains(QStringLiteral("pagina")))
            return LinkTestServer::Route{};
        if (request.method != "POST" || !plays.contains(request.path))
            return std::nullopt;
        const int n = ++uploadsSeen[request.path];
        const Play play = n == m_refusedUpload ? Play::Refuses : plays.value(request.path);
        const bool imgbb = request.path == imgbbPath();
        const QByteArray address = addressFor(request.path, n, play).toLatin1();
        switch (play) {
        case Play::Refuses:
            return imgbb ? LinkTestServer::Route{.status = 400, .contentType = "application/json",
                                                 .body = R"({"status_code":400,"error":{"message":"Invalid API v1 key.","code":100},"status_txt":"Bad Request"})"}
                         : LinkTestServer::Route{.status = 412, .contentType = "text/plain", .body = "No files given."};
        case Play::RefusesEchoingKey:
            return LinkTestServer::Route{.status = 400, .contentType = "text/plain",
                                         .body = QByteArray("bad key ") + imgbbKey};
        case Play::BadReply:
            return LinkTestServer::Route{.status = 200, .contentType = "text/html", .body = "<html>manutenção</html>"};
        case Play::Silent:
            return LinkTestServer::Route{.silent = true};
        case Play::GivesImage:
        case Play::GivesMissing:
        case Play::GivesPage:
            break;
        }
        if (imgbb)
            return LinkTestServer::Route{.status = 200, .contentType = "application/json",
                                         .body = R"({"data":{"id":"x","url":")" + address + R"("},"success":true,"status":200})"};
        return LinkTestServer::Route{.status = 200, .contentType = "text/plain", .body = address};
    }
};
