// No test writes into the member's own folders: every test that CTest runs
// has a home of its own in the build tree, and Qt's writable places follow it.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString testHomes = QStringLiteral(ROZEVUZ_BUILD_DIR "/test-home/");

// The home the system gives this user, whatever HOME says.
QString usersOwnHome()
{
    const passwd *entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_dir) : QString();
}

} // namespace

class TestPrivateHome : public QObject
{
    Q_OBJECT

private slots:
    void thisTestWritesUnderItsOwnHome_data()
    {
        QTest::addColumn<int>("location");
        QTest::newRow("data") << int(QStandardPaths::AppDataLocation);
        QTest::newRow("generic data") << int(QStandardPaths::GenericDataLocation);
        QTest::newRow("config") << int(QStandardPaths::GenericConfigLocation);
        QTest::newRow("cache") << int(QStandardPaths::GenericCacheLocation);
    }

    void thisTestWritesUnderItsOwnHome()
    {
        QFETCH(int, location);
        QVERIFY2(QDir::homePath().startsWith(testHomes), qPrintable(QDir::homePath()));
        QVERIFY(QDir::homePath() != usersOwnHome());
        const QString place = QStandardPaths::writableLocation(QStandardPaths::StandardLocation(location));
        QVERIFY2(place.startsWith(QDir::homePath() + u'/'), qPrintable(place));
    }

    // What CTest itself would run: each test's environment names a home in
    // the build tree, one per test.
    void everyTestHasAPrivateHome()
    {
        QProcess ctest;
        ctest.setWorkingDirectory(QStringLiteral(ROZEVUZ_BUILD_DIR));
        ctest.start(QStringLiteral(ROZEVUZ_CTEST), {u"--show-only=json-v1"_s});
        QVERIFY(ctest.waitForFinished(60'000));
        QCOMPARE(ctest.exitCode(), 0);
        const QJsonArray tests = QJsonDocument::fromJson(ctest.readAllStandardOutput())[u"tests"].toArray();
        QVERIFY(tests.size() > 1);
        QStringList homes;
        for (const QJsonValue &test : tests) {
            const QString name = test[u"name"].toString();
            QString home;
            for (const QJsonValue &property : test[u"properties"].toArray()) {
                if (property[u"name"].toString() != u"ENVIRONMENT")
                    continue;
                for (const QJsonValue &variable : property[u"value"].toArray()) {
                    if (variable.toString().startsWith(u"HOME="))
                        home = variable.toString().mid(5);
                }
            }
            QVERIFY2(home.startsWith(testHomes), qPrintable(name + u": HOME="_s + home));
            QVERIFY2(!homes.contains(home), qPrintable(name + u" shares its home"_s));
            homes.append(home);
        }
    }
};

QTEST_GUILESS_MAIN(TestPrivateHome)
#include "test_private_home.moc"
