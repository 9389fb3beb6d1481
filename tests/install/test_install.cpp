// The installed program: a staged `cmake --install` into a temporary prefix
// holds the executable, every module of the module table where the program
// finds it (its windows among them), the menu entry, the icons and the metadata, and
// the desktop's own validators accept the entry and the metadata. From that tree the link check answers a
// local server and the preview's image module fetches a picture, and the
// Debian package depends on what the modules link.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "codes/image_fetcher.h"
#include "core/linkcheck/link_prober_loader.h"
#include "core/modules/module_loader.h"
#include "link_test_server.h"
#include "web/web_view_loader.h"

using namespace Qt::StringLiterals;

namespace {

const QString appId = QStringLiteral(ROZEVUZ_APP_ID);

struct Run
{
    int exitCode = -1;
    QString output;
};

// The wait keeps this thread's event loop turning, so a test server here answers.
Run run(const QString &program, const QStringList &arguments, const QString &workingDir = QString())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingDir);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(program, arguments);
    if (!finished.wait(300'000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, program + u" did not finish: "_s + process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// Every function of every module the table lists: the installed program
// finds each of them where it looks.
struct Entry
{
    RunTimeModule module;
    QString name;
    QByteArray symbol;
};

QList<Entry> entries()
{
    QList<Entry> all;
    for (const ModuleRow &row : moduleTable) {
        for (std::string_view symbol : row.entries) {
            if (!symbol.empty())
                all.append({row.id, moduleName(row.id), QByteArray(symbol.data(), qsizetype(symbol.size()))});
        }
    }
    return all;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void iconsHaveTheirSizes_data();
    void iconsHaveTheirSizes();
    void menuEntryStartsTheProgram();
    void validatorsAccept_data();
    void validatorsAccept();
    void installedProgramRuns();
    void installedWindowOpens();
    void modulesAreFound_data();
    void modulesAreFound();
    void installedLinkCheckAnswers();
    void installedPreviewModuleFetches();
    void packageDependsOnWhatModulesLink();

private:
    QString installed(const QString &relative) const { return QDir(m_prefix.path()).filePath(relative); }
    QString installedModule(const QString &name) const
    {
        return installed(QStringLiteral(ROZEVUZ_INSTALL_LIBDIR "/rozevuz/lib") + name + u".so"_s);
    }

    QTemporaryDir m_prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const Run install = run(QStringLiteral(ROZEVUZ_CMAKE),
                            {u"--install"_s, QStringLiteral(ROZEVUZ_BUILD_DIR), u"--prefix"_s, m_prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
}

void TestInstall::installedFiles_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("executable") << u"bin/rozevuz"_s;
    QTest::newRow("menu entry") << u"share/applications/"_s + appId + u".desktop"_s;
    QTest::newRow("metadata") << u"share/metainfo/"_s + appId + u".metainfo.xml"_s;
    QTest::newRow("scalable icon") << u"share/icons/hicolor/scalable/apps/"_s + appId + u".svg"_s;
    // Where the program looks for its manual, relative to bin/.
    QTest::newRow("manual") << u"share/rozevuz/manual/index.html"_s;
    QTest::newRow("manual's picture") << u"share/rozevuz/manual/imagens/principal.png"_s;
}

void TestInstall::installedFiles()
{
    QFETCH(QString, relative);
    QVERIFY2(QFileInfo(installed(relative)).isFile(), qPrintable(relative));
}

void TestInstall::iconsHaveTheirSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void TestInstall::iconsHaveTheirSizes()
{
    QFETCH(int, size);
    const QString folder = QString::number(size) + u'x' + QString::number(size);
    const QImage icon(installed(u"share/icons/hicolor/"_s + folder + u"/apps/"_s + appId + u".png"_s));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
}

void TestInstall::menuEntryStartsTheProgram()
{
    const QStringList lines = readText(installed(u"share/applications/"_s + appId + u".desktop"_s)).split(u'\n');
    QVERIFY(lines.contains(u"Exec=rozevuz"_s));
    QVERIFY(lines.contains(u"Icon="_s + appId));
    QVERIFY(lines.contains(u"Name=Rozevuz id Arurora - Kalvora"_s));
}

void TestInstall::validatorsAccept_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("desktop-file-validate")
        << u"desktop-file-validate"_s << QStringList{installed(u"share/applications/"_s + appId + u".desktop"_s)};
    QTest::newRow("appstreamcli validate")
        << u"appstreamcli"_s
        << QStringList{u"validate"_s, u"--no-net"_s, installed(u"share/metainfo/"_s + appId + u".metainfo.xml"_s)};
}

void TestInstall::validatorsAccept()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    const QString program = QStandardPaths::findExecutable(tool);
    QVERIFY2(!program.isEmpty(), qPrintable(tool + u" is missing: scripts/setup installs it"_s));
    const Run check = run(program, arguments);
    QVERIFY2(check.exitCode == 0, qPrintable(check.output));
}

void TestInstall::installedProgramRuns()
{
    const Run version = run(installed(u"bin/rozevuz"_s), {u"--version"_s});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.output.trimmed(), QStringLiteral("rozevuz " ROZEVUZ_VERSION));
}

// The windows are a module of their own: the installed program finds it and
// opens its main window (its settings beside it, as an unpacked copy's are).
void TestInstall::installedWindowOpens()
{
    QFile config(installed(u"bin/config.ini"_s));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[config]\r\ngrupo=\r\nimggrupo=\r\nnick=fulano\r\n");
    config.close();
    const Run start = run(installed(u"bin/rozevuz"_s), {u"--quit-after-start"_s});
    QVERIFY(config.remove());
    QVERIFY2(start.exitCode == 0, qPrintable(start.output));
}

void TestInstall::modulesAreFound_data()
{
    QTest::addColumn<RunTimeModule>("module");
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<QString>("executableDir");
    QTest::addColumn<QString>("expected");
    const QString buildDir = QFileInfo(QStringLiteral(ROZEVUZ_BINARY)).absolutePath();
    for (const Entry &entry : entries()) {
        QTest::addRow("%s %s installed", qPrintable(entry.name), entry.symbol.constData())
            << entry.module << entry.symbol << installed(u"bin"_s) << installedModule(entry.name);
        QTest::addRow("%s %s in the build tree", qPrintable(entry.name), entry.symbol.constData())
            << entry.module << entry.symbol << buildDir << QDir(buildDir).filePath(u"lib"_s + entry.name + u".so"_s);
    }
}

// Beside the executable in the build tree, in lib/.../rozevuz when installed.
void TestInstall::modulesAreFound()
{
    QFETCH(RunTimeModule, module);
    QFETCH(QByteArray, symbol);
    QFETCH(QString, executableDir);
    QFETCH(QString, expected);
    QVERIFY2(QFileInfo(expected).isFile(), qPrintable(expected));
    QString error;
    const QString loaded = loadModuleFrom(module, executableDir, symbol.constData(), &error);
    QVERIFY2(!loaded.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(loaded).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
}

// `rozevuz check --links`, run from the installed tree, reaches a server on
// 127.0.0.1: it needs the installed link-check module.
void TestInstall::installedLinkCheckAnswers()
{
    LinkTestServer server;
    QVERIFY(server.listen());
    server.addImage(u"/fine.png"_s);
    QTemporaryDir work;
    const QString post = work.filePath(u"post.txt"_s);
    QFile file(post);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[img]" + server.url(u"/fine.png"_s).toLatin1() + "[/img]\r\n[img]"
               + server.url(u"/gone.png"_s).toLatin1() + "[/img]\r\n");
    file.close();

    const Run check = run(installed(u"bin/rozevuz"_s), {u"check"_s, u"--links"_s, post}, work.path());
    QCOMPARE(check.output, post + u":2: Não encontrado (HTTP 404): "_s + server.url(u"/gone.png"_s) + u'\n');
    QCOMPARE(check.exitCode, 1);
}

// The preview's image module, opened from the installed tree, fetches a picture.
void TestInstall::installedPreviewModuleFetches()
{
    LinkTestServer server;
    QVERIFY(server.listen());
    server.addImage(u"/poster.png"_s);
    QString error;
    const QString loaded = loadModuleFrom(RunTimeModule::ImageFetch, installed(u"bin"_s), createImageFetcherSymbol, &error);
    QVERIFY2(!loaded.isEmpty(), qPrintable(error));
    setModuleFileForTests(RunTimeModule::ImageFetch, loaded);
    const auto create = reinterpret_cast<CreateImageFetcherFunction>(
        resolveModuleSymbol(RunTimeModule::ImageFetch, createImageFetcherSymbol, &error));
    resetModuleForTests(RunTimeModule::ImageFetch);
    QVERIFY2(create, qPrintable(error));

    std::unique_ptr<ImageFetcher> fetcher(create(10'000));
    QByteArray bytes;
    bool done = false;
    fetcher->fetch(server.url(u"/poster.png"_s), [&](const QByteArray &fetched, const QString &reason) {
        bytes = fetched;
        error = reason;
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 30'000);
    QCOMPARE(error, QString());
    QCOMPARE(bytes, LinkTestServer::Route().body);
}

// CPack runs dpkg-shlibdeps over every binary it packs: with the modules
// installed, the package depends on Qt Network and Qt WebEngine too.
void TestInstall::packageDependsOnWhatModulesLink()
{
    QTemporaryDir out;
    const Run pack = run(QStringLiteral(ROZEVUZ_CPACK),
                         {u"--config"_s, QStringLiteral(ROZEVUZ_BUILD_DIR "/CPackConfig.cmake"), u"-B"_s, out.path()},
                         QStringLiteral(ROZEVUZ_BUILD_DIR));
    QVERIFY2(pack.exitCode == 0, qPrintable(pack.output));
    const QStringList debs = QDir(out.path()).entryList({u"*.deb"_s}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString deb = QDir(out.path()).filePath(debs.first());

    const Run depends = run(u"dpkg-deb"_s, {u"--field"_s, deb, u"Depends"_s});
    QCOMPARE(depends.exitCode, 0);
    for (const QString &package : {u"libqt6widgets6"_s, u"libqt6network6"_s, u"libqt6webenginewidgets6"_s})
        QVERIFY2(depends.output.contains(package), qPrintable(package + u" missing from: "_s + depends.output));

    const Run contents = run(u"dpkg-deb"_s, {u"--contents"_s, deb});
    for (const ModuleRow &row : moduleTable)
        QVERIFY2(contents.output.contains(u"/rozevuz/lib"_s + moduleName(row.id) + u".so"_s), qPrintable(contents.output));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
