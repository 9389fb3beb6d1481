// `rozevuz compose` as a user scripts it: the real executable, no display.
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "test_support.h"

using namespace Qt::StringLiterals;
using testsupport::dataPath;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// What one run of a program gave: exit code, standard output and error.
struct Run
{
    // Stays -1 when the run timed out or did not exit normally, which fails any exit-code check.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

class TestComposeCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesTempcodInTheWorkingDirectory();
    void writesToTheNamedFileOrStandardOutput();
    void bigFormReadsAsAPipedOne();
    void missingRequiredFieldNamesTheControl();
    void badFormFile_data();
    void badFormFile();
    void unwritableOutput();
    void withoutADisplay();
    void streamsAreWrittenAsStreams_data();
    void streamsAreWrittenAsStreams();
    void processSubstitutionGetsThePost();
    void otherSpecialFilesAreRefused_data();
    void otherSpecialFilesAreRefused();
    void closedStandardOutputIsSaidSo();
    void inputThatIsNoFileIsRefused_data();
    void inputThatIsNoFileIsRefused();

private:
    Run shell(const QString &command);
    Run runWithoutDisplay(const QString &program, const QStringList &args, const QHash<QString, QString> &extra);
    Run compose(const QStringList &args);
    Run rozevuz(const QStringList &args);
    QString formFile(const QByteArray &json);

    // One folder for every test function; init empties it so each test sees only its own files.
    QTemporaryDir m_dir;
};

void TestComposeCommand::init()
{
    QVERIFY(m_dir.isValid());
    // Removing and re-making the folder keeps tests that list its files exactly from seeing
    // earlier ones.
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
}

Run TestComposeCommand::compose(const QStringList &args)
{
    // compose's arguments follow the subcommand's name.
    return rozevuz(QStringList{u"compose"_s} + args);
}

Run TestComposeCommand::rozevuz(const QStringList &args)
{
    // ROZEVUZ_BINARY, given by the build, is the program under test.
    return runWithoutDisplay(QStringLiteral(ROZEVUZ_BINARY), args, {});
}

// The program (or a shell) as a script runs it: in the test's folder, with no
// display; `extra` adds to the environment.
Run TestComposeCommand::runWithoutDisplay(const QString &program, const QStringList &args,
                                          const QHash<QString, QString> &extra)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With DISPLAY and QT_QPA_PLATFORM gone the program finds no display and cannot open a window.
    env.remove(u"DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    // Entries in `extra` replace same-named ones from the system.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    process.start(program, args);
    // Thirty seconds at most; a hung run gives a Run with exit code -1 and no output.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// A command line as a user types it in bash, with the program as $APP.
Run TestComposeCommand::shell(const QString &command)
{
    // bash -c runs the line in the test folder; APP and FORM let it name the program and a small
    // form without pasting paths into the command.
    return runWithoutDisplay(u"bash"_s, {u"-c"_s, command},
                             {{u"APP"_s, QStringLiteral(ROZEVUZ_BINARY)},
                              {u"FORM"_s, dataPath(u"TabSheet1/minimal.json"_s)}});
}

QString TestComposeCommand::formFile(const QByteArray &json)
{
    // Always form.json in the test folder, so compose can also be given the relative name.
    const QString path = m_dir.filePath(u"form.json"_s);
    writeBytes(path, json);
    return path;
}

void TestComposeCommand::writesTempcodInTheWorkingDirectory()
{
    // Without -o the post goes to tempcod.txt in the working directory, byte for byte the expected
    // file.
    const Run run = compose({dataPath(u"TabSheet1/full.json"_s)});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(readBytes(m_dir.filePath(u"tempcod.txt"_s)), readBytes(dataPath(u"TabSheet1/full.txt"_s)));
}

void TestComposeCommand::writesToTheNamedFileOrStandardOutput()
{
    // A relative output name resolves in the working directory, and naming one means no
    // tempcod.txt.
    Run run = compose({dataPath(u"TabSheet1/minimal.json"_s), u"-o"_s, u"post.txt"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readBytes(m_dir.filePath(u"post.txt"_s)), readBytes(dataPath(u"TabSheet1/minimal.txt"_s)));
    QVERIFY(!QFile::exists(m_dir.filePath(u"tempcod.txt"_s)));

    // "-" sends the post to standard output, here for a form with text outside the code page.
    run = compose({dataPath(u"TabSheet1/outside_code_page.json"_s), u"-o"_s, u"-"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, readBytes(dataPath(u"TabSheet1/outside_code_page.txt"_s)));
    QVERIFY(!QFile::exists(m_dir.filePath(u"tempcod.txt"_s)));
}

// A big form file is mapped rather than read; through a pipe it is read.
// Both give the same post, holding the whole memo as the forum's code page
// writes it.
void TestComposeCommand::bigFormReadsAsAPipedOne()
{
    const QByteArray line = R"(Ação e \u201caspas\u201d \u00e0 parte \u2603 fim)"_ba;
    QByteArray memo;
    // Lines end with CR LF, LF and CR in turn until the memo passes 3 MiB.
    for (int i = 0; memo.size() < 3 * 1024 * 1024; ++i)
        memo += line + (i % 3 == 0 ? R"(\r\n)"_ba : i % 3 == 1 ? R"(\n)"_ba : R"(\r)"_ba);
    // The memo's line ends are JSON escapes too, as a raw newline may not stand inside a JSON
    // string.
    formFile(R"({"tab": "TabSheet1", "fields": {"edt_nomenot": "Grande", "edt_nick": "fulano", "mem_conteudonot": ")"_ba
             + memo + R"("}})"_ba);

    // Named on the command line the file is mapped; through cat and "-" it is read from a pipe.
    const Run mapped = compose({u"form.json"_s, u"-o"_s, u"-"_s});
    QVERIFY2(mapped.exitCode == 0, mapped.err.constData());
    const Run piped = shell(u"cat form.json | \"$APP\" compose - -o -"_s);
    QVERIFY2(piped.exitCode == 0, piped.err.constData());
    // Sizes first, so a mismatch reports two numbers; QVERIFY then compares the bytes without
    // printing megabytes.
    QCOMPARE(mapped.out.size(), piped.out.size());
    QVERIFY(mapped.out == piped.out);
    // Every kind of line end must become CR LF and the character outside the code page its numeric
    // reference; three such lines in a row cover all three kinds of line end.
    const QByteArray encodedLine = "A\xe7\xe3o e \x93" "aspas\x94 \xe0 parte &#9731; fim\r\n";
    QVERIFY(mapped.out.contains(encodedLine.repeated(3)));

    // Written into a file as it is composed, a piece at a time, the post is
    // the same, and no temporary file is left beside it.
    QVERIFY(writeBytes(m_dir.filePath(u"post.txt"_s), "antigo\r\n"_ba));
    // post.txt already holds older bytes, so this shows they are replaced.
    const Run written = compose({u"form.json"_s, u"-o"_s, u"post.txt"_s});
    QVERIFY2(written.exitCode == 0, written.err.constData());
    QVERIFY(readBytes(m_dir.filePath(u"post.txt"_s)) == mapped.out);
    // Hidden files are listed too, so a leftover temporary of any name shows up.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"form.json"_s, u"post.txt"_s}));

    // A device that takes nothing fails it part-way: the reason is said.
    if (QFile::exists(u"/dev/full"_s)) {
        // /dev/full refuses every write for lack of space; where it is missing this part is
        // skipped.
        const Run full = compose({u"form.json"_s, u"-o"_s, u"/dev/full"_s});
        // Exit code 3 is for output that cannot be written, as in unwritableOutput.
        QCOMPARE(full.exitCode, 3);
        QVERIFY2(full.err.contains("/dev/full") && full.err.contains("não há espaço livre"), full.err.constData());
    }
}

void TestComposeCommand::missingRequiredFieldNamesTheControl()
{
    // The form has no edt_nick and its memo begins with an empty line.
    const QString form = formFile(R"({"tab": "TabSheet1", "fields": {"edt_nomenot": "A",
                                      "mem_conteudonot": "\nsegunda linha"}})"_ba);
    // Exit code 1 for a form that reads but fails the tab's requirements, naming the control.
    Run run = compose({form});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("mem_conteudonot"), run.err.constData());
    QVERIFY(!QFile::exists(m_dir.filePath(u"tempcod.txt"_s)));

    // Nothing is written anywhere: an older post stays, standard output stays empty.
    QVERIFY(writeBytes(m_dir.filePath(u"post.txt"_s), "antigo\r\n"_ba));
    // Nothing is opened for output, so post.txt keeps its old bytes.
    run = compose({form, u"-o"_s, u"post.txt"_s});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readBytes(m_dir.filePath(u"post.txt"_s)), "antigo\r\n"_ba);
    run = compose({form, u"-o"_s, u"-"_s});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
}

void TestComposeCommand::badFormFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("mentions");
    // Each row must be refused with exit code 2 and the given bytes in the message.
    QTest::newRow("not JSON") << "{\"tab\": "_ba << "JSON"_ba;
    QTest::newRow("not an object") << "[1, 2]"_ba << "objeto"_ba;
    QTest::newRow("no tab") << R"({"fields": {}})"_ba << "tab"_ba;
    QTest::newRow("unknown tab") << R"({"tab": "tbs_inexistente", "fields": {}})"_ba << "tbs_inexistente"_ba;
    QTest::newRow("control not on the tab")
        << R"({"tab": "TabSheet1", "fields": {"edt_nomefilme": "x"}})"_ba << "edt_nomefilme"_ba;
    QTest::newRow("number for a text")
        << R"({"tab": "TabSheet1", "fields": {"edt_nomenot": 5}})"_ba << "edt_nomenot"_ba;
    QTest::newRow("boolean for a memo")
        << R"({"tab": "TabSheet1", "fields": {"mem_conteudonot": true}})"_ba << "mem_conteudonot"_ba;
    QTest::newRow("fields not an object") << R"({"tab": "TabSheet1", "fields": "x"})"_ba << "fields"_ba;
    QTest::newRow("unknown key") << R"({"tab": "TabSheet1", "campos": {}})"_ba << "campos"_ba;
    QTest::newRow("index past the items, written whole")
        << R"({"tab": "tbs_filmes", "fields": {"cbb_qualidadefilme": {"text": "x", "index": 2147483647}}})"_ba
        << "índice 2147483647"_ba;
    // A raw escape byte may not stand inside a JSON string, so this is a JSON error.
    QTest::newRow("raw escape in the title")
        << "{\"tab\": \"TabSheet1\", \"fields\": {\"edt_nomenot\": \"a\x1b[31mb\"}}"_ba << "JSON"_ba;

    // Text from the file shows escaped and cut short, on one line.
    QTest::newRow("control characters in a control's name")
        << "{\"tab\": \"TabSheet1\", \"fields\": {\"edt_\\u001b[31mred\\nline\\u0000x\\u202e\": \"x\"}}"_ba
        << R"(edt_\x1b[31mred\nline\x00x\u202e)"_ba;
    QTest::newRow("control characters in the tab's name")
        << "{\"tab\": \"Tab\\r\\nSheet\\t1\", \"fields\": {}}"_ba << R"(Tab\r\nSheet\t1)"_ba;
    // A 5 MiB name: the message must show at least 60 of its letters yet stay under 400 bytes.
    const QByteArray hugeKey(5 * 1024 * 1024, 'k');
    QTest::newRow("5 MB control name")
        << "{\"tab\": \"TabSheet1\", \"fields\": {\"" + hugeKey + "\": \"x\"}}" << QByteArray(60, 'k');
    QTest::newRow("5 MB key") << "{\"tab\": \"TabSheet1\", \"" + hugeKey + "\": 1}" << QByteArray(60, 'k');

    // A key given twice is ambiguous, wherever it stands.
    QTest::newRow("repeated tab")
        << R"({"tab": "TabSheet1", "fields": {}, "tab": "tbs_filmes"})"_ba << "repetida no arquivo: tab"_ba;
    QTest::newRow("repeated fields")
        << R"({"tab": "TabSheet1", "fields": {}, "fields": {"edt_nomenot": "A"}})"_ba << "repetida no arquivo: fields"_ba;
    QTest::newRow("repeated control")
        << R"({"tab": "TabSheet1", "fields": {"edt_nomenot": "A", "edt_nick": "b", "edt_nomenot": "B"}})"_ba
        << "repetida no arquivo: edt_nomenot"_ba;
    QTest::newRow("repeated control, one spelled with an escape")
        << R"({"tab": "TabSheet1", "fields": {"edt_nomenot": "A", "edt_nomeno\u0074": "B"}})"_ba
        << "repetida no arquivo: edt_nomenot"_ba;

    // An index far beyond int's range is checked, not converted.
    QTest::newRow("index of 1e300")
        << R"({"tab": "tbs_filmes", "fields": {"cbb_qualidadefilme": {"text": "x", "index": 1e300}}})"_ba
        << "cbb_qualidadefilme"_ba;
    QTest::newRow("index of -1e300")
        << R"({"tab": "tbs_filmes", "fields": {"cbb_qualidadefilme": {"text": "x", "index": -1e300}}})"_ba
        << "cbb_qualidadefilme"_ba;
    // A fractional index is refused as well.
    QTest::newRow("index of 0.5")
        << R"({"tab": "tbs_filmes", "fields": {"cbb_qualidadefilme": {"text": "x", "index": 0.5}}})"_ba
        << "cbb_qualidadefilme"_ba;
}

void TestComposeCommand::badFormFile()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, mentions);
    const Run run = compose({formFile(json)});
    // Every bad form exits with 2, in one line under 400 bytes.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(mentions), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.size() < 400, "the message is not cut short");
    // The final newline is left out; every other byte must be 0x20 or above and not DEL.
    for (const char c : run.err.chopped(1))
        QVERIFY2(uchar(c) >= 0x20 && c != 0x7f, "a control character reached the terminal");
    // No post is written for a bad form.
    QVERIFY(!QFile::exists(m_dir.filePath(u"tempcod.txt"_s)));
}

void TestComposeCommand::unwritableOutput()
{
    // An input that cannot be read exits with 2.
    Run run = compose({m_dir.filePath(u"missing.json"_s)});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("missing.json"), run.err.constData());

    // An output inside a missing folder exits with 3 and names the file.
    run = compose({dataPath(u"TabSheet1/minimal.json"_s), u"-o"_s, m_dir.filePath(u"no/such/dir/post.txt"_s)});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("post.txt"), run.err.constData());
}

// Where there is no display, --help and --version still answer and a plain
// start says why it cannot open its window, in one line.
void TestComposeCommand::withoutADisplay()
{
    // --version and --help answer on standard output with status 0 even with no display.
    Run run = rozevuz({u"--version"_s});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("rozevuz "), run.out.constData());
    run = rozevuz({u"--help"_s});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("compose"));
    // With no arguments the program would open its window: here it exits with 1 and one line
    // naming DISPLAY.
    run = rozevuz({});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains("DISPLAY"), run.err.constData());
}

// A character device, a FIFO with a reader waiting and the program's own
// standard output get the post as a stream and stay what they are.
void TestComposeCommand::streamsAreWrittenAsStreams_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("character device") << u"device"_s;
    QTest::newRow("FIFO with a reader") << u"fifo"_s;
    QTest::newRow("/dev/stdout") << u"stdout"_s;
}

void TestComposeCommand::streamsAreWrittenAsStreams()
{
    QFETCH(QString, kind);
    const QByteArray post = readBytes(dataPath(u"TabSheet1/minimal.txt"_s));
    const QString target = m_dir.filePath(u"saida"_s);
    const QByteArray encoded = QFile::encodeName(target);
    Run run;
    if (kind == u"device") {
        // The same device as /dev/null, under a name of the test's own.
        if (::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device needs root (and a file system that allows devices)");
        // Written straight to the device, which takes the post and stays a device.
        run = compose({dataPath(u"TabSheet1/minimal.json"_s), u"-o"_s, target});
    } else if (kind == u"fifo") {
        QVERIFY(::mkfifo(encoded.constData(), 0600) == 0);
        // cat reads the FIFO in the background so the program's open for writing finds a reader;
        // the status is kept before wait so the script exits with the program's status, not cat's.
        run = shell(u"cat saida > leitor.txt & \"$APP\" compose \"$FORM\" -o saida; status=$?; wait; exit $status"_s);
        QCOMPARE(readBytes(m_dir.filePath(u"leitor.txt"_s)), post);
    } else {
        // Through "| cat", /dev/stdout is a pipe rather than a terminal or file.
        run = shell(u"\"$APP\" compose \"$FORM\" -o /dev/stdout | cat"_s);
        QCOMPARE(run.out, post);
    }
    QVERIFY2(run.exitCode == 0, run.err.constData());
    struct stat status;
    if (kind != u"stdout") {
        // lstat does not follow links: the target must still be the same character device or FIFO,
        // not a regular file put in its place.
        QCOMPARE(::lstat(encoded.constData(), &status), 0);
        QVERIFY(kind == u"device" ? S_ISCHR(status.st_mode) : S_ISFIFO(status.st_mode));
    }
    // No temporary named after the target is left; System brings special files into the listing.
    QCOMPARE(QDir(m_dir.path()).entryList({u"saida.*"_s}, QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

void TestComposeCommand::processSubstitutionGetsThePost()
{
    const QByteArray post = readBytes(dataPath(u"TabSheet1/minimal.txt"_s));
    // >(...) gives the program a path to a pipe read by wc.
    const Run run = shell(u"\"$APP\" compose \"$FORM\" -o >(wc -c > contados.txt); status=$?; wait; exit $status"_s);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // QTRY_COMPARE retries, as wc may still be writing contados.txt when bash returns; trimmed
    // drops wc's blanks and newline.
    QTRY_COMPARE(readBytes(m_dir.filePath(u"contados.txt"_s)).trimmed(), QByteArray::number(post.size()));
}

void TestComposeCommand::otherSpecialFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("folder") << u"folder"_s << "é uma pasta"_ba;
    QTest::newRow("folder with a slash") << u"folder/"_s << "é uma pasta"_ba;
    QTest::newRow("block device") << u"block"_s << "não é um arquivo comum"_ba;
}

void TestComposeCommand::otherSpecialFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, reason);
    const QString target = m_dir.filePath(u"saida"_s);
    const QByteArray encoded = QFile::encodeName(target);
    if (kind == u"block") {
        if (::mknod(encoded.constData(), S_IFBLK | 0600, makedev(7, 200)) != 0)
            QSKIP("making a device needs root (and a file system that allows devices)");
    } else {
        QVERIFY(QDir().mkpath(target));
    }
    // The "folder/" row names the same folder with a trailing slash.
    const Run run = compose({dataPath(u"TabSheet1/minimal.json"_s), u"-o"_s, kind == u"folder/" ? target + u'/' : target});
    // Refused with exit 3 in one line, and the target must still be the folder or block device it
    // was.
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains(reason), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    struct stat status;
    QCOMPARE(::lstat(encoded.constData(), &status), 0);
    QVERIFY(kind == u"block" ? S_ISBLK(status.st_mode) : S_ISDIR(status.st_mode));
}

// With standard output closed the post went into whatever the program had
// opened under its number; now the command says the output is closed.
void TestComposeCommand::closedStandardOutputIsSaidSo()
{
    // ">&-" starts the program with file descriptor 1 closed; it must exit with 3 and say so on
    // standard error.
    const Run run = shell(u"\"$APP\" compose \"$FORM\" -o - >&-"_s);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("a saída padrão está fechada"), run.err.constData());
}

// A form file is read with a bound, and only from a file, a pipe or a
// terminal: a device that never ends is refused before it is read.
void TestComposeCommand::inputThatIsNoFileIsRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("named device") << u"\"$APP\" compose /dev/zero"_s;
    QTest::newRow("device as standard input") << u"\"$APP\" compose - < /dev/zero"_s;
    QTest::newRow("folder") << u"\"$APP\" compose ."_s;
}

void TestComposeCommand::inputThatIsNoFileIsRefused()
{
    QFETCH(QString, command);
    const Run run = shell(command);
    // Refused with exit 2 in one line, before anything is read.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains("não é um arquivo comum") || run.err.contains("é uma pasta"), run.err.constData());
}

QTEST_GUILESS_MAIN(TestComposeCommand)
#include "test_compose_command.moc"
