// The installed program: a staged `cmake --install` into a temporary prefix
// holds the executable, the browser module where the program finds it, the
// menu entry, the icons and the metadata, and the desktop's own validators
// accept the entry and the metadata.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "web/web_view_loader.h"

using namespace Qt::StringLiterals;

namespace {

const QString appId = QStringLiteral(ROZEVUZ_APP_ID);

struct Run
{
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, program + u" did not finish: "_s + process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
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
    void browserModuleIsFound_data();
    void browserModuleIsFound();

private:
    QString installed(const QString &relative) const { return QDir(m_prefix.path()).filePath(relative); }
    QString module() const { return installed(QStringLiteral(ROZEVUZ_INSTALL_LIBDIR "/rozevuz/librozevuz_webview.so")); }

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

void TestInstall::browserModuleIsFound_data()
{
    QTest::addColumn<QString>("executableDir");
    QTest::addColumn<QString>("expected");
    QTest::newRow("installed tree") << installed(u"bin"_s) << module();
    QTest::newRow("build tree") << QFileInfo(QStringLiteral(ROZEVUZ_BINARY)).absolutePath()
                                << QStringLiteral(ROZEVUZ_WEBVIEW_MODULE);
}

void TestInstall::browserModuleIsFound()
{
    QFETCH(QString, executableDir);
    QFETCH(QString, expected);
    QVERIFY(QFileInfo(expected).isFile());
    QString error;
    const QString loaded = loadWebViewModuleFrom(executableDir, &error);
    QVERIFY2(!loaded.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(loaded).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
