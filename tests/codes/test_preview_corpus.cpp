// The preview fuzzer's seed corpus, with the posts that once brought the
// preview down (thousands of nested tags, thousands of closings out of
// order), replayed through the properties the fuzzer checks; and the
// renderer giving up when it is told to stop.
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

#include "codes/preview_html.h"
#include "core/bbcode/bbcode.h"
#include "preview_properties.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

class TestPreviewCorpus : public QObject
{
    Q_OBJECT

private slots:
    void corpusKeepsTheProperties_data();
    void corpusKeepsTheProperties();
    void deepNestingIsShownFlatWithANote_data();
    void deepNestingIsShownFlatWithANote();
    void stopEndsTheRendering();
};

void TestPreviewCorpus::corpusKeepsTheProperties_data()
{
    QTest::addColumn<QString>("file");
    int count = 0;
    for (const char *folder : {ROZEVUZ_PREVIEW_CORPUS, ROZEVUZ_BBCODE_CORPUS}) {
        QDirIterator it(QString::fromUtf8(folder), QDir::Files);
        while (it.hasNext()) {
            const QString file = it.next();
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
            ++count;
        }
    }
    QVERIFY2(count > 0, "the seed corpus is missing");
}

void TestPreviewCorpus::corpusKeepsTheProperties()
{
    QFETCH(QString, file);
    const QString problem = checkPreviewProperties(testsupport::readBytes(file));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestPreviewCorpus::deepNestingIsShownFlatWithANote_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<int>("levelsShown");
    QTest::addColumn<bool>("flattened");
    const int depth = preview::maxShownDepth;
    const int tables = preview::maxTableDepth;
    QTest::newRow("as deep as shown") << u"[b]"_s.repeated(depth) + u"x"_s << depth << false;
    QTest::newRow("one level deeper") << u"[b]"_s.repeated(depth + 1) + u"x"_s << depth << true;
    QTest::newRow("100000 bold") << u"[b]"_s.repeated(100000) + u"x"_s << depth << true;
    QTest::newRow("quotes as deep as shown")
        << u"[quote]"_s.repeated(tables) + u"x"_s + u"[/quote]"_s.repeated(tables) << tables << false;
    QTest::newRow("quotes deeper, closed") << u"[quote]"_s.repeated(tables + 5) + u"x"_s
            + u"[/quote]"_s.repeated(tables + 5)
                                           << tables << true;
    QTest::newRow("bold inside deep quotes") << u"[quote]"_s.repeated(tables + 1) + u"[b]x[/b]"_s << tables + 1 << true;
}

// Past the deepest level the layout is given, the text is still there,
// without the formatting, and a note says why.
void TestPreviewCorpus::deepNestingIsShownFlatWithANote()
{
    QFETCH(QString, post);
    QFETCH(int, levelsShown);
    QFETCH(bool, flattened);
    const preview::Html html = preview::render(bbcode::parse(post));
    // Each level shown opens one bold: its own, or the quote's heading.
    QCOMPARE(html.html.count(u"<b>"_s), levelsShown);
    QVERIFY(html.html.contains(u"x</"_s)); // the text is there, before the closings shown
    QCOMPARE(html.html.contains(u"sem formatação o que está aninhado"_s), flattened);
}

void TestPreviewCorpus::stopEndsTheRendering()
{
    const bbcode::Document doc = bbcode::parse(u"[b]negrito[/b] "_s.repeated(5000));
    int asked = 0;
    const preview::Html stopped = preview::render(doc, -1, [&asked] { return ++asked > 1; });
    QVERIFY(stopped.stopped);
    QVERIFY(stopped.html.endsWith(u"</body></html>"_s));
    QVERIFY(stopped.html.count(u"negrito"_s) < 5000);
    const preview::Html whole = preview::render(doc, -1, [] { return false; });
    QVERIFY(!whole.stopped);
    QCOMPARE(whole.html.count(u"negrito"_s), 5000);
}

QTEST_GUILESS_MAIN(TestPreviewCorpus)
#include "test_preview_corpus.moc"
