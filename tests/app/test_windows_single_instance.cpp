// The single-instance guard on Windows: the named mutex and the named pipe
// (single_instance_windows.cpp).
#include <QCoreApplication>
#include <QSignalSpy>
#include <QtTest>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include "app/single_instance.h"
#include "core/files/windows_user.h"

using namespace Qt::StringLiterals;

namespace {

// Opens the mutex for SYNCHRONIZE only to learn whether one of that name exists; a failed open
// counts as absent, and the handle is closed at once so the check does not itself keep the mutex
// alive.
bool mutexExists(const QString &name)
{
    const HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, widePath(name));
    if (!mutex)
        return false;
    ::CloseHandle(mutex);
    return true;
}

} // namespace

class TestWindowsSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void theGuardIsTheNamedMutex();
    void secondStartIsRefusedUntilTheFirstEnds();
    void requestsReachTheRunningInstance_data();
    void requestsReachTheRunningInstance();
    void thePipeLetsInTheUserAlone();

private:
    QString m_key;
};

void TestWindowsSingleInstance::init()
{
    // The process id and a counter give each test its own name, so a mutex or pipe from an earlier
    // test or another run of the suite cannot answer for this one.
    static int round = 0;
    m_key = u"RozevuzTeste-%1-%2"_s.arg(::GetCurrentProcessId()).arg(++round);
}

void TestWindowsSingleInstance::theGuardIsTheNamedMutex()
{
    QVERIFY(!mutexExists(m_key));
    {
        SingleInstance first(m_key);
        QVERIFY(first.acquire());
        QVERIFY(mutexExists(m_key));
    }
    QVERIFY(!mutexExists(m_key)); // the system lets it go with its last holder
}

void TestWindowsSingleInstance::secondStartIsRefusedUntilTheFirstEnds()
{
    auto first = std::make_unique<SingleInstance>(m_key);
    QVERIFY(first->acquire());
    SingleInstance second(m_key);
    // The second start is refused the guard, and the test expects unavailable() to stay false for
    // that refusal.
    QVERIFY(!second.acquire());
    QVERIFY(!second.unavailable());
    // A different key gets its own guard while the first still holds its own.
    SingleInstance otherProgram(m_key + u"-outro"_s);
    QVERIFY(otherProgram.acquire());
    // Destroying the first guard frees the name, so a later start with the same key gets it.
    first.reset();
    SingleInstance third(m_key);
    QVERIFY(third.acquire());
}

void TestWindowsSingleInstance::requestsReachTheRunningInstance_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("raise only") << QString();
    // Paths with accents, spaces and Cyrillic text check that the form path reaches the running
    // instance unchanged.
    QTest::newRow("a form with accents and spaces") << u"C:/Usuários/João/Meus formulários/ação çã.json"_s;
    QTest::newRow("beyond the ANSI code page") << u"C:/Пользователи/форма №1.json"_s;
}

void TestWindowsSingleInstance::requestsReachTheRunningInstance()
{
    QFETCH(QString, form);
    SingleInstance first(m_key);
    QVERIFY(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    QSignalSpy opened(&first, &SingleInstance::openRequested);
    SingleInstance second(m_key);
    QVERIFY(!second.acquire());
    // The refused second start asks the first through its pipe; raiseRequested comes in both rows,
    // openRequested only when a form is given, with that path as its argument.
    QVERIFY(form.isEmpty() ? second.askRunningInstanceToRaise() : second.askRunningInstanceToOpen(form));
    QVERIFY(raised.wait(5000));
    QCOMPARE(raised.size(), 1);
    if (form.isEmpty()) {
        QCOMPARE(opened.size(), 0);
    } else {
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), form);
    }
    // The pipe waits for the next start.
    QVERIFY(second.askRunningInstanceToRaise());
    // The second request arrives on the same pipe name, so the test polls until the spy holds two.
    QTRY_COMPARE_WITH_TIMEOUT(raised.size(), 2, 5000);
}

// The pipe's security descriptor has one entry, the current user's.
void TestWindowsSingleInstance::thePipeLetsInTheUserAlone()
{
    SingleInstance first(m_key);
    QVERIFY(first.acquire());
    // The pipe name joins the key with the current user's SID.
    const QString name = u"\\\\.\\pipe\\"_s + m_key + u'-' + currentUserSid();
    QVERIFY(::WaitNamedPipeW(widePath(name), 5000));
    // READ_CONTROL is asked for so GetSecurityInfo can read the DACL through this handle.
    const HANDLE pipe = ::CreateFileW(widePath(name), GENERIC_WRITE | READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
    QVERIFY(pipe != INVALID_HANDLE_VALUE);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD got = ::GetSecurityInfo(pipe, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                        nullptr, &descriptor);
    ::CloseHandle(pipe);
    // The DACL points into the descriptor GetSecurityInfo allocated, so it stays readable after
    // the handle is closed, until the descriptor is passed to LocalFree.
    QCOMPARE(got, DWORD(ERROR_SUCCESS));
    QVERIFY(dacl);
    // A single entry whose SID as text equals the current user's means no other account or group
    // is let in.
    QCOMPARE(int(dacl->AceCount), 1);
    void *ace = nullptr;
    QVERIFY(::GetAce(dacl, 0, &ace));
    wchar_t *sid = nullptr;
    QVERIFY(::ConvertSidToStringSidW(&static_cast<ACCESS_ALLOWED_ACE *>(ace)->SidStart, &sid));
    QCOMPARE(QString::fromWCharArray(sid), currentUserSid());
    ::LocalFree(sid);
    ::LocalFree(descriptor);
}

QTEST_GUILESS_MAIN(TestWindowsSingleInstance)
#include "test_windows_single_instance.moc"
