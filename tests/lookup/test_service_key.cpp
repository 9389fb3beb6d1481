// Where the member's key comes from: the environment first, then the key
// kept for the session, then the keyring; without a keyring the key is kept
// in memory only.
#include <QSignalSpy>
#include <QTest>

#include "core/lookup/service_key.h"
#include "core/modules/module_loader.h"

using namespace Qt::StringLiterals;

namespace {

QString found(const QString &name)
{
    QString key = u"(no answer)"_s;
    servicekey::find(name, [&key](const QString &answer) { key = answer; });
    if (!QTest::qWaitFor([&key] { return key != u"(no answer)"; }, 30'000))
        return u"(no answer)"_s;
    return key;
}

servicekey::KeyringAnswer written(const QString &name, const QString &key)
{
    std::optional<servicekey::KeyringAnswer> answer;
    servicekey::writeKeyring(name, key, [&answer](const servicekey::KeyringAnswer &a) { answer = a; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 30'000))
        return {.ok = false, .key = {}, .problem = u"(no answer)"_s};
    return *answer;
}

} // namespace

class TestServiceKey : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        qunsetenv("ROZEVUZ_TMDB_TOKEN");
        setModuleMissingForTests(RunTimeModule::Keyring);
        servicekey::forgetSessionKeys();
    }

    void cleanup()
    {
        qunsetenv("ROZEVUZ_TMDB_TOKEN");
        resetModuleForTests(RunTimeModule::Keyring);
    }

    void theEnvironmentComesFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("variable");
        QTest::newRow("movie database") << u"tmdb"_s << u"ROZEVUZ_TMDB_TOKEN"_s;
        QTest::newRow("image host") << u"imgbb"_s << u"ROZEVUZ_IMGBB_KEY"_s;
    }

    void theEnvironmentComesFirst()
    {
        QFETCH(QString, name);
        QFETCH(QString, variable);
        const QByteArray variableName = variable.toLatin1();
        servicekey::keepForSession(name, u"da-sessao"_s);
        qputenv(variableName.constData(), " do-ambiente \n");
        QCOMPARE(servicekey::environmentVariable(name), variable);
        QCOMPARE(found(name), u"do-ambiente"_s);
        qunsetenv(variableName.constData());
        QCOMPARE(found(name), u"da-sessao"_s);
    }

    void noKeyringMeansNoKeyAndSaysWhy()
    {
        QCOMPARE(found(u"tmdb"_s), QString());
        const servicekey::KeyringAnswer answer = written(u"tmdb"_s, u"segredo"_s);
        QVERIFY(!answer.ok);
        QVERIFY(answer.problem.startsWith(u"o módulo do chaveiro não pôde ser carregado"_s));
        QVERIFY(!answer.problem.contains(u"segredo"_s));
    }

    // The real module with no desktop session bus to talk to: it answers
    // (no hang) and refuses, so the window keeps the key in memory.
    void theRealKeyringWithoutASessionBusRefuses()
    {
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/rozevuz-test-bus");
        setModuleFileForTests(RunTimeModule::Keyring, QStringLiteral(ROZEVUZ_KEYRING_MODULE));
        const servicekey::KeyringAnswer answer = written(u"tmdb"_s, u"segredo"_s);
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        QVERIFY(!answer.ok);
        QVERIFY(answer.problem.startsWith(u"o chaveiro do sistema não respondeu"_s));
        QVERIFY(!answer.problem.contains(u"segredo"_s));
    }
};

QTEST_GUILESS_MAIN(TestServiceKey)
#include "test_service_key.moc"
