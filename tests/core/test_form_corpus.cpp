// The fuzzers' seed corpus for the form-file reader and the compose path,
// replayed through the same property checks the fuzzers make.
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "form_properties.h"
#include "core/files/settings.h"
#include "test_support.h"

class TestFormCorpus : public QObject
{
    Q_OBJECT

private slots:
    void corpusKeepsTheProperties_data();
    void corpusKeepsTheProperties();
    void cleanupTestCase();
};

// One row per file in the ROZEVUZ_FORM_CORPUS folder, named after the file. Subfolders are not
// walked, and an empty or missing folder fails instead of passing with zero rows.
void TestFormCorpus::corpusKeepsTheProperties_data()
{
    QTest::addColumn<QString>("file");
    QDirIterator it(QStringLiteral(ROZEVUZ_FORM_CORPUS), QDir::Files);
    int count = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
        ++count;
    }
    QVERIFY2(count > 0, "the seed corpus is missing");
}

// Each seed goes through the form-file checks and then the compose checks, which get a fresh
// temporary folder so no seed sees another seed's output.
void TestFormCorpus::corpusKeepsTheProperties()
{
    QFETCH(QString, file);
    const QByteArray bytes = testsupport::readBytes(file);
    QString problem = checkFormFileProperties(bytes);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTemporaryDir work;
    QVERIFY(work.isValid());
    problem = checkComposeProperties(bytes, work.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Clears the settings file path after the last row so it does not carry over past this test case.
void TestFormCorpus::cleanupTestCase()
{
    setConfigFilePath({});
}

QTEST_GUILESS_MAIN(TestFormCorpus)
#include "test_form_corpus.moc"
