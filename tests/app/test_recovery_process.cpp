// Forms that come back, with real processes: a session killed with SIGKILL
// after the member typed has its form offered back at the next start, and a
// clean exit leaves nothing to offer. "rozevuz open FORM.json" starts the
// program with the form, and a second one hands its form to the running one.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "test_support.h"

using namespace Qt::StringLiterals;

namespace {

const QString appData = u"data/Rozevuz id Arurora - Kalvora"_s;

} // namespace

class TestRecoveryProcess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void typedFormComesBackOnlyAfterAnUncleanEnd_data();
    void typedFormComesBackOnlyAfterAnUncleanEnd();
    void openStartsWithTheFormAndHandsItToTheRunningOne();

private:
    QProcess *start(const QString &program, const QStringList &args);
    QString finish(QProcess *process);
    QString recoveryFile(const QString &sheet) const;

    std::unique_ptr<QTemporaryDir> m_home;
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void TestRecoveryProcess::init()
{
    m_processes.clear();
    m_home = std::make_unique<QTemporaryDir>();
    QDir home(m_home->path());
    QVERIFY(home.mkpath(u"run"_s) && home.mkpath(u"work"_s) && home.mkpath(u"bin"_s));
    QFile::setPermissions(home.filePath(u"run"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(u"HOME"_s, home.path());
    m_environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    m_environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    m_environment.insert(u"XDG_RUNTIME_DIR"_s, home.filePath(u"run"_s));
    m_environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // The program finds its settings beside itself, as an unpacked copy does.
    QVERIFY(testsupport::copyProgram(home.filePath(u"bin"_s)));
    QVERIFY(testsupport::writeBytes(home.filePath(u"bin/config.ini"_s), "[config]\r\nnick=fulano\r\n"));
}

QProcess *TestRecoveryProcess::start(const QString &program, const QStringList &args)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    process->setWorkingDirectory(m_home->filePath(u"work"_s));
    process->start(program, args);
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

// Waits for a session that ends by itself; its output, trimmed.
QString TestRecoveryProcess::finish(QProcess *process)
{
    if (!process->waitForFinished(60000))
        process->kill();
    return QString::fromUtf8(process->readAllStandardOutput()).trimmed();
}

QString TestRecoveryProcess::recoveryFile(const QString &sheet) const
{
    return m_home->filePath(appData + u"/recuperacao/"_s + sheet + u".json"_s);
}

void TestRecoveryProcess::typedFormComesBackOnlyAfterAnUncleanEnd_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("offered");
    QTest::newRow("killed") << u"type"_s << u"1 Filme digitado antes da queda"_s;
    QTest::newRow("clean exit") << u"type-and-quit"_s << u"0"_s;
}

void TestRecoveryProcess::typedFormComesBackOnlyAfterAnUncleanEnd()
{
    QFETCH(QString, mode);
    QFETCH(QString, offered);
    const QString session = QStringLiteral(RECOVERY_SESSION);
    QProcess *first = start(session, {mode, u"Filme digitado antes da queda"_s});
    QVERIFY(first->waitForStarted());
    if (mode == u"type") {
        // Killed once the typing is kept, as a crash or power loss would end it.
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::readBytes(recoveryFile(u"tbs_filmes"_s)).contains("antes da queda"),
                                 30000);
        first->kill();
        QVERIFY(first->waitForFinished());
        QCOMPARE(first->exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(finish(first), u"typed"_s);
        QCOMPARE(first->exitCode(), 0);
        QVERIFY(!QFile::exists(recoveryFile(u"tbs_filmes"_s)));
    }
    QProcess *next = start(session, {u"restart"_s});
    QCOMPARE(finish(next), offered);
    QCOMPARE(next->exitCode(), 0);
    // Once answered, not offered again.
    QCOMPARE(finish(start(session, {u"restart"_s})), u"0"_s);
}

void TestRecoveryProcess::openStartsWithTheFormAndHandsItToTheRunningOne()
{
    const QString program = m_home->filePath(u"bin/rozevuz"_s);
    const QString work = m_home->filePath(u"work"_s);
    QVERIFY(testsupport::writeBytes(work + u"/primeira.json"_s,
                                    R"({"tab": "TabSheet1", "fields": {"edt_nomenot": "Primeira manchete"}})"));
    QVERIFY(testsupport::writeBytes(work + u"/filme.json"_s,
                                    R"({"tab": "tbs_filmes", "fields": {"edt_nomefilme": "Filme entregue"}})"));
    QProcess *running = start(program, {u"open"_s, u"primeira.json"_s});
    // Loaded as if typed: the form is kept for recovery.
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::readBytes(recoveryFile(u"TabSheet1"_s)).contains("Primeira manchete"),
                             30000);

    // A relative name is the second start's own folder's file.
    QProcess *second = start(program, {u"open"_s, u"filme.json"_s});
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::readBytes(recoveryFile(u"tbs_filmes"_s)).contains("Filme entregue"),
                             30000);
    QCOMPARE(running->state(), QProcess::Running);

    // Killed, the running one's forms come back at the next start.
    running->kill();
    QVERIFY(running->waitForFinished());
    QProcess *next = start(QStringLiteral(RECOVERY_SESSION), {u"restart"_s});
    QCOMPARE(finish(next), u"1 Filme entregue"_s);
}

QTEST_MAIN(TestRecoveryProcess)
#include "test_recovery_process.moc"
