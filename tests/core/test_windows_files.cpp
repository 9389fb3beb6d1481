// What the atomic writer, the bounded reads and the places do on Windows
// with Windows' own means (text_file_windows.cpp, places_windows.cpp).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>

#include "core/files/places.h"
#include "core/files/text_file.h"
#include "core/files/windows_user.h"

using namespace Qt::StringLiterals;

namespace {

// Passes the path with backslashes through widePath, as the writer's Windows side does, so the
// checks see the attribute bits Windows itself reports.
DWORD attributesOf(const QString &path)
{
    return ::GetFileAttributesW(widePath(QDir::toNativeSeparators(path)));
}

bool setAttributes(const QString &path, DWORD attributes)
{
    return ::SetFileAttributesW(widePath(QDir::toNativeSeparators(path)), attributes);
}

// Gives the marker "(missing)" when the file cannot be opened, so a failed comparison shows a
// missing file apart from an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Wine stands in for Windows in the build's tests; a few of its calls do
// less than Windows' own, and the tests say where.
bool runsUnderWine()
{
    // ntdll is loaded in every Windows process, so GetModuleHandleW finds it without loading
    // anything; only Wine's ntdll exports wine_get_version, which is why finding that export tells
    // the two apart.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// Sets a file's last write an hour back.
bool age(const QString &path)
{
    // Opens with FILE_WRITE_ATTRIBUTES alone, which is all SetFileTime needs; the contents are
    // neither read nor written.
    const HANDLE file = ::CreateFileW(widePath(QDir::toNativeSeparators(path)), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    // FILETIME counts 100-nanosecond ticks in two 32-bit halves; joining them in a ULARGE_INTEGER
    // lets the subtraction borrow across the halves: one hour is 3600 × 10,000,000 =
    // 36,000,000,000 ticks.
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= 3600ULL * 10'000'000ULL;
    const FILETIME earlier{time.LowPart, time.HighPart};
    // Creation and last access are passed as nullptr and stay as they were; only the last write
    // moves back.
    const bool set = ::SetFileTime(file, nullptr, nullptr, &earlier);
    ::CloseHandle(file);
    return set;
}

} // namespace

class TestWindowsFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void replacedFileKeepsItsAttributes();
    void namesWithAccentsAndSpaces_data();
    void namesWithAccentsAndSpaces();
    void readOnlyFileIsRefused();
    void devicesAreNotReadAsFiles_data();
    void devicesAreNotReadAsFiles();
    void nulIsWrittenAsADevice();
    void folderIsRefused();
    void strayTemporariesAreCleanedByTheNextWrite();
    void linkOfTheUsersOwnIsFollowed();
    void mappedFileReadsTheSame();
    void placesAreTheUsersFolders();

private:
    // Held by pointer so that init can put a fresh folder in place for each test; assigning a new
    // one destroys the old QTemporaryDir, which removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestWindowsFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// ReplaceFileW carries the old file's attributes over; a rename would not.
void TestWindowsFiles::replacedFileKeepsItsAttributes()
{
    const QString target = path(u"tempcod.txt"_s);
    // failureMessage is empty on success, so each write that must succeed is compared with an
    // empty QString and shows the reason when it is not.
    QCOMPARE(failureMessage(writeFileAtomically(target, "antes")), QString());
    QVERIFY(setAttributes(target, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    QCOMPARE(failureMessage(writeFileAtomically(target, "depois\r\n")), QString());
    QCOMPARE(bytesOf(target), QByteArray("depois\r\n"));
    // The listing holds only the target: the temporary the second write used was moved into place
    // and none is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"tempcod.txt"_s});
    // With Continue, a failure of the next check is recorded as expected and the test goes on; if
    // that check passes under Wine, QTest reports the unexpected pass as a failure.
    if (runsUnderWine())
        QEXPECT_FAIL("", "Wine's ReplaceFileW does not carry the old file's attributes over", Continue);
    QVERIFY(attributesOf(target) & FILE_ATTRIBUTE_HIDDEN);
}

void TestWindowsFiles::namesWithAccentsAndSpaces_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("accents") << u"Ação e Reação"_s << u"tópico ção.txt"_s;
    // Greek and Cyrillic letters cannot all be held by one ANSI code page, so these names survive
    // only if every step passes them in wide form.
    QTest::newRow("beyond the ANSI code page") << u"Ελληνικά"_s << u"пост №1.txt"_s;
}

void TestWindowsFiles::namesWithAccentsAndSpaces()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QVERIFY(QDir(m_dir->path()).mkdir(folder));
    const QString target = path(folder + u'/' + name);
    QCOMPARE(failureMessage(writeFileAtomically(target, "ç\r\n")), QString());
    // Compares the exact name in the folder, so a write that stored a mangled name fails here even
    // though the read that follows might still succeed.
    QCOMPARE(QDir(path(folder)).entryList(QDir::Files), QStringList{name});
    const Result<QByteArray> read = readWholeFile(target);
    QVERIFY2(read, qPrintable(failureMessage(read)));
    QCOMPARE(*read, QByteArray("ç\r\n"));
}

void TestWindowsFiles::readOnlyFileIsRefused()
{
    const QString target = path(u"config.ini"_s);
    QCOMPARE(failureMessage(writeFileAtomically(target, "antigo")), QString());
    QVERIFY(setAttributes(target, FILE_ATTRIBUTE_READONLY));
    const QString error = failureMessage(writeFileAtomically(target, "novo"));
    // The read-only bit is cleared before the checks, because a failing QVERIFY returns at once
    // and the temporary folder could then not delete the file.
    setAttributes(target, FILE_ATTRIBUTE_NORMAL);
    QVERIFY2(error.contains(u"permissão negada"_s), qPrintable(error));
    // The refused write leaves the old bytes in place.
    QCOMPARE(bytesOf(target), QByteArray("antigo"));
}

void TestWindowsFiles::devicesAreNotReadAsFiles_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("kind");
    QTest::newRow("NUL, found by the program") << u"NUL"_s << int(InputKind::RegularFile);
    QTest::newRow("NUL, named by the member") << u"NUL"_s << int(InputKind::FileOrStream);
    // Names the same device through the device namespace, which bypasses the plain-name handling
    // the first two rows take.
    QTest::newRow("\\\\.\\NUL") << u"\\\\.\\NUL"_s << int(InputKind::FileOrStream);
}

// As /dev/zero on Linux: a device that is not a console is refused before
// any read.
void TestWindowsFiles::devicesAreNotReadAsFiles()
{
    QFETCH(QString, device);
    QFETCH(int, kind);
    // The limit of 1024 bytes is never reached: a device must be refused before any byte is read.
    QCOMPARE(failureMessage(readBounded(device, 1024, InputKind(kind))), u"não é um arquivo comum"_s);
}

// The command line's "-o NUL" throws the post away, as "-o /dev/null" does,
// with no temporary file beside it and no file named NUL made.
void TestWindowsFiles::nulIsWrittenAsADevice()
{
    // The current folder is made the temporary one, so a file literally named NUL, if one were
    // made, would land there and appear in the listing.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QCOMPARE(failureMessage(writeFileOrStream(u"NUL"_s, QByteArray("post"))), QString());
    // System and Hidden are listed too, so no file of any kind may be left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

void TestWindowsFiles::folderIsRefused()
{
    QVERIFY(QDir(m_dir->path()).mkdir(u"pasta"_s));
    // A folder is refused both ways: the write only has to mention that it is a folder, while the
    // read must give the exact text.
    QVERIFY(failureMessage(writeFileAtomically(path(u"pasta"_s), "x")).contains(u"é uma pasta"_s));
    QCOMPARE(failureMessage(readBounded(path(u"pasta"_s), 1024, InputKind::FileOrStream)),
             u"é uma pasta, não um arquivo"_s);
}

void TestWindowsFiles::strayTemporariesAreCleanedByTheNextWrite()
{
    const QString target = path(u"post.txt"_s);
    // stray and recent have a six-character suffix; other has a three-letter one and must never
    // count as a temporary, however old it is.
    const QString stray = target + u".aB3xY9"_s;
    const QString recent = target + u".Qw12er"_s;
    const QString other = target + u".bak"_s;
    for (const QString &name : {stray, recent, other})
        QCOMPARE(failureMessage(writeFileAtomically(name, "x")), QString());
    // Only stray and other are aged an hour; recent keeps the current time, so its age alone keeps
    // it.
    QVERIFY(age(stray));
    QVERIFY(age(other));
    QCOMPARE(failureMessage(writeFileAtomically(target, "novo")), QString());
    QVERIFY(!QFileInfo::exists(stray));
    QVERIFY(QFileInfo::exists(recent)); // perhaps another instance still writing it
    QVERIFY(QFileInfo::exists(other));
}

// A symbolic link the user made is written through: the file it points at
// takes the bytes and the link stays. Another user's cannot be made here
// (that needs a second account), so its refusal is the owner check alone.
void TestWindowsFiles::linkOfTheUsersOwnIsFollowed()
{
    const QString real = path(u"real.txt"_s);
    const QString link = path(u"link.txt"_s);
    QCOMPARE(failureMessage(writeFileAtomically(real, "antes")), QString());
    // The flag lets a user without administrator rights make the link where the system allows it;
    // where it does not, the test is skipped rather than failed.
    if (!::CreateSymbolicLinkW(widePath(QDir::toNativeSeparators(link)), widePath(QDir::toNativeSeparators(real)),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        QSKIP("this system makes no symbolic links for this user (Wine, or Windows without developer mode)");
    QVERIFY(attributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT);
    // Under Wine the owner of a reparse point may be unreadable, so a false answer there skips the
    // test; anywhere else the next check must hold.
    if (runsUnderWine() && !ownedByCurrentUser(link))
        QSKIP("Wine cannot tell a reparse point's owner");
    QVERIFY(ownedByCurrentUser(link));
    QCOMPARE(failureMessage(writeFileAtomically(link, "depois")), QString());
    QCOMPARE(bytesOf(real), QByteArray("depois"));
    // The link is still a reparse point after the write: the bytes went to the file it points at,
    // and the link itself was not replaced.
    QVERIFY(attributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Past a megabyte a form is mapped, not copied: the same bytes either way.
void TestWindowsFiles::mappedFileReadsTheSame()
{
    QByteArray big(3 * 1024 * 1024 + 17, 'a');
    // 4093 is not a multiple of 4096, so each mark falls at a different offset within its page,
    // and a page mapped or copied in the wrong place would not compare equal.
    for (qsizetype i = 0; i < big.size(); i += 4093)
        big[i] = char('0' + i % 10);
    // The name has a space and an accent, so the mapped read also goes through the wide path.
    const QString target = path(u"grande ção.json"_s);
    QCOMPARE(failureMessage(writeFileAtomically(target, big)), QString());
    InputBytes input;
    const Done read = readWholeFileInto(target, input);
    QVERIFY2(read, qPrintable(failureMessage(read)));
    QVERIFY(input.view() == QByteArrayView(big));
    input.letGoBefore(2 * 1024 * 1024);
    QVERIFY(input.view() == QByteArrayView(big));
    // After release the view is empty, so none of the mapping remains reachable through it.
    input.release();
    QVERIFY(input.view().isEmpty());
    // The third argument sets a limit of 1 MiB; at just over 3 MiB the file is refused, with the
    // limit in the message.
    const QString tooBig = failureMessage(readWholeFileInto(target, input, 1024 * 1024));
    QVERIFY2(tooBig.contains(u"passa do limite de 1 MB"_s), qPrintable(tooBig));
}

void TestWindowsFiles::placesAreTheUsersFolders()
{
    const QString title = QCoreApplication::applicationName();
    // The expected folders are the environment's APPDATA and LOCALAPPDATA followed by the
    // application name, joined with a backslash.
    QCOMPARE(QDir::toNativeSeparators(userConfigFolder()), qEnvironmentVariable("APPDATA") + u'\\' + title);
    QCOMPARE(QDir::toNativeSeparators(userDataFolder()), qEnvironmentVariable("LOCALAPPDATA") + u'\\' + title);
    QCOMPARE(executableFolderFromSystem(), QCoreApplication::applicationDirPath());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The name is set before any test runs, because placesAreTheUsersFolders expects it at the end
    // of both folders.
    QCoreApplication::setApplicationName(u"Rozevuz id Arurora - Kalvora"_s);
    TestWindowsFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_windows_files.moc"
