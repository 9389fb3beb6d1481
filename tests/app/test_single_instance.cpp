// One running program per user: the second start is told so, the first comes
// forward, and a crashed instance's lock does not stand in the way.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <QTest>
#include <QUuid>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "recording_effects.h"
#include "app/single_instance.h"

using namespace Qt::StringLiterals;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondStartIsRefused();
    void messageComesBeforeTheRaise();
    void crashedInstanceDoesNotBlock();
    void removedRequestFileRaisesNothing();
    void plantedFilesDoNotBlockTheStart_data();
    void plantedFilesDoNotBlockTheStart();
    void runtimeFolderIsTheUsersAlone();
    void folderMadeByAnotherUserIsNotUsed();
    void directoryAtTheLockLeavesTheGuardOn();

private:
    QString m_key;
    // Each test gets its own temporary folder, so the fallback folder is fresh.
    std::unique_ptr<QTemporaryDir> m_tmp;
    QByteArray m_savedTmp;
    QByteArray m_savedRuntime;
    QByteArray m_savedCache;
};

void TestSingleInstance::init()
{
    m_key = u"rozevuz-test-"_s + QUuid::createUuid().toString(QUuid::Id128);
    m_savedTmp = qgetenv("TMPDIR");
    m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    m_savedCache = qgetenv("XDG_CACHE_HOME");
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    qputenv("TMPDIR", QFile::encodeName(m_tmp->path()));
    // The fallback under the home: a folder of the test's, not the user's cache.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_tmp->filePath(u"home-cache"_s)));
    qunsetenv("XDG_RUNTIME_DIR"); // as under su, sudo, cron or SSH without a session
}

void TestSingleInstance::cleanup()
{
    m_savedTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", m_savedTmp);
    m_savedRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    m_savedCache.isNull() ? qunsetenv("XDG_CACHE_HOME") : qputenv("XDG_CACHE_HOME", m_savedCache);
    m_tmp.reset();
}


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
    QDir runtime(SingleInstance::privateFolder());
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

namespace {

const QByteArray victimBytes = "the user's own file\n"_ba;

QString makeVictim(const QString &folder)
{
    const QString path = QDir(folder).filePath(u"victim.txt"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(victimBytes) != victimBytes.size())
        return {};
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), 0640) == 0 ? path : QString();
}

bool victimIsUntouched(const QString &path)
{
    QFile file(path);
    struct stat status;
    return file.open(QIODevice::ReadOnly) && file.readAll() == victimBytes
        && ::stat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & 07777) == 0640;
}

bool plantFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Whatever stands at the guard's file names in the fallback folder, and is not
// a lock that a running instance of this user holds, lets the start go on,
// writes through no link, and leaves a guard that still works.
void TestSingleInstance::plantedFilesDoNotBlockTheStart_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("planted");
    QTest::newRow("link at the lock to a file of the user's") << u".lock"_s << u"link"_s;
    QTest::newRow("link at the request file to a file of the user's") << u".raise"_s << u"link"_s;
    QTest::newRow("empty lock file") << u".lock"_s << u"empty"_s;
    QTest::newRow("stale lock of the user's own") << u".lock"_s << u"stale"_s;
    QTest::newRow("FIFO at the request file") << u".raise"_s << u"fifo"_s;
}

void TestSingleInstance::plantedFilesDoNotBlockTheStart()
{
    QFETCH(QString, suffix);
    QFETCH(QString, planted);
    const QString folder = SingleInstance::privateFolder();
    QVERIFY(folder.startsWith(m_tmp->path() + u"/runtime-"_s));
    const QString victim = makeVictim(m_tmp->path());
    QVERIFY(!victim.isEmpty());
    const QString path = QDir(folder).filePath(m_key + u'-' + QString::number(::geteuid()) + suffix);
    const QByteArray encoded = QFile::encodeName(path);
    if (planted == u"link")
        QVERIFY(QFile::link(victim, path));
    else if (planted == u"empty")
        QVERIFY(plantFile(path, {}));
    else if (planted == u"stale")
        QVERIFY(plantFile(path, "999999\nrozevuz\nhost\n"_ba)); // a process long gone
    else
        QVERIFY(::mkfifo(encoded.constData(), 0600) == 0);

    SingleInstance first(m_key);
    QVERIFY(first.acquire());
    QVERIFY(victimIsUntouched(victim));
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    SingleInstance second(m_key);
    QVERIFY(!second.acquire());
    QVERIFY(second.askRunningInstanceToRaise());
    QTRY_COMPARE(raised.count(), 1);
    QVERIFY(victimIsUntouched(victim));
}

void TestSingleInstance::runtimeFolderIsTheUsersAlone()
{
    const QString fallback = SingleInstance::privateFolder();
    QVERIFY(fallback.startsWith(m_tmp->path() + u"/runtime-"_s));
    struct stat status;
    QCOMPARE(::lstat(QFile::encodeName(fallback).constData(), &status), 0);
    QVERIFY(S_ISDIR(status.st_mode));
    QCOMPARE(status.st_uid, ::geteuid());
    QCOMPARE(status.st_mode & 0777, 0700u);

    // The user's own folder, left open to others: closed again before use.
    QVERIFY(::chmod(QFile::encodeName(fallback).constData(), 0777) == 0);
    QCOMPARE(SingleInstance::privateFolder(), fallback);
    QCOMPARE(::lstat(QFile::encodeName(fallback).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, 0700u);

    // XDG_RUNTIME_DIR is used when it is the user's alone, and only then.
    const QString runtime = m_tmp->filePath(u"xdg"_s);
    QVERIFY(::mkdir(QFile::encodeName(runtime).constData(), 0700) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QCOMPARE(SingleInstance::privateFolder(), runtime);
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0755) == 0);
    QCOMPARE(SingleInstance::privateFolder(), fallback);
}

// Another user made the temporary fallback folder first and put a link in
// it: the guard moves to a folder under the user's own home, still refuses a
// second start, says so, and writes nothing through the link.
void TestSingleInstance::folderMadeByAnotherUserIsNotUsed()
{
    if (::geteuid() != 0)
        QSKIP("making a folder of another owner needs root");
    const QString fallback = SingleInstance::privateFolder();
    const QByteArray encoded = QFile::encodeName(fallback);
    QVERIFY(::rmdir(encoded.constData()) == 0);
    QVERIFY(::mkdir(encoded.constData(), 0700) == 0);
    constexpr uid_t nobody = 65534;
    QVERIFY(::chown(encoded.constData(), nobody, nobody) == 0);
    const QString victim = makeVictim(m_tmp->path());
    const QString link = QDir(fallback).filePath(m_key + u'-' + QString::number(::geteuid()) + u".raise"_s);
    QVERIFY(QFile::link(victim, link));

    const QString home = m_tmp->filePath(u"home-cache/rozevuz-instancia"_s);
    QCOMPARE(SingleInstance::privateFolder(), home);
    SingleInstance first(m_key);
    QVERIFY(first.acquire());
    QVERIFY(first.notice().contains(fallback));
    QVERIFY(first.notice().contains(home));
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    SingleInstance second(m_key);
    QVERIFY(!second.acquire());
    QVERIFY(!second.unavailable());
    QVERIFY(second.askRunningInstanceToRaise());
    QTRY_COMPARE(raised.count(), 1);
    QVERIFY(victimIsUntouched(victim));
    QVERIFY(QFileInfo(link).isSymLink());
    struct stat status;
    QCOMPARE(::lstat(QFile::encodeName(home).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, 0700u);
}

// A folder that cannot be removed stands at the lock's name: the guard takes
// the folder under the home instead of letting every start run unguarded.
void TestSingleInstance::directoryAtTheLockLeavesTheGuardOn()
{
    const QString folder = SingleInstance::privateFolder();
    const QString lock = QDir(folder).filePath(m_key + u'-' + QString::number(::geteuid()) + u".lock"_s);
    QVERIFY(QDir().mkpath(lock + u"/inside"_s));

    SingleInstance first(m_key);
    QVERIFY(first.acquire());
    QVERIFY(first.notice().contains(lock));
    SingleInstance second(m_key);
    QVERIFY(!second.acquire());
    QVERIFY(!second.unavailable());
}

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
