// Publishing writes tempcod.txt in the working directory, whole or not at all.
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "core/post/publish.h"
#include "test_support.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;
using testsupport::readBytes;

// Checks that publishTopic writes a TopicBuffer's bytes to tempcod.txt in the current directory,
// returns an empty string on success and an error message on failure. init moves the working
// directory into m_dir and cleanup moves it back, so publishTopic's relative target always lands
// in the temporary folder. m_dir belongs to the test object, so every test and data row shares one
// folder, and a tempcod.txt left by one test is still there for the next. Each test reads the
// written bytes back and compares them exactly.
class TestPublish : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writesTheBufferIntoTheWorkingDirectory();
    void failedWriteKeepsThePreviousFile();
    void largePostIsWrittenWhole();
    void linkNamedTempcod_data();
    void linkNamedTempcod();

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};

void TestPublish::init()
{
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    // publishTopic writes relative to the current directory, so without this step the tests would
    // write wherever the runner was started.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestPublish::cleanup()
{
    QDir::setCurrent(m_previousDir);
}

void TestPublish::writesTheBufferIntoTheWorkingDirectory()
{
    TopicBuffer buffer;
    buffer.add(u"Notícia"_s);
    buffer.addEmpty();
    // Each added line ends in CRLF, and the empty line adds a bare CRLF. The test gives no other
    // expected bytes than these.
    QCOMPARE(publishTopic(buffer), QString());
    QCOMPARE(readBytes(m_dir.filePath(u"tempcod.txt"_s)), "Not\xed" "cia\r\n\r\n"_ba);
    buffer.clear();
    buffer.add(u"b"_s);
    // The second publish replaces the first file instead of appending to it, so only "b\r\n"
    // remains.
    QCOMPARE(publishTopic(buffer), QString());
    QCOMPARE(readBytes(m_dir.filePath(u"tempcod.txt"_s)), "b\r\n"_ba);
    // Only tempcod.txt is in the folder, so no other file is left behind after the writes.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"tempcod.txt"_s});
}

void TestPublish::failedWriteKeepsThePreviousFile()
{
    QVERIFY(testsupport::writeBytes(m_dir.filePath(u"tempcod.txt"_s), "previous\r\n"_ba));
    TopicBuffer buffer;
    buffer.add(u"new"_s);
    QString error;
    {
        // The folder is unwritable only inside this scope, so the checks below can read it again.
        testsupport::UnwritableDirectory unwritable(m_dir.path());
        if (!unwritable.ok())
            QSKIP("this file system cannot make a directory unwritable");
        error = publishTopic(buffer);
    }
    const QString fullPath = QDir::toNativeSeparators(m_dir.filePath(u"tempcod.txt"_s));
    // The message names the target by its native path.
    QVERIFY2(error.contains(fullPath), qPrintable(error));
    QVERIFY(error.endsWith(u'.'));
    QCOMPARE(readBytes(m_dir.filePath(u"tempcod.txt"_s)), "previous\r\n"_ba);
    // A failed publish leaves the buffer as it was.
    QCOMPARE(buffer.bytes(), "new\r\n"_ba);
}

void TestPublish::largePostIsWrittenWhole()
{
    TopicBuffer buffer;
    const QString line(1000, u'ç');
    for (int i = 0; i < 3000; ++i)
        buffer.add(line);
    QCOMPARE(publishTopic(buffer), QString());
    const QByteArray written = readBytes(m_dir.filePath(u"tempcod.txt"_s));
    // Each line has 1000 characters plus CRLF, so 1002 bytes, and 3000 lines give 3,006,000 bytes.
    QCOMPARE(written.size(), 3000 * 1002);
    QCOMPARE(written, buffer.bytes());
}

// In a folder others can write, a link named tempcod.txt is followed only
// when the user made it; another user's link is refused and its target kept.
void TestPublish::linkNamedTempcod_data()
{
    QTest::addColumn<bool>("ownedByAnotherUser");
    QTest::newRow("the user's own link") << false;
    QTest::newRow("another user's link") << true;
}

void TestPublish::linkNamedTempcod()
{
    QFETCH(bool, ownedByAnotherUser);
    // lchown to another owner succeeds only for root, so that row is skipped otherwise.
    if (ownedByAnotherUser && ::geteuid() != 0)
        QSKIP("a link of another owner can only be made as root");
    const QString linked = m_dir.filePath(u"linked.txt"_s);
    QVERIFY(testsupport::writeBytes(linked, "linked file\n"_ba));
    const QString tempcod = m_dir.filePath(u"tempcod.txt"_s);
    // The shared m_dir still holds the file an earlier test published, and link creation fails if
    // the name exists.
    QFile::remove(tempcod); // an earlier case's post
    QVERIFY(QFile::link(linked, tempcod));
    constexpr uid_t nobody = 65534;
    if (ownedByAnotherUser)
        QCOMPARE(::lchown(QFile::encodeName(tempcod).constData(), nobody, nobody), 0);

    TopicBuffer buffer;
    buffer.add(u"post"_s);
    const QString error = publishTopic(buffer);
    // In both rows the link itself stays in place. In the accepted row the post goes through it
    // into linked.txt.
    QVERIFY(QFileInfo(tempcod).isSymLink());
    if (ownedByAnotherUser) {
        QVERIFY2(error.contains(QDir::toNativeSeparators(tempcod)), qPrintable(error));
        QVERIFY2(error.contains(u"link simbólico de outro usuário"_s), qPrintable(error));
        QVERIFY(error.endsWith(u'.'));
        QCOMPARE(readBytes(linked), "linked file\n"_ba);
    } else {
        QCOMPARE(error, QString());
        QCOMPARE(readBytes(linked), "post\r\n"_ba);
    }
}

QTEST_GUILESS_MAIN(TestPublish)
#include "test_publish.moc"
