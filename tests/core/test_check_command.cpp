// `rozevuz check FILE` run in process: what it prints, its exit status, the
// limit from config.ini, and the length counted as the forum counts it.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/commands/check_command.h"
#include "core/bbcode/post_length.h"
#include "core/files/settings.h"

using namespace Qt::StringLiterals;

// Runs the check command in this process with its output captured in two strings, against a fresh
// temporary folder per test.
class TestCheckCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reportsFindingsAndLength_data();
    void reportsFindingsAndLength();
    void refusesBadArguments_data();
    void refusesBadArguments();
    void limitComesFromConfig_data();
    void limitComesFromConfig();
    void lengthCountsWhatTheForumReceives_data();
    void lengthCountsWhatTheForumReceives();
    void counterAgainstTheLimit_data();
    void counterAgainstTheLimit();
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void readsAPipeNamedOnPurpose();
    void configThatIsNoFileDoesNotHang_data();
    void configThatIsNoFileDoesNotHang();
    void messagesStayOneLineOfText();

private:
    QString writePost(const QByteArray &bytes);
    void writeConfig(const QByteArray &bytes);
    int run(const QStringList &args);

    // Re-created by init for every test function and data row, so each starts with no post and no
    // config.ini.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Output and error text of runs since init; run appends, init clears.
    QString m_out;
    QString m_err;
};

void TestCheckCommand::init()
{
    // The config path is pointed into the new folder so a user's own config.ini is never read; a
    // test that wants one writes it with writeConfig.
    m_dir = std::make_unique<QTemporaryDir>();
    setConfigFilePath(m_dir->filePath(u"config.ini"_s));
    m_out.clear();
    m_err.clear();
}

void TestCheckCommand::cleanup()
{
    // The path is cleared before the folder it points into is removed.
    setConfigFilePath(QString());
    m_dir.reset();
}

QString TestCheckCommand::writePost(const QByteArray &bytes)
{
    // Every post goes to the same post.txt, replacing the one before.
    const QString path = m_dir->filePath(u"post.txt"_s);
    QFile file(path);
    // A failed write ends the whole test program with qFatal rather than failing one check.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the post");
    return path;
}

void TestCheckCommand::writeConfig(const QByteArray &bytes)
{
    // Writes at the path init set, so it needs init to have run.
    QFile file(configFilePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write config.ini");
}

int TestCheckCommand::run(const QStringList &args)
{
    // The streams write into m_out and m_err and flush when they are destroyed as run returns.
    QTextStream out(&m_out);
    QTextStream err(&m_err);
    // The return is the exit status: in the tests below 0 for a clean post within the limit, 1 for
    // findings or a post over it, 2 for refused arguments or input.
    return runCheckCommand(args, out, err);
}

void TestCheckCommand::reportsFindingsAndLength_data()
{
    QTest::addColumn<QByteArray>("post");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("status");
    // "[b]Ol\xe1[/b]\r\n" is 12 bytes: three for "[b]", three letters, four for "[/b]" and two for
    // CR LF; the single non-ASCII byte counts as one character. The limit prints with a dot
    // between thousands.
    QTest::newRow("clean") << QByteArray("[b]Ol\xe1[/b]\r\n") << QStringList{u": 12 caracteres, 12 bytes (limite: 60.000)"_s}
                           << 0;
    // "[/i]" starts at column 3 after two blanks, "[foo]" at column 8 after "[/i]" and a blank;
    // the file's 20 bytes are counted as they stand.
    QTest::newRow("findings")
        << QByteArray("[b]x\r\n  [/i] [foo]\r\n")
        << QStringList{u":1:1: tag sem fechamento [b]"_s, u":2:3: fechamento sem abertura [/i]"_s,
                       u":2:8: tag desconhecida [foo]"_s, u": 20 caracteres, 20 bytes (limite: 60.000)"_s}
        << 1;
    // Escape sequences, bells, NUL and DEL come from pastes and services,
    // never from typing; a tab is text.
    QTest::newRow("control characters")
        << QByteArray("[b]x\x1b[31m\x07[/b]\r\nDEL\x7f\tok\x00\r\n", 26)
        << QStringList{u":1:5: caractere de controle U+001B"_s, u":1:10: caractere de controle U+0007"_s,
                       u":2:4: caractere de controle U+007F"_s, u":2:8: caractere de controle U+0000"_s,
                       u": 26 caracteres, 26 bytes (limite: 60.000)"_s}
        << 1;
}

// Each expected line is prefixed with the post's path, and blank lines in the output are dropped
// before comparing.
void TestCheckCommand::reportsFindingsAndLength()
{
    QFETCH(QByteArray, post);
    QFETCH(QStringList, lines);
    QFETCH(int, status);
    const QString path = writePost(post);
    QCOMPARE(run({path}), status);
    QStringList expected;
    for (const QString &line : lines)
        expected.append(path + line);
    QCOMPARE(m_out.split(u'\n', Qt::SkipEmptyParts), expected);
    // Findings and the length go to standard output, never to standard error.
    QCOMPARE(m_err, QString());
}

void TestCheckCommand::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("firstLine");
    // Every error line begins with the command's name.
    QTest::newRow("no file") << QStringList() << u"rozevuz check: uso: rozevuz check ARQUIVO"_s;
    QTest::newRow("unknown option") << QStringList{u"--bogus"_s, u"x.txt"_s}
                                    << u"rozevuz check: opção desconhecida: --bogus"_s;
    QTest::newRow("two files") << QStringList{u"a.txt"_s, u"b.txt"_s} << u"rozevuz check: argumento inesperado: b.txt"_s;
    // Only the start is compared, since the system's reason follows the path.
    QTest::newRow("missing file") << QStringList{u"/nonexistent/post.txt"_s}
                                  << u"rozevuz check: não foi possível ler /nonexistent/post.txt: "_s;
    // The escape character prints as the four characters "\x1b", and the expected text ends with a
    // newline to show the line stops right after the option.
    QTest::newRow("control characters in an option") << QStringList{u"--\x1b[2Jx"_s, u"x.txt"_s}
                                                     << u"rozevuz check: opção desconhecida: --\\x1b[2Jx\n"_s;
}

void TestCheckCommand::refusesBadArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, firstLine);
    // Every refusal exits with 2 and prints nothing on standard output.
    QCOMPARE(run(args), 2);
    QVERIFY2(m_err.startsWith(firstLine), qPrintable(m_err));
    QCOMPARE(m_out, QString());
}

void TestCheckCommand::limitComesFromConfig_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<qsizetype>("limit");
    // With no config.ini the limit is 60000.
    QTest::newRow("no file") << QByteArray() << qsizetype(60000);
    QTest::newRow("set") << QByteArray("[config]\r\nnick=x\r\nlimite=10\r\n") << qsizetype(10);
    // Section and key match in any case, blanks around "=" are dropped and a pair of double quotes
    // is removed.
    QTest::newRow("blanks and quotes") << QByteArray("[Config]\r\nLIMITE = \"250\"\r\n") << qsizetype(250);
    // A value that is not a number, zero, or the key under another section all leave the default.
    QTest::newRow("not a number") << QByteArray("[config]\r\nlimite=muito\r\n") << qsizetype(60000);
    QTest::newRow("zero") << QByteArray("[config]\r\nlimite=0\r\n") << qsizetype(60000);
    QTest::newRow("other section") << QByteArray("[outra]\r\nlimite=10\r\n") << qsizetype(60000);
}

void TestCheckCommand::limitComesFromConfig()
{
    QFETCH(QByteArray, config);
    QFETCH(qsizetype, limit);
    // An empty row writes no file, which makes the "no file" case.
    if (!config.isEmpty())
        writeConfig(config);
    // postLengthLimit is asked directly, without running the command.
    QCOMPARE(postLengthLimit(), limit);
}

void TestCheckCommand::lengthCountsWhatTheForumReceives_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("characters");
    QTest::addColumn<qsizetype>("bytes");
    QTest::newRow("empty") << QString() << qsizetype(0) << qsizetype(0);
    // Each of the three line ends counts as CR LF: four letters plus three times two gives 10.
    QTest::newRow("line ends as CR LF") << u"a\nb\r\nc\rd"_s << qsizetype(10) << qsizetype(10);
    // Each of these five characters is one byte in the forum's code page.
    QTest::newRow("accents are one byte") << u"ação€"_s << qsizetype(5) << qsizetype(5);
    // A character outside the code page counts once as a character but as the bytes of its numeric
    // reference written out.
    QTest::newRow("outside the code page") << u"日"_s << qsizetype(1) << qsizetype(8);       // &#26085;
    // Counted by code point: this character's two UTF-16 units count as one character.
    QTest::newRow("outside the BMP") << u"😀"_s << qsizetype(1) << qsizetype(9);              // &#128512;
}

void TestCheckCommand::lengthCountsWhatTheForumReceives()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, characters);
    QFETCH(qsizetype, bytes);
    // measurePost takes text, not the file's bytes.
    const PostLength length = measurePost(text);
    QCOMPARE(length.characters, characters);
    QCOMPARE(length.bytes, bytes);
}

void TestCheckCommand::counterAgainstTheLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");
    // The limit is set to 100 through config.ini; 100 itself is within it, and only at 101 does
    // the status become 1 and the line say how far over.
    QTest::newRow("one below") << 99 << 0 << u"99 caracteres, 99 bytes (limite: 100)"_s;
    QTest::newRow("at the limit") << 100 << 0 << u"100 caracteres, 100 bytes (limite: 100)"_s;
    QTest::newRow("one over") << 101 << 1 << u"101 caracteres, 101 bytes: 1 caractere acima do limite de 100"_s;
}

void TestCheckCommand::counterAgainstTheLimit()
{
    QFETCH(int, size);
    QFETCH(int, status);
    QFETCH(QString, line);
    writeConfig("[config]\r\nlimite=100\r\n");
    // A post of `size` ASCII 'x' bytes, so characters and bytes are equal.
    const QString path = writePost(QByteArray(size, 'x'));
    QCOMPARE(run({path}), status);
    // With no findings the output is exactly one line: path, ": " and the count.
    QCOMPARE(m_out, path + u": "_s + line + u'\n');
}

// A device that never ends, a folder, and standard input from such a device
// are refused in one line before anything is read.
void TestCheckCommand::refusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("standardInput");
    QTest::addColumn<QString>("reason");
    QTest::newRow("/dev/zero") << u"/dev/zero"_s << QString() << u"não é um arquivo comum"_s;
    QTest::newRow("folder") << u"."_s << QString() << u"é uma pasta"_s;
    QTest::newRow("standard input from /dev/zero") << u"-"_s << u"/dev/zero"_s << u"não é um arquivo comum"_s;
}

void TestCheckCommand::refusesWhatIsNoFile()
{
    QFETCH(QString, path);
    QFETCH(QString, standardInput);
    QFETCH(QString, reason);
    // This process's own standard input is saved, since runCheckCommand runs here and "-" reads
    // it; it is put back right after the run, before the status and messages are checked.
    const int savedInput = ::dup(STDIN_FILENO);
    if (!standardInput.isEmpty()) {
        // Only the "-" row replaces standard input, with the device opened read-only.
        const int device = ::open(QFile::encodeName(standardInput).constData(), O_RDONLY);
        QVERIFY(device >= 0);
        ::dup2(device, STDIN_FILENO);
        ::close(device);
    }
    const int status = run({path});
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    QCOMPARE(status, 2);
    QVERIFY2(m_err.contains(reason), qPrintable(m_err));
    // Exactly one line on standard error: the refusal, with nothing read first.
    QCOMPARE(m_err.count(u'\n'), 1);
    QCOMPARE(m_out, QString());
}

// A FIFO named on the command line is read as the stream it is.
void TestCheckCommand::readsAPipeNamedOnPurpose()
{
    const QString fifo = m_dir->filePath(u"post.fifo"_s);
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // Opening a FIFO for writing waits for a reader, so the writer runs on its own thread while
    // run opens it for reading on this one; closing the file gives the reader its end of stream.
    std::thread writer([fifo] {
        QFile file(fifo);
        if (file.open(QIODevice::WriteOnly))
            file.write("[b]negrito\n");
    });
    const int status = run({fifo});
    // Joined before any check, so the thread is gone even when a check fails.
    writer.join();
    // Status 1 because "[b]" is never closed.
    QCOMPARE(status, 1);
    QVERIFY2(m_out.contains(u":1:1: tag sem fechamento [b]"_s), qPrintable(m_out));
}

// config.ini is read by the program itself: a FIFO or a device at its name is
// not read (it would hang every command, or fill the memory).
void TestCheckCommand::configThatIsNoFileDoesNotHang_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("link to /dev/zero") << u"zero"_s;
}

void TestCheckCommand::configThatIsNoFileDoesNotHang()
{
    QFETCH(QString, kind);
    // The FIFO or link is made at the config path set in init, before the command runs.
    const QByteArray config = QFile::encodeName(configFilePath());
    if (kind == u"fifo")
        QVERIFY(::mkfifo(config.constData(), 0600) == 0);
    else
        QVERIFY(::symlink("/dev/zero", config.constData()) == 0);
    // A FIFO with no writer never gives data and /dev/zero never ends; the command must still
    // finish with 0 and fall back to the default limit.
    QCOMPARE(run({writePost("[b]ok[/b]\n")}), 0);
    QVERIFY2(m_out.contains(u"limite: 60.000"_s), qPrintable(m_out));
}

// Tags and file names are the post's own text: no control character from
// them reaches the terminal, and each finding stays on its line.
void TestCheckCommand::messagesStayOneLineOfText()
{
    // The unknown tag's value holds two escape sequences, and "[b=" holds U+202E, a Unicode format
    // character rather than a control one.
    const QString path = writePost("[x=\"\x1b[2J\x1b[31mOWNED\"] [b=\u202e]x[/b]\n");
    QCOMPARE(run({path}), 1);
    const QStringList lines = m_out.split(u'\n', Qt::SkipEmptyParts);
    // The unknown tag, the bad value, its two escape characters and the length.
    QCOMPARE(lines.size(), 5);
    // Every printed character but the newline must be printable: no C0 control, no DEL and no
    // format character.
    for (const QChar c : m_out) {
        if (c != u'\n')
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7f && c.category() != QChar::Other_Format,
                     qPrintable(m_out));
    }
    // The escapes appear spelled out as text in the unknown tag's line.
    QVERIFY2(lines.first().contains(u"\\x1b[2J\\x1b[31mOWNED"_s), qPrintable(lines.first()));
}

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "test_check_command.moc"
