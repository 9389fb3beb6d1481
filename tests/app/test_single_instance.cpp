// One running program per user: the second start is told so, the first comes
// forward, and a crashed instance's lock does not stand in the way.
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <sys/wait.h>
#include <unistd.h>

#include "recording_effects.h"
#include "app/single_instance.h"

using namespace Qt::StringLiterals;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_key = u"rozevuz-test-"_s + QUuid::createUuid().toString(QUuid::Id128); }
    void secondStartIsRefused();
    void messageComesBeforeTheRaise();
    void crashedInstanceDoesNotBlock();
    void removedRequestFileRaisesNothing();

private:
    QString m_key;
};

void TestSingleInstance::secondStartIsRefused()
{
    SingleInstance first(m_key);
    QVERIFY(first.acquire());
    SingleInstance second(m_key);
    QVERIFY(!second.acquire());
    SingleInstance otherProgram(m_key + u"-other"_s);
    QVERIFY(otherProgram.acquire());
}

void TestSingleInstance::messageComesBeforeTheRaise()
{
    SingleInstance first(m_key);
    QVERIFY(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    RecordingMessageBoxes messages;
    int raisedWhileMessageShown = -1;
    messages.onShow = [&] {
        QTest::qWait(50); // the first instance gets every chance to be raised early
        raisedWhileMessageShown = int(raised.count());
    };
    effects::setMessageBoxes(&messages);
    SingleInstance second(m_key);
    QVERIFY(!second.acquire());
    refuseSecondStart(second);
    effects::setMessageBoxes(nullptr);

    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, MessageIcon::Error);
    QCOMPARE(messages.shown.first().caption, u"Aviso"_s);
    QCOMPARE(messages.shown.first().text, u"Este programa já está em execução!"_s);
    QCOMPARE(raisedWhileMessageShown, 0);
    QTRY_COMPARE(raised.count(), 1);
}

void TestSingleInstance::crashedInstanceDoesNotBlock()
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The crashed instance: takes the guard and dies without letting go.
        auto *guard = new SingleInstance(m_key);
        ::_exit(guard->acquire() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    SingleInstance next(m_key);
    QVERIFY(next.acquire());
    QSignalSpy raised(&next, &SingleInstance::raiseRequested);
    SingleInstance another(m_key);
    QVERIFY(!another.acquire());
    QVERIFY(another.askRunningInstanceToRaise());
    QTRY_COMPARE(raised.count(), 1);
}

// A cleaner that empties the temporary folder asks nothing of the window,
// and later starts are still heard.
void TestSingleInstance::removedRequestFileRaisesNothing()
{
    SingleInstance first(m_key);
    QVERIFY(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    QDir runtime(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") ? QDir::tempPath()
                                                                 : qEnvironmentVariable("XDG_RUNTIME_DIR"));
    const QStringList requests = runtime.entryList({m_key + u"-*.raise"_s});
    QCOMPARE(requests.size(), 1);
    QVERIFY(runtime.remove(requests.first()));
    QTest::qWait(100);
    QCOMPARE(raised.count(), 0);

    SingleInstance second(m_key);
    QVERIFY(!second.acquire());
    QVERIFY(second.askRunningInstanceToRaise());
    QTRY_COMPARE(raised.count(), 1);
}

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
