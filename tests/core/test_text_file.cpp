// Every file the program writes (the post, saved codes, config.ini) goes
// through one atomic writer: it writes through no other user's link, leaves
// no temporary file behind, and says the system's true reason when it fails.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/ini_file.h"
#include "core/files/text_file.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

constexpr uid_t nobody = 65534;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool makeOlder(const QString &path, int seconds)
{
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    return ::utimensat(AT_FDCWD, encoded(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// A small tmpfs of the test's own, unmounted when the test ends.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const QString &path)
        : m_path(path)
    {
        QDir().mkpath(path);
        m_mounted = ::geteuid() == 0
            && QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s, u"tmpfs"_s, path}) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            QProcess::execute(u"umount"_s, {m_path});
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    bool makeReadOnly() const
    {
        return QProcess::execute(u"mount"_s, {u"-o"_s, u"remount,ro"_s, m_path}) == 0;
    }

private:
    QString m_path;
    bool m_mounted = false;
};

} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void linkOfAnotherUserIsRefused_data();
    void linkOfAnotherUserIsRefused();
    void linkOfTheUsersOwnIsFollowed();
    void configLinkedElsewhereKeepsWorking();
    void strayTemporariesAreCleanedByTheNextWrite();
    void permissionsOfTheFileAreKept();
    void failureNamesTheSystemsReason_data();
    void failureNamesTheSystemsReason();
    void privateFileIsTheUsersAlone();
    void readsAreBounded_data();
    void readsAreBounded();
    void fileWrittenInPieces();
    void mappedFileLetsGoAndReadsTheSame();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestTextFile::init()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
}

// A link of another user at the name, directly or further down a chain of
// the user's own links: refused, naming the path and the reason.
void TestTextFile::linkOfAnotherUserIsRefused_data()
{
    QTest::addColumn<bool>("throughOwnLink");
    QTest::newRow("another user's link") << false;
    QTest::newRow("the user's link to another user's link") << true;
}

void TestTextFile::linkOfAnotherUserIsRefused()
{
    QFETCH(bool, throughOwnLink);
    if (::geteuid() != 0)
        QSKIP("a link of another owner can only be made as root");
    const QString victim = path(u"victim.txt"_s);
    QVERIFY(writeBytes(victim, "the user's own file\n"_ba));
    const QString planted = path(throughOwnLink ? u"planted"_s : u"post.txt"_s);
    QVERIFY(QFile::link(victim, planted));
    QCOMPARE(::lchown(encoded(planted).constData(), nobody, nobody), 0);
    if (throughOwnLink)
        QVERIFY(QFile::link(planted, path(u"post.txt"_s)));

    const QString error = writeFileAtomically(path(u"post.txt"_s), "new\r\n"_ba);
    QVERIFY2(error.contains(QDir::toNativeSeparators(path(u"post.txt"_s))), qPrintable(error));
    QVERIFY2(error.contains(u"link simbólico de outro usuário"_s), qPrintable(error));
    QCOMPARE(readBytes(victim), "the user's own file\n"_ba);
    QVERIFY(QFileInfo(planted).isSymLink());
}

void TestTextFile::linkOfTheUsersOwnIsFollowed()
{
    QVERIFY(QDir().mkpath(path(u"elsewhere"_s)));
    const QString real = path(u"elsewhere/post.txt"_s);
    QVERIFY(writeBytes(real, "old\r\n"_ba));
    QVERIFY(QFile::link(real, path(u"post.txt"_s)));
    QCOMPARE(writeFileAtomically(path(u"post.txt"_s), "new\r\n"_ba), QString());
    QVERIFY(QFileInfo(path(u"post.txt"_s)).isSymLink());
    QCOMPARE(readBytes(real), "new\r\n"_ba);
    QCOMPARE(QDir(path(u"elsewhere"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"post.txt"_s});
}

void TestTextFile::configLinkedElsewhereKeepsWorking()
{
    QVERIFY(writeBytes(path(u"shared.ini"_s), "[config]\r\nnick=a\r\n"_ba));
    QVERIFY(QFile::link(path(u"shared.ini"_s), path(u"config.ini"_s)));
    QCOMPARE(writeIniValue(path(u"config.ini"_s), u"config"_s, u"nick"_s, u"b"_s), QString());
    QVERIFY(QFileInfo(path(u"config.ini"_s)).isSymLink());
    QCOMPARE(readBytes(path(u"shared.ini"_s)), "[config]\r\nnick=b\r\n"_ba);
}

// Left by a write killed before its rename: the user's own old ones go; young
// ones (a write under way), other users' and other names stay.
void TestTextFile::strayTemporariesAreCleanedByTheNextWrite()
{
    const QStringList stray{u"tempcod.txt.aB3dEf"_s, u"tempcod.txt.QwErTy"_s};
    const QStringList kept{u"tempcod.txt.young1"_s, u"other.txt.aB3dEf"_s, u"tempcod.txt.bak"_s,
                           u"tempcod.txt.toolong1"_s};
    for (const QString &name : stray + kept) {
        QVERIFY(writeBytes(path(name), "cut off"_ba));
        if (name != u"tempcod.txt.young1")
            QVERIFY(makeOlder(path(name), 120));
    }
    QStringList expected = kept;
    if (::geteuid() == 0) {
        QVERIFY(writeBytes(path(u"tempcod.txt.NoBody"_s), "another user's"_ba));
        QCOMPARE(::chown(encoded(path(u"tempcod.txt.NoBody"_s)).constData(), nobody, nobody), 0);
        QVERIFY(makeOlder(path(u"tempcod.txt.NoBody"_s), 120));
        expected.append(u"tempcod.txt.NoBody"_s);
    }
    QVERIFY(QFile::link(path(u"other.txt.aB3dEf"_s), path(u"tempcod.txt.LiNkEd"_s)));
    QVERIFY(makeOlder(path(u"tempcod.txt.LiNkEd"_s), 120));
    expected.append(u"tempcod.txt.LiNkEd"_s);

    QCOMPARE(writeFileAtomically(path(u"tempcod.txt"_s), "post\r\n"_ba), QString());
    expected.append(u"tempcod.txt"_s);
    expected.sort();
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name), expected);
    QCOMPARE(readBytes(path(u"tempcod.txt"_s)), "post\r\n"_ba);
}

void TestTextFile::permissionsOfTheFileAreKept()
{
    QVERIFY(writeBytes(path(u"post.txt"_s), "old\r\n"_ba));
    QCOMPARE(::chmod(encoded(path(u"post.txt"_s)).constData(), 0640), 0);
    QCOMPARE(writeFileAtomically(path(u"post.txt"_s), "new\r\n"_ba), QString());
    struct stat status;
    QCOMPARE(::stat(encoded(path(u"post.txt"_s)).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, 0640u);
    QCOMPARE(readBytes(path(u"post.txt"_s)), "new\r\n"_ba);
}

// The reason is the system's own: a disk that fills part-way through the
// write, a read-only file system, a folder that is not there.
void TestTextFile::failureNamesTheSystemsReason_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("reason");
    // In Portuguese, every one alike: the C library's own text is English.
    QTest::newRow("full disk") << u"full"_s << u"não há espaço livre no dispositivo"_s;
    QTest::newRow("read-only file system") << u"read-only"_s << u"o sistema de arquivos é somente leitura"_s;
    QTest::newRow("missing folder") << u"missing"_s << u"arquivo ou pasta não encontrado"_s;
}

void TestTextFile::failureNamesTheSystemsReason()
{
    QFETCH(QString, situation);
    QFETCH(QString, reason);
    const QString folder = path(u"disk"_s);
    SmallFileSystem disk(folder);
    if (situation != u"missing" && !disk.mounted())
        QSKIP("mounting a small tmpfs needs root and a system that allows it");
    const QString target = situation == u"missing" ? path(u"no/such/folder/tempcod.txt"_s)
                                                     : QDir(folder).filePath(u"tempcod.txt"_s);
    if (situation != u"missing")
        QVERIFY(writeBytes(target, "previous\r\n"_ba));
    if (situation == u"read-only")
        QVERIFY(disk.makeReadOnly());

    const QByteArray big(1024 * 1024, 'x'); // far more than the 64 KiB disk holds
    const QString error = writeFileAtomically(target, big);
    QVERIFY2(error.contains(QDir::toNativeSeparators(target)), qPrintable(error));
    QVERIFY2(error.contains(u": "_s + reason + u'.'), qPrintable(error));
    if (situation != u"missing") {
        QCOMPARE(readBytes(target), "previous\r\n"_ba);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"tempcod.txt"_s});
    }
}

// A draft replaces a file that others could read with one they cannot.
void TestTextFile::privateFileIsTheUsersAlone()
{
    const QString target = path(u"rascunho.json"_s);
    QVERIFY(writeBytes(target, "old"_ba));
    QVERIFY(::chmod(encoded(target).constData(), 0644) == 0);
    QCOMPARE(writeFileAtomically(target, "new"_ba, FileAccess::Private), QString());
    struct stat status;
    QCOMPARE(::stat(encoded(target).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, 0600u);
    QCOMPARE(readBytes(target), "new"_ba);
}

// A read takes at most its limit, and only from what it may read: a FIFO
// where a file is expected is refused at once (no wait for a writer), a
// stream named on purpose is read up to the limit.
void TestTextFile::readsAreBounded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("inputKind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file within the limit") << u"small"_s << int(InputKind::RegularFile) << QString();
    QTest::newRow("file past the limit") << u"big"_s << int(InputKind::RegularFile) << u"passa do limite de 16 bytes"_s;
    QTest::newRow("FIFO where a file is expected") << u"fifo"_s << int(InputKind::RegularFile)
                                                   << u"não é um arquivo comum"_s;
    QTest::newRow("/dev/zero named on purpose") << u"zero"_s << int(InputKind::FileOrStream)
                                                << u"não é um arquivo comum"_s;
    QTest::newRow("folder") << u"folder"_s << int(InputKind::FileOrStream) << u"é uma pasta, não um arquivo"_s;
    QTest::newRow("FIFO named on purpose, past the limit") << u"endless"_s << int(InputKind::FileOrStream)
                                                           << u"passa do limite de 16 bytes"_s;
}

void TestTextFile::readsAreBounded()
{
    QFETCH(QString, kind);
    QFETCH(int, inputKind);
    QFETCH(QString, reason);
    constexpr qint64 limit = 16;
    QString target = path(u"entrada"_s);
    if (kind == u"small" || kind == u"big")
        QVERIFY(writeBytes(target, QByteArray(kind == u"small" ? limit : limit + 1, 'x')));
    else if (kind == u"zero")
        target = u"/dev/zero"_s;
    else if (kind == u"folder")
        QVERIFY(QDir().mkpath(target));
    else
        QVERIFY(::mkfifo(encoded(target).constData(), 0600) == 0);
    QProcess writer; // keeps writing into the FIFO until it is read no more
    if (kind == u"endless") {
        writer.start(u"sh"_s, {u"-c"_s, u"yes > \"$0\" 2>/dev/null"_s, target});
        QVERIFY(writer.waitForStarted());
    }
    QByteArray bytes;
    const QString refused = readBounded(target, limit, InputKind(inputKind), bytes);
    writer.kill();
    writer.waitForFinished();
    QCOMPARE(refused, reason);
    QCOMPARE(bytes.size(), reason.isEmpty() ? limit : 0);
}

// A file made as it is written (the compose command's post) replaces the
// old one whole, or not at all when the writing fails part-way.
void TestTextFile::fileWrittenInPieces()
{
    const QString target = path(u"post.txt"_s);
    QVERIFY(writeBytes(target, "old\r\n"_ba));
    const ByteWriter pieces = [](int fd) {
        for (const QByteArray &piece : {"um\r\n"_ba, "dois\r\n"_ba, "tr\xeas\r\n"_ba}) {
            if (const int failed = writeAll(fd, piece))
                return failed;
        }
        return 0;
    };
    QCOMPARE(writeFileAtomically(target, pieces), QString());
    QCOMPARE(readBytes(target), "um\r\ndois\r\ntr\xeas\r\n"_ba);

    const ByteWriter failsHalfway = [](int fd) {
        if (const int failed = writeAll(fd, "meio"_ba))
            return failed;
        return ENOSPC; // as a disk that fills after the first piece
    };
    const QString error = writeFileAtomically(target, failsHalfway);
    QVERIFY2(error.contains(u"não há espaço livre no dispositivo"_s), qPrintable(error));
    QCOMPARE(readBytes(target), "um\r\ndois\r\ntr\xeas\r\n"_ba);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"post.txt"_s});
}

// A big file is mapped; letting go of the part read leaves its bytes as they are.
void TestTextFile::mappedFileLetsGoAndReadsTheSame()
{
    QByteArray contents(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < contents.size(); ++i)
        contents[i] = char('a' + (i * 31 + i / 4096) % 26);
    const QString source = path(u"formulario.json"_s);
    QVERIFY(writeBytes(source, contents));
    InputBytes input;
    QCOMPARE(readInput(source, postFileLimit, InputKind::RegularFile, input), QString());
    QVERIFY(input.view() == contents);
    input.letGoBefore(1024 * 1024 + 100);
    input.letGoBefore(512); // already gone: nothing more
    input.letGoBefore(contents.size() + 4096);
    QVERIFY(input.view() == contents);
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_text_file.moc"
