// config.ini: the classic profile rules, byte-for-byte preservation, the
// settings file beside the executable, and the failures that must not lose it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "file_helpers.h"
#include "core/files/ini_file.h"
#include "ini_properties.h"
#include "core/files/settings.h"

using namespace Qt::StringLiterals;

namespace {

// The section name that every test here reads and writes.
const QString config = u"config"_s;

// Lists every entry of a folder, hidden ones included. It is used to show that a failed save
// leaves nothing beside config.ini.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Lowers the largest file this process may write, so that one write fits and
// a longer one fails like a full disk; restored when it goes out of scope.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored first, because a write past RLIMIT_FSIZE otherwise raises it with the
    // default action of ending the process. With the signal ignored, the write fails with an error
    // instead. Only the soft limit is lowered, so the destructor may raise it back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_saved;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Puts back both the saved limit and the previous SIGXFSZ handler.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void readsByTheClassicRules_data();
    void readsByTheClassicRules();
    void setValueChangesOnlyTheKey_data();
    void setValueChangesOnlyTheKey();
    void writtenValuesReadBack_data();
    void writtenValuesReadBack();
    void newFileHasTheThreeKeysInOrder();
    void savingKeepsForeignSectionsAndComments();
    void configFileIsBesideTheExecutable();
    void readOnlyFileIsReportedAndKept();
    void readOnlyDirectoryIsReported();
    void unreadableFileIsNotReplaced();
    void keysBeforeTheFailingOneStayWritten();
    void corpusKeepsTheProperties_data();
    void corpusKeepsTheProperties();

private:
    // All tests share this one folder and point settings at config.ini inside it, and cleanup
    // empties it again.
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(u"config.ini"_s); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Every settings call in the test now uses the temporary file and not the one beside the
        // executable.
        setConfigFilePath(path());
    }
    void cleanup()
    {
        setConfigFilePath({});
        // Gives back the write bits that the read-only tests take away from the folder and the
        // file. Then config.ini is removed whether a test left it as a folder or as a file.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(path()).removeRecursively();
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path());
    }
};

void TestIniFile::readsByTheClassicRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // 3000 bytes is more than the limit the rows expect, so cutting is exercised.
    const QByteArray longValue(3000, 'a');
    const QByteArray megabyte(1024 * 1024, 'x');

    QTest::newRow("plain") << "[config]\r\nnick=bob\r\n"_ba << u"nick"_s << u"bob"_s;
    QTest::newRow("names ignore case") << "[CoNfIg]\r\nNICK=bob\r\n"_ba << u"nick"_s << u"bob"_s;
    QTest::newRow("blanks around the value") << "[config]\r\nnick = \t bob  \t\r\n"_ba << u"nick"_s << u"bob"_s;
    QTest::newRow("blanks around names") << "  [ config ]  \r\n   nick   =bob\r\n"_ba << u"nick"_s << u"bob"_s;
    // Trimming comes before the quotes are removed, so blanks inside the quotes are kept.
    QTest::newRow("double quotes") << "[config]\r\nnick=\"  bob  \"\r\n"_ba << u"nick"_s << u"  bob  "_s;
    QTest::newRow("single quotes") << "[config]\r\nnick='bob'\r\n"_ba << u"nick"_s << u"bob"_s;
    // Only one outer pair is removed, so the inner quotes remain in the value.
    QTest::newRow("one pair of quotes only") << "[config]\r\nnick=\"\"bob\"\"\r\n"_ba << u"nick"_s << u"\"bob\""_s;
    QTest::newRow("unmatched quotes stay") << "[config]\r\nnick=\"bob'\r\n"_ba << u"nick"_s << u"\"bob'"_s;
    // A single quote character is both first and last, but it does not form a pair, so it stays.
    QTest::newRow("a lone quote stays") << "[config]\r\nnick=\"\r\n"_ba << u"nick"_s << u"\""_s;
    QTest::newRow("empty value") << "[config]\r\nnick=\r\n"_ba << u"nick"_s << QString();
    QTest::newRow("missing key") << "[config]\r\ngrupo=G\r\n"_ba << u"nick"_s << QString();
    QTest::newRow("missing section") << "[outro]\r\nnick=bob\r\n"_ba << u"nick"_s << QString();
    QTest::newRow("empty file") << QByteArray() << u"nick"_s << QString();
    QTest::newRow("key of another section") << "[outro]\r\nnick=x\r\n[config]\r\ngrupo=G\r\n"_ba << u"nick"_s
                                            << QString();
    // Only the first matching key counts, and only the first section of that name. A key in a
    // later section with the same name is not found.
    QTest::newRow("first duplicate key wins") << "[config]\r\nnick=um\r\nNick=dois\r\n"_ba << u"nick"_s << u"um"_s;
    QTest::newRow("first duplicate section wins") << "[config]\r\ngrupo=G\r\n[config]\r\nnick=tarde\r\n"_ba
                                                  << u"nick"_s << QString();
    QTest::newRow("value holding =") << "[config]\r\nnick=a=b = c\r\n"_ba << u"nick"_s << u"a=b = c"_s;
    // Lines before any header belong to no section and are never read as keys of config.
    QTest::newRow("lines outside any section") << "nick=fora\r\ngrupo=fora\r\n[config]\r\nnick=dentro\r\n"_ba
                                               << u"grupo"_s << QString();
    QTest::newRow("lines outside any section, key inside") << "nick=fora\r\n[config]\r\nnick=dentro\r\n"_ba
                                                           << u"nick"_s << u"dentro"_s;
    QTest::newRow("comment is no key") << "[config]\r\n;nick=comentado\r\n"_ba << u"nick"_s << QString();
    QTest::newRow("line without = is no key") << "[config]\r\nnick\r\nnick=bob\r\n"_ba << u"nick"_s << u"bob"_s;
    // A header needs its closing bracket, and text after the bracket is ignored.
    QTest::newRow("header without ] is no section") << "[config\r\nnick=bob\r\n"_ba << u"nick"_s << QString();
    QTest::newRow("text after the header") << "[config] ; meus dados\r\nnick=bob\r\n"_ba << u"nick"_s << u"bob"_s;
    QTest::newRow("LF line ends") << "[config]\nnick=bob\ngrupo=G\n"_ba << u"nick"_s << u"bob"_s;
    QTest::newRow("CR line ends") << "[config]\rnick=bob\rgrupo=G\r"_ba << u"nick"_s << u"bob"_s;
    QTest::newRow("no final line break") << "[config]\r\nnick=bob"_ba << u"nick"_s << u"bob"_s;
    // Bytes are read as Windows-1252 unless a UTF-8 byte-order mark starts the file.
    QTest::newRow("Windows-1252") << "[config]\r\nnick=Jos\xE9 \x80\x96\r\n"_ba << u"nick"_s << u"José €–"_s;
    QTest::newRow("UTF-8 byte-order mark") << "\xEF\xBB\xBF[config]\r\nnick=Jos\xC3\xA9\r\n"_ba << u"nick"_s
                                           << u"José"_s;
    QTest::newRow("value cut to 2047") << "[config]\r\nnick=" + longValue + "\r\n" << u"nick"_s
                                       << QString(IniFile::maxValueLength, u'a');
    // The limit applies after the quotes are removed: 2047 characters between quotes are read
    // whole.
    QTest::newRow("quoted 2047 kept whole") << "[config]\r\nnick=\"" + QByteArray(2047, 'q') + "\"\r\n" << u"nick"_s
                                            << QString(2047, u'q');
    // A megabyte-long line does not stop the scan for later keys, and a megabyte value is cut to
    // the limit.
    QTest::newRow("1 MB line before the key") << "[config]\r\n" + megabyte + "\r\nnick=bob\r\n" << u"nick"_s
                                              << u"bob"_s;
    QTest::newRow("1 MB value") << "[config]\r\nnick=" + megabyte << u"nick"_s
                                << QString(IniFile::maxValueLength, u'x');
    // Null and invalid bytes around the lines do not stop the section or the key from being found.
    QTest::newRow("binary junk around") << "\x00\xFF\xFE\x81junk\x00\r\n[config]\x00\r\n\x01\x02\r\nnick=bob\r\n\xFF"_ba
                                        << u"nick"_s << u"bob"_s;
}

void TestIniFile::readsByTheClassicRules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(IniFile::fromBytes(bytes).value(config, key), expected);
}

void TestIniFile::setValueChangesOnlyTheKey_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file") << QByteArray() << u"nick"_s << u"bob"_s << "[config]\r\nnick=bob\r\n"_ba;
    // The replaced line becomes name=value, keeping the key as the file spells it and dropping its
    // blanks. Every other byte is kept.
    QTest::newRow("replace in place, file's spelling kept")
        << "; meu arquivo\r\n[outro]\r\nchave = valor\r\n\r\n[Config]\r\n  Nick = velho \r\n; fim\r\n"_ba << u"nick"_s
        << u"novo"_s << "; meu arquivo\r\n[outro]\r\nchave = valor\r\n\r\n[Config]\r\nNick=novo\r\n; fim\r\n"_ba;
    // A new key goes after the section's last non-blank line, here a comment, so the blank line
    // before the next section stays in place.
    QTest::newRow("new key after the section's last line")
        << "[config]\r\ngrupo=G\r\n; nota\r\n\r\n[outro]\r\na=1\r\n"_ba << u"nick"_s << u"bob"_s
        << "[config]\r\ngrupo=G\r\n; nota\r\nnick=bob\r\n\r\n[outro]\r\na=1\r\n"_ba;
    // A missing final line break is added before appending, and written lines end in CRLF.
    QTest::newRow("new key after a header at the end") << "[config]"_ba << u"nick"_s << u"bob"_s
                                                       << "[config]\r\nnick=bob\r\n"_ba;
    QTest::newRow("new key, no final line break") << "[config]\r\ngrupo=G"_ba << u"nick"_s << u"bob"_s
                                                  << "[config]\r\ngrupo=G\r\nnick=bob\r\n"_ba;
    QTest::newRow("new section at the end") << "[outro]\r\na=1"_ba << u"nick"_s << u"bob"_s
                                            << "[outro]\r\na=1\r\n[config]\r\nnick=bob\r\n"_ba;
    // The replaced line keeps its own CR ending, while the other lines keep LF.
    QTest::newRow("other line ends kept") << "[config]\nnick=a\rz=1\n"_ba << u"nick"_s << u"bob"_s
                                          << "[config]\nnick=bob\rz=1\n"_ba;
    QTest::newRow("first duplicate changed") << "[config]\r\nnick=um\r\nnick=dois\r\n"_ba << u"nick"_s << u"bob"_s
                                             << "[config]\r\nnick=bob\r\nnick=dois\r\n"_ba;
    // A same-named line before any header is left untouched, and only the key inside config
    // changes.
    QTest::newRow("key outside sections left alone") << "nick=fora\r\n[config]\r\nnick=a\r\n"_ba << u"nick"_s
                                                     << u"bob"_s << "nick=fora\r\n[config]\r\nnick=bob\r\n"_ba;
    // Values are written without quoting, so blanks and quotes around them are read back
    // differently.
    QTest::newRow("blanks and quotes written as typed") << "[config]\r\nnick=a\r\n"_ba << u"nick"_s
                                                        << u"  \"bob\" "_s << "[config]\r\nnick=  \"bob\" \r\n"_ba;
    QTest::newRow("Windows-1252") << QByteArray() << u"nick"_s << u"José €"_s
                                  << "[config]\r\nnick=Jos\xE9 \x80\r\n"_ba;
    // A character outside the code page is written as a decimal character reference.
    QTest::newRow("outside the code page") << QByteArray() << u"nick"_s << u"日"_s
                                           << "[config]\r\nnick=&#26085;\r\n"_ba;
    QTest::newRow("UTF-8 file stays UTF-8") << "\xEF\xBB\xBF[config]\r\nnick=a\r\n"_ba << u"nick"_s << u"José"_s
                                            << "\xEF\xBB\xBF[config]\r\nnick=Jos\xC3\xA9\r\n"_ba;
    // Each line break becomes one space, a CRLF pair counting as one, so a value can never add
    // lines.
    QTest::newRow("line breaks in a value") << QByteArray() << u"nick"_s << u"a\r\nb\nc"_s
                                            << "[config]\r\nnick=a b c\r\n"_ba;
    // Unreadable bytes are kept, and the new section is appended after them.
    QTest::newRow("junk kept") << "\x00\xFF\x81\r\n"_ba << u"nick"_s << u"bob"_s
                               << "\x00\xFF\x81\r\n[config]\r\nnick=bob\r\n"_ba;
}

void TestIniFile::setValueChangesOnlyTheKey()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    IniFile ini = IniFile::fromBytes(before);
    ini.setValue(config, key, value);
    QCOMPARE(ini.bytes(), after);
}

void TestIniFile::writtenValuesReadBack_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("plain") << u"Kalvoriano"_s << u"Kalvoriano"_s;
    QTest::newRow("blanks around are dropped") << u"  bob  "_s << u"bob"_s;
    // A lone space is trimmed away on reading, so it reads back as empty.
    QTest::newRow("a single space reads as empty") << u" "_s << QString();
    QTest::newRow("holding =") << u"a=b"_s << u"a=b"_s;
    QTest::newRow("address") << u"http://img.example/banner.png?x=1&y=2"_s << u"http://img.example/banner.png?x=1&y=2"_s;
    QTest::newRow("accents") << u"Ação Ñ ü"_s << u"Ação Ñ ü"_s;
}

void TestIniFile::writtenValuesReadBack()
{
    QFETCH(QString, written);
    QFETCH(QString, readBack);
    // writeIniValue returns an empty string on success and an error message otherwise.
    QCOMPARE(writeIniValue(path(), config, u"nick"_s, written), QString());
    QCOMPARE(IniFile::load(path()).value(config, u"nick"_s), readBack);
}

void TestIniFile::newFileHasTheThreeKeysInOrder()
{
    // For a missing file the three keys are written in the fixed order grupo, imggrupo, nick, with
    // the empty imggrupo included.
    QCOMPARE(writeGeneralSettings({u"Grupo X"_s, QString(), u"bob"_s}), QString());
    QCOMPARE(fileBytes(path()), "[config]\r\ngrupo=Grupo X\r\nimggrupo=\r\nnick=bob\r\n"_ba);
    const GeneralSettings read = readGeneralSettings();
    QCOMPARE(read.grupo, u"Grupo X"_s);
    QCOMPARE(read.imggrupo, QString());
    QCOMPARE(read.nick, u"bob"_s);
}

void TestIniFile::savingKeepsForeignSectionsAndComments()
{
    const QByteArray before = "; configuração do gerador\r\n"
                              "[janela]\r\nx = 10\r\ny=20\r\n\r\n"
                              "[CONFIG]\r\n"
                              "; meu grupo\r\n"
                              "Grupo = \"Antigo\"\r\n"
                              "extra=mantido\r\n"
                              "nick=velho\r\n"
                              "\r\n"
                              "[outro]\r\nnick=não mexer\r\n"_ba;
    putFile(path(), before);
    QCOMPARE(writeGeneralSettings({u"Novo"_s, u"http://i/g.png"_s, u"bob"_s}), QString());
    // The existing CONFIG section is reused. Grupo keeps its spelling but loses its blanks and
    // quotes, and nick is replaced. imggrupo, absent before, goes after the section's last
    // non-blank line, and the nick in outro is untouched.
    const QByteArray expected = "; configuração do gerador\r\n"
                                "[janela]\r\nx = 10\r\ny=20\r\n\r\n"
                                "[CONFIG]\r\n"
                                "; meu grupo\r\n"
                                "Grupo=Novo\r\n"
                                "extra=mantido\r\n"
                                "nick=bob\r\n"
                                "imggrupo=http://i/g.png\r\n"
                                "\r\n"
                                "[outro]\r\nnick=não mexer\r\n"_ba;
    QCOMPARE(fileBytes(path()), expected);
}

void TestIniFile::configFileIsBesideTheExecutable()
{
    // An empty path turns the override off, so configFilePath falls back to the executable's
    // folder whatever the working directory is.
    setConfigFilePath({});
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(u"config.ini"_s);
    QCOMPARE(configFilePath(), beside);
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QCOMPARE(configFilePath(), beside);
    QVERIFY(QDir::setCurrent(previous));
}

void TestIniFile::readOnlyFileIsReportedAndKept()
{
    const QByteArray before = "[config]\r\nnick=velho\r\n"_ba;
    putFile(path(), before);
    QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const QString error = writeGeneralSettings({u"G"_s, QString(), u"bob"_s});
    QVERIFY2(error.contains(QDir::toNativeSeparators(path())), qPrintable(error));
    // Error messages end with a full stop.
    QVERIFY(error.endsWith(u'.'));
    QCOMPARE(fileBytes(path()), before);
    // No temporary or backup file is left beside the kept file.
    QCOMPARE(entries(m_dir.path()), QStringList{u"config.ini"_s});
}

void TestIniFile::readOnlyDirectoryIsReported()
{
    // Root may create files in any directory whose permission bits forbid it,
    // so as root the stand-in is /proc, where nobody can create a file.
    QString target = path();
    if (geteuid() == 0)
        target = u"/proc/config.ini"_s;
    else
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    setConfigFilePath(target);

    const QString error = writeGeneralSettings({u"G"_s, QString(), u"bob"_s});
    QVERIFY2(error.contains(target), qPrintable(error));
    // The failed save creates nothing at the path it names.
    QVERIFY(!QFile::exists(target));
}

void TestIniFile::unreadableFileIsNotReplaced()
{
    // A config.ini that exists but cannot be read (here: it is a folder) must
    // not be replaced by a file holding only the new key.
    QVERIFY(QDir(m_dir.path()).mkdir(u"config.ini"_s));
    putFile(m_dir.filePath(u"config.ini/dentro.txt"_s), "guardado"_ba);

    const QString error = writeGeneralSettings({u"G"_s, QString(), u"bob"_s});
    QVERIFY2(error.contains(QDir::toNativeSeparators(path())), qPrintable(error));
    // The folder and its content survive the failed save unchanged.
    QVERIFY(QFileInfo(path()).isDir());
    QCOMPARE(fileBytes(m_dir.filePath(u"config.ini/dentro.txt"_s)), "guardado"_ba);
}

void TestIniFile::keysBeforeTheFailingOneStayWritten()
{
    putFile(path(), "[config]\r\nnick=velho\r\n"_ba);
    QString error;
    {
        // grupo fits under the limit; the long image address does not.
        const FileSizeLimit limit(4096);
        // grupo's line is appended first and stays under 4096 bytes. The imggrupo line alone is
        // over 8000 bytes and hits the limit.
        error = writeGeneralSettings({u"Novo"_s, u"http://"_s + QString(8000, u'i'), u"bob"_s});
    }
    QVERIFY2(error.contains(QDir::toNativeSeparators(path())), qPrintable(error));
    // Saving stops at the first key that fails. grupo stays written, neither imggrupo nor the new
    // nick is, and the file is not cut short.
    QCOMPARE(fileBytes(path()), "[config]\r\nnick=velho\r\ngrupo=Novo\r\n"_ba);
    // The failed write leaves no partial or temporary file in the folder.
    QCOMPARE(entries(m_dir.path()), QStringList{u"config.ini"_s});
}

void TestIniFile::corpusKeepsTheProperties_data()
{
    QTest::addColumn<QString>("file");
    // ROZEVUZ_INI_CORPUS is a folder path defined at build time. Each file in it becomes one row
    // named after the file.
    QDirIterator it(QStringLiteral(ROZEVUZ_INI_CORPUS), QDir::Files);
    int count = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
        ++count;
    }
    // An empty or missing corpus fails here instead of passing with no rows.
    QVERIFY2(count > 0, "the seed corpus is missing");
}

void TestIniFile::corpusKeepsTheProperties()
{
    QFETCH(QString, file);
    // Each corpus file is read whole, and one that cannot be read is checked as empty bytes.
    const QString problem = checkIniProperties(fileBytes(file));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
