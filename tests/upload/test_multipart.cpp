// The multipart body read from its file as it goes out: the bytes a browser's
// form sends, however the network reads them.
#include <QTemporaryDir>
#include <QTest>

#include "core/upload/multipart.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

class TestMultipart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString fileWith(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(u"foto.png"_s);
        testsupport::writeBytes(path, bytes);
        return path;
    }

    static MultipartForm catboxLikeForm()
    {
        MultipartForm form("----limite");
        form.addField("reqtype", "fileupload");
        form.setFile("fileToUpload", u"ção \"1\".png"_s, "image/png");
        return form;
    }

    // The body as it was built in memory before it was streamed.
    static QByteArray wholeBody(const QByteArray &content)
    {
        return "------limite\r\nContent-Disposition: form-data; name=\"reqtype\"\r\n\r\nfileupload\r\n"
               "------limite\r\nContent-Disposition: form-data; name=\"fileToUpload\"; filename=\""
               + u"ção '1'.png"_s.toUtf8() + "\"\r\nContent-Type: image/png\r\n\r\n" + content
               + "\r\n------limite--\r\n";
    }

    static QByteArray readInSteps(QIODevice &device, qint64 step)
    {
        QByteArray read;
        QByteArray buffer(step, Qt::Uninitialized);
        for (qint64 got; (got = device.read(buffer.data(), step)) > 0;)
            read += buffer.first(got);
        return read;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Read a byte, a few bytes or big blocks at a time, across the parts'
    // edges, the body is the same.
    void readsTheWholeBodyInAnySteps_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("step");
        const QByteArray picture = "\x89PNG\r\n\x1a\n\x00\x01\x02 imagem"_ba + QByteArray(70'000, 'p');
        QTest::newRow("a byte at a time") << picture << qint64(1);
        QTest::newRow("seven bytes") << picture << qint64(7);
        QTest::newRow("16 KiB") << picture << qint64(16 * 1024);
        QTest::newRow("all at once") << picture << qint64(1 << 20);
        QTest::newRow("an empty file") << QByteArray() << qint64(5);
    }

    void readsTheWholeBodyInAnySteps()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, step);
        MultipartBody body(catboxLikeForm(), fileWith(content));
        QVERIFY(body.isOpen());
        QVERIFY(!body.isSequential());
        QCOMPARE(body.size(), wholeBody(content).size());
        QCOMPARE(readInSteps(body, step), wholeBody(content));
        QVERIFY(body.atEnd());
    }

    // The network starts again from the start (a redirect, a resend), or
    // from anywhere.
    void readsAgainFromWhereItIsSet()
    {
        const QByteArray content = QByteArray(10'000, 'x') + "fim";
        MultipartBody body(catboxLikeForm(), fileWith(content));
        const QByteArray expected = wholeBody(content);
        QCOMPARE(body.readAll(), expected);
        QVERIFY(body.reset());
        QCOMPARE(body.read(40), expected.first(40));
        QVERIFY(body.seek(expected.size() - 20));
        QCOMPARE(body.readAll(), expected.last(20));
        QVERIFY(body.seek(150));
        QCOMPARE(body.read(9000), expected.sliced(150, 9000));
        QVERIFY(!body.seek(expected.size() + 1));
    }

    void unreadableFileIsSaid()
    {
        MultipartBody body(catboxLikeForm(), m_dir.filePath(u"não existe.png"_s));
        QVERIFY(!body.isOpen());
        QVERIFY(!body.errorString().isEmpty());
    }

    // A file cut short after the body was opened fails the read instead of
    // sending less than the length told to the server.
    void fileCutShortIsAnError()
    {
        const QString path = fileWith(QByteArray(5000, 'x'));
        MultipartBody body(catboxLikeForm(), path);
        QVERIFY(body.isOpen());
        testsupport::writeBytes(path, "curto");
        const QByteArray read = body.readAll();
        QVERIFY(read.startsWith(QByteArray(catboxLikeForm().head() + "curto")));
        QVERIFY(read.size() < body.size());
        QVERIFY(body.read(1).isEmpty());
        QVERIFY(!body.atEnd());
    }
};

QTEST_GUILESS_MAIN(TestMultipart)
#include "test_multipart.moc"
