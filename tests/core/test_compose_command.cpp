// `rozevuz compose` as a user scripts it: the real executable, no display.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "test_support.h"

using namespace Qt::StringLiterals;
using testsupport::dataPath;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

struct Run
{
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
    void missingRequiredFieldNamesTheControl();
    void badFormFile_data();
    void badFormFile();
    void unwritableOutput();
    void withoutADisplay();

private:
    Run compose(const QStringList &args);
    Run rozevuz(const QStringList &args);
    QString formFile(const QByteArray &json);

    QTemporaryDir m_dir;
};

void TestComposeCommand::init()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
}

Run TestComposeCommand::compose(const QStringList &args)
{
    return rozevuz(QStringList{u"compose"_s} + args);
}

Run TestComposeCommand::rozevuz(const QStringList &args)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ROZEVUZ_BINARY), args);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QString TestComposeCommand::formFile(const QByteArray &json)
{
    const QString path = m_dir.filePath(u"form.json"_s);
    writeBytes(path, json);
    return path;
}

void TestComposeCommand::writesTempcodInTheWorkingDirectory()
{
    const Run run = compose({dataPath(u"TabSheet1/full.json"_s)});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(readBytes(m_dir.filePath(u"tempcod.txt"_s)), readBytes(dataPath(u"TabSheet1/full.txt"_s)));
}

void TestComposeCommand::writesToTheNamedFileOrStandardOutput()
{
    Run run = compose({dataPath(u"TabSheet1/minimal.json"_s), u"-o"_s, u"post.txt"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readBytes(m_dir.filePath(u"post.txt"_s)), readBytes(dataPath(u"TabSheet1/minimal.txt"_s)));
    QVERIFY(!QFile::exists(m_dir.filePath(u"tempcod.txt"_s)));

    run = compose({dataPath(u"TabSheet1/outside_code_page.json"_s), u"-o"_s, u"-"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, readBytes(dataPath(u"TabSheet1/outside_code_page.txt"_s)));
    QVERIFY(!QFile::exists(m_dir.filePath(u"tempcod.txt"_s)));
}

void TestComposeCommand::missingRequiredFieldNamesTheControl()
{
    const QString form = formFile(R"({"tab": "TabSheet1", "fields": {"edt_nomenot": "A",
                                      "mem_conteudonot": "\nsegunda linha"}})"_ba);
    const Run run = compose({form});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("mem_conteudonot"), run.err.constData());
    QVERIFY(!QFile::exists(m_dir.filePath(u"tempcod.txt"_s)));
}

void TestComposeCommand::badFormFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("mentions");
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

    // Text from the file shows escaped and cut short, on one line.
    QTest::newRow("control characters in a control's name")
        << "{\"tab\": \"TabSheet1\", \"fields\": {\"edt_\\u001b[31mred\\nline\\u0000x\\u202e\": \"x\"}}"_ba
        << R"(edt_\x1b[31mred\nline\x00x\u202e)"_ba;
    QTest::newRow("control characters in the tab's name")
        << "{\"tab\": \"Tab\\r\\nSheet\\t1\", \"fields\": {}}"_ba << R"(Tab\r\nSheet\t1)"_ba;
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
    QTest::newRow("index of 0.5")
        << R"({"tab": "tbs_filmes", "fields": {"cbb_qualidadefilme": {"text": "x", "index": 0.5}}})"_ba
        << "cbb_qualidadefilme"_ba;
}

void TestComposeCommand::badFormFile()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, mentions);
    const Run run = compose({formFile(json)});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(mentions), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.size() < 400, "the message is not cut short");
    for (const char c : run.err.chopped(1))
        QVERIFY2(uchar(c) >= 0x20 && c != 0x7f, "a control character reached the terminal");
    QVERIFY(!QFile::exists(m_dir.filePath(u"tempcod.txt"_s)));
}

void TestComposeCommand::unwritableOutput()
{
    Run run = compose({m_dir.filePath(u"missing.json"_s)});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("missing.json"), run.err.constData());

    run = compose({dataPath(u"TabSheet1/minimal.json"_s), u"-o"_s, m_dir.filePath(u"no/such/dir/post.txt"_s)});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("post.txt"), run.err.constData());
}

// Where there is no display, --help and --version still answer and a plain
// start says why it cannot open its window, in one line.
void TestComposeCommand::withoutADisplay()
{
    Run run = rozevuz({u"--version"_s});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("rozevuz "), run.out.constData());
    run = rozevuz({u"--help"_s});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("compose"));
    run = rozevuz({});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains("DISPLAY"), run.err.constData());
}

QTEST_GUILESS_MAIN(TestComposeCommand)
#include "test_compose_command.moc"
