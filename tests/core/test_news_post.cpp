// The news post through the composition core, as the compose command builds it.
#include <QTest>

#include "registered_tab.h"
#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "news_cases.h"
#include "core/tabs/tabs.h"
#include "test_support.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;
using testsupport::dataPath;
using testsupport::readBytes;

// post and refused take their rows from addNewsPostRows and addNewsRefusalRows; the other slots
// each build their own form.
class TestNewsPost : public QObject
{
    Q_OBJECT

private slots:
    void post_data() { addNewsPostRows(); }
    void post();
    void refused_data() { addNewsRefusalRows(); }
    void refused();
    void twiceGivesTheSameBytes();
    void resetRestoresTheDefaults();
    void exitHandlersRepaintTheirTargets();
};

// An empty string from composeTopic means no field was refused. The buffer must then match the
// golden file byte for byte.
void TestNewsPost::post()
{
    QFETCH(QString, formFile);
    QFETCH(QString, golden);
    FormFile file;
    QString error;
    QVERIFY2(parseFormFile(readBytes(dataPath(formFile)), file, error), qPrintable(error));
    TopicBuffer buffer;
    QCOMPARE(composeTopic(*file.tab, file.form, buffer), QString());
    const QByteArray expected = readBytes(dataPath(golden));
    // This keeps an empty golden file from passing against an empty buffer.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(buffer.bytes(), expected);
}

// Only the title and content are set on a fresh TabSheet1 form. composeTopic returns the name of
// the refused field, which also ends up highlighted and focused.
void TestNewsPost::refused()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, highlighted);
    MemoryForm form(testsupport::registeredTab(u"TabSheet1"_s).fields);
    form.setText(u"edt_nomenot"_s, title);
    form.setText(u"mem_conteudonot"_s, content);
    TopicBuffer buffer;
    buffer.add(u"the previous post"_s);
    QCOMPARE(composeTopic(testsupport::registeredTab(u"TabSheet1"_s), form, buffer), highlighted);
    QVERIFY(form.isHighlighted(highlighted));
    QCOMPARE(form.focused(), highlighted);
    // TopicBuffer::add writes its text followed by CRLF. A refused compose leaves the earlier
    // entry as the only content.
    QCOMPARE(buffer.bytes(), "the previous post\r\n"_ba);
}

// The same form is composed into two fresh buffers and must give equal bytes. No state carried
// between calls may change the output.
void TestNewsPost::twiceGivesTheSameBytes()
{
    FormFile file;
    QString error;
    QVERIFY(parseFormFile(readBytes(dataPath(u"TabSheet1/full.json"_s)), file, error));
    TopicBuffer first;
    TopicBuffer second;
    composeTopic(*file.tab, file.form, first);
    composeTopic(*file.tab, file.form, second);
    QCOMPARE(first.bytes(), second.bytes());
}

void TestNewsPost::resetRestoresTheDefaults()
{
    FormFile file;
    QString error;
    QVERIFY(parseFormFile(readBytes(dataPath(u"TabSheet1/full.json"_s)), file, error));
    file.form.highlight(u"edt_nomenot"_s);
    resetTab(testsupport::registeredTab(u"TabSheet1"_s), file.form);
    const QStringList empty = {u"edt_nomenot"_s, u"edt_datanot"_s, u"mem_conteudonot"_s,
                               u"mem_comentariosnot"_s, u"edt_fontenot"_s};
    for (const QString &name : empty)
        QVERIFY2(file.form.text(name).isEmpty(), qPrintable(name));
    QCOMPARE(file.form.text(u"edt_imagemnot"_s), u"http://"_s);
    QCOMPARE(file.form.text(u"edt_linknot"_s), u"http://"_s);
    QCOMPARE(file.form.focused(), u"edt_nomenot"_s);
    QVERIFY2(file.form.isHighlighted(u"edt_nomenot"_s), "the reset leaves colours alone");
    // edt_nick still holds "fulano" from full.json, so the reset does not touch that field.
    QCOMPARE(file.form.text(u"edt_nick"_s), u"fulano"_s);
}

// All six fields start highlighted. edt_datanot has no exit handler, so running it changes
// nothing. Leaving the image field clears edt_posterrev but not itself, leaving the comments
// clears mem_descricaorev, and the title and content each clear their own highlight.
void TestNewsPost::exitHandlersRepaintTheirTargets()
{
    MemoryForm form(testsupport::registeredTab(u"TabSheet1"_s).fields);
    const QStringList all = {u"edt_nomenot"_s, u"mem_conteudonot"_s, u"edt_imagemnot"_s,
                             u"mem_comentariosnot"_s, u"edt_posterrev"_s, u"mem_descricaorev"_s};
    for (const QString &name : all)
        form.highlight(name);
    runExitHandler(testsupport::registeredTab(u"TabSheet1"_s), form, u"edt_datanot"_s); // no exit handler
    for (const QString &name : all)
        QVERIFY(form.isHighlighted(name));
    runExitHandler(testsupport::registeredTab(u"TabSheet1"_s), form, u"edt_imagemnot"_s);
    QVERIFY(!form.isHighlighted(u"edt_posterrev"_s));
    QVERIFY(form.isHighlighted(u"edt_imagemnot"_s));
    runExitHandler(testsupport::registeredTab(u"TabSheet1"_s), form, u"mem_comentariosnot"_s);
    QVERIFY(!form.isHighlighted(u"mem_descricaorev"_s));
    runExitHandler(testsupport::registeredTab(u"TabSheet1"_s), form, u"edt_nomenot"_s);
    runExitHandler(testsupport::registeredTab(u"TabSheet1"_s), form, u"mem_conteudonot"_s);
    QVERIFY(!form.isHighlighted(u"edt_nomenot"_s));
    QVERIFY(!form.isHighlighted(u"mem_conteudonot"_s));
}

QTEST_GUILESS_MAIN(TestNewsPost)
#include "test_news_post.moc"
