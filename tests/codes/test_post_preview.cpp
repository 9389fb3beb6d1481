// The codes window's preview, tag check and length counter, driven in the
// real window: a whole movie post rendered with its cells and its images
// (served on 127.0.0.1, one missing, one not an image), findings that select
// their tag in the text, the counter around the limit, and the window's own
// controls left where they are.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>
#include <QTreeWidget>

#include <optional>

#include "codes/image_fetcher.h"
#include "codes/post_preview.h"
#include "codes/preview_html.h"
#include "codes/preview_images.h"
#include "codes_fixture.h"
#include "core/text/memo_text.h"
#include "core/modules/module_loader.h"
#include "core/files/settings.h"
#include "core/text/text_codec.h"
#include "link_test_server.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray pngOf(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct CellAt
{
    QTextTable *table = nullptr;
    int row = -1;
    int column = -1;
    int columnSpan = 0;
    QTextTableCell cell;
};

QString cellText(const QTextTableCell &cell)
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

void collectTables(QTextFrame *frame, QList<QTextTable *> &tables)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables.append(table);
        collectTables(child, tables);
    }
}

// The first cell whose text starts with `text`.
CellAt findCell(QTextDocument *doc, const QString &text)
{
    QList<QTextTable *> tables;
    collectTables(doc->rootFrame(), tables);
    for (QTextTable *table : tables) {
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() == r && cell.column() == c && cellText(cell).trimmed().startsWith(text))
                    return {table, r, c, cell.columnSpan(), cell};
            }
        }
    }
    return {};
}

} // namespace

class TestPostPreview : public QObject
{
    Q_OBJECT

private:
    std::optional<CodesFixture> fx;

    QPlainTextEdit *memo() const { return fx->find<QPlainTextEdit>("mem_codigos"); }
    QPushButton *previewSwitch() const { return fx->find<QPushButton>("btn_previa"); }
    QLabel *counter() const { return fx->find<QLabel>("lbl_tamanho"); }
    PostPreview *preview() const { return fx->window->findChild<PostPreview *>(u"pnl_previa"_s); }
    QTextBrowser *view() const { return fx->find<QTextBrowser>("brw_previa"); }

    void open(const QByteArray &topic)
    {
        writeBytes(fx->path(u"tempcod.txt"_s), topic);
        fx->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx->window.get()));
    }

    // Presses the switch and waits until the preview shows the post.
    void showPreview()
    {
        QTest::mouseClick(previewSwitch(), Qt::LeftButton);
        QVERIFY(previewSwitch()->isChecked());
        QVERIFY(preview());
        QTRY_VERIFY(preview()->isVisible() && !preview()->isBuilding());
    }

private slots:
    void init()
    {
        fx.emplace();
        setConfigFilePath(fx->path(u"config.ini"_s));
        setModuleFileForTests(RunTimeModule::ImageFetch, QStringLiteral(ROZEVUZ_IMAGEFETCH_MODULE));
    }

    void cleanup()
    {
        fx.reset();
        setConfigFilePath(QString());
        resetModuleForTests(RunTimeModule::ImageFetch);
    }

    void movieShownWithCellsAndImages()
    {
        LinkTestServer server;
        QVERIFY(server.listen());
        server.addImage(u"/grupo.png"_s, pngOf(200, 40, Qt::darkBlue));
        server.addImage(u"/poster.jpg"_s, pngOf(120, 160, Qt::red));
        server.addImage(u"/s1.jpg"_s, pngOf(640, 360, Qt::green)); // wider than a screenshot is shown
        server.addPage(u"/s3.jpg"_s, "<html>not an image</html>");
        server.addImage(u"/s4.jpg"_s, pngOf(100, 50, Qt::yellow));
        // s2.jpg is not served: a 404.
        QByteArray post = readTestFile(QStringLiteral(ROZEVUZ_TEST_DATA "/tbs_filmes/full.txt"));
        QVERIFY(!post.isEmpty());
        post.replace("http://img.example/", server.url(u"/"_s).toLatin1());
        open(post);
        showPreview();

        QTextDocument *doc = view()->document();
        QCOMPARE(preview()->findings().size(), 0);
        QCOMPARE(fx->find<QLabel>("lbl_achados")->text(), u"Tags: nenhum problema encontrado."_s);
        QVERIFY(!fx->find<QListWidget>("lst_achados")->isVisible());

        // The cells: a lone title cell over the two columns, the heading pairs
        // side by side, tinted; the poster beside the synopsis.
        const CellAt title = findCell(doc, u"O Auto da Compadecida"_s);
        QVERIFY(title.table);
        QCOMPARE(title.columnSpan, 2);
        const CellAt poster = findCell(doc, u"Poster"_s);
        const CellAt synopsis = findCell(doc, u"Sinopse"_s);
        QVERIFY(poster.table && poster.table == synopsis.table);
        QCOMPARE(poster.row, synopsis.row);
        QCOMPARE(poster.column + 1, synopsis.column);
        QCOMPARE(poster.cell.format().background().color(), QColor(u"#c9d5e8"_s));
        QVERIFY(poster.cell.format().toCharFormat().fontWeight() >= QFont::Bold
                || cellText(poster.cell) == u"Poster"_s);
        const CellAt story = findCell(doc, u"João Grilo"_s);
        QCOMPARE(story.row, poster.row + 1);
        QCOMPARE(story.column, 1);
        const CellAt download = findCell(doc, u"Download (http)"_s);
        QCOMPARE(download.columnSpan, 2);
        QVERIFY(doc->toPlainText().contains(u"https://www.youtube.com/watch?v=abc123"_s));

        // The images, by the order the post shows them.
        const QString text = memo::withLf(textcodec::decode(post));
        const QList<preview::Image> images = preview::render(bbcode::parse(text)).images;
        QCOMPARE(images.size(), 6);
        PreviewImages *store = preview()->images();
        QTRY_VERIFY(std::none_of(images.begin(), images.end(), [store](const preview::Image &i) {
            return store->state(i.address) == PreviewImages::State::Loading;
        }));
        const auto shown = [doc](int index) {
            return doc->resource(QTextDocument::ImageResource, QUrl(preview::imageName(index))).value<QImage>();
        };
        QCOMPARE(images[1].address, server.url(u"/poster.jpg"_s));
        QTRY_COMPARE(shown(1).size(), QSize(120, 160));
        QCOMPARE(shown(1).pixelColor(60, 80), QColor(Qt::red));
        QCOMPARE(shown(2).size(), QSize(preview::maxImageWidth(preview::ImageRole::Shot), 158));
        for (int broken : {3, 4}) {
            QCOMPARE(store->state(images[broken].address), PreviewImages::State::Broken);
            QVERIFY(server.requestedPaths().contains(QUrl(images[broken].address).path()));
            const QImage marker = shown(broken);
            QVERIFY(marker.width() >= 120);
            QCOMPARE(marker.pixelColor(marker.width() - 6, marker.height() / 2), QColor(0xff, 0xf0, 0xf0));
            QCOMPARE(marker.pixelColor(1, 1).red(), 0xc0);
        }
        QCOMPARE(store->state(images[5].address), PreviewImages::State::Loaded);
    }

    void findingsListedAndSelectedInText()
    {
        open("[b]negrito\r\n  [foo] e [/i]\r\n");
        showPreview();
        auto *list = fx->find<QListWidget>("lst_achados");
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), u"Linha 1, coluna 1: tag sem fechamento [b]"_s);
        QCOMPARE(list->item(1)->text(), u"Linha 2, coluna 3: tag desconhecida [foo]"_s);
        QCOMPARE(list->item(2)->text(), u"Linha 2, coluna 11: fechamento sem abertura [/i]"_s);

        // Marked in red where they stand.
        QTextCursor marked = view()->document()->find(u"[foo]"_s);
        QVERIFY(!marked.isNull());
        QCOMPARE(marked.charFormat().background().color(), QColor(u"#ffd4d4"_s));

        const QRect itemRect = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect.center());
        QVERIFY(!previewSwitch()->isChecked());
        QVERIFY(!preview()->isVisible());
        QCOMPARE(memo()->textCursor().selectedText(), u"[foo]"_s);
        QCOMPARE(memo()->textCursor().selectionStart(), 13);
        QVERIFY(memo()->hasFocus());
    }

    void keysGoToThePreviewNotTheHiddenText()
    {
        open("[b]um[/b]\r\n");
        memo()->setFocus();
        QVERIFY(memo()->hasFocus());
        showPreview();
        QVERIFY(view()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), u"xyz"_s);
        QCOMPARE(memo()->toPlainText(), u"[b]um[/b]\n"_s);
    }

    void longPostShowsItsBeginningAndChecksItAll()
    {
        QByteArray post;
        while (post.size() < 140 * 1024)
            post += "[b]linha[/b]\r\n";
        const int lines = int(post.count('\n'));
        post += "FIM [foo]\r\n";
        open(post);
        showPreview();
        const QString shown = view()->document()->toPlainText();
        QVERIFY(shown.contains(u"a visualização mostra os primeiros 131.072. As tags são conferidas no post inteiro."_s));
        QVERIFY(!shown.contains(u"FIM"_s));
        QCOMPARE(preview()->findings().size(), 1);
        QCOMPARE(preview()->findings().first().line, lines + 1);
    }

    // Posts of thousands of nested tags, and thousands of closings out of
    // order, once brought the window down: they show, flat past the deepest
    // level the layout is given, and every finding is listed.
    void deepPostsShowFlat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("findings");
        QTest::newRow("19000 bold") << u"bold_19000.txt"_s << 19000;
        QTest::newRow("8500 nested quotes") << u"quote_nested_8500.txt"_s << 8500;
        QTest::newRow("10000 closed quotes") << u"quote_closed_10000.txt"_s << 0;
        QTest::newRow("100000 bold, then italic closings") << u"bold_then_italic_closings_100000.txt"_s << 200000;
    }

    void deepPostsShowFlat()
    {
        QFETCH(QString, file);
        QFETCH(int, findings);
        open(readTestFile(QStringLiteral(ROZEVUZ_TEST_DATA) + u"/preview_corpus/"_s + file));
        QTest::mouseClick(previewSwitch(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(preview() && preview()->isVisible() && !preview()->isBuilding()
                                     && view()->document()->characterCount() > 1,
                                 60000);
        QVERIFY(view()->document()->toPlainText().contains(u"aninhado a mais de"_s));
        QCOMPARE(preview()->findings().size(), findings);
    }

    // Closing the window lets go of the post being built: the worker does
    // not go on for a window that is gone.
    void closingTheWindowStopsTheBuild()
    {
        open("[b]um[/b]\r\n");
        showPreview();
        QString big;
        for (int i = 0; i < 40000; ++i)
            big += u"[quote]"_s + QString::number(i) + u"[/quote]\n"_s;
        preview()->showPost(big);
        QVERIFY(preview()->isBuilding());
        fx->window->close();
        QTRY_VERIFY(!preview()->isBuilding());
        QVERIFY(!view()->document()->toPlainText().contains(u"Citação"_s));
    }

    void editedTextIsWhatThePreviewShows()
    {
        open("[b]um[/b]\r\n");
        showPreview();
        QCOMPARE(preview()->findings().size(), 0);
        // Back to the text, an edit, and the preview again.
        QTest::mouseClick(previewSwitch(), Qt::LeftButton);
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo(), u"[i]dois"_s);
        showPreview();
        QCOMPARE(preview()->findings().size(), 1);
        QVERIFY(view()->document()->toPlainText().contains(u"dois"_s));
    }

    // The post file carries characters outside the forum's code page as
    // "&#N;"; the preview shows them as the forum does, and the window tells
    // the member once per post.
    void characterReferencesShownAsTheCharacters()
    {
        open("[b]&#26085;&#26412;[/b] &amp; &#233; &#12x; &#26085;\r\n");
        QCOMPARE(fx->messages.shown.size(), 1);
        // "&#233;" is "é", which the code page holds: only the others are named.
        QVERIFY2(fx->messages.shown.first().text.contains(u"(Windows-1252): 日, 本.\r\n"_s),
                 qPrintable(fx->messages.shown.first().text));
        showPreview();
        QCOMPARE(view()->document()->toPlainText().trimmed(), u"日本 &amp; é &#12x; 日"_s);
        // The same post again says nothing new.
        fx->window->hide();
        open("[b]&#26085;&#26412;[/b] &amp; &#233; &#12x; &#26085;\r\n");
        QCOMPARE(fx->messages.shown.size(), 1);
    }

    // Only one to seven digits between "&#" and ";" make a reference, and
    // only of a character the code page lacks.
    void characterReferencesNamedAsWritten()
    {
        open("&#12345678; &#&#9731; &#0; &#1114112; &#9731x &#128512; &#9731;\r\n");
        QCOMPARE(fx->messages.shown.size(), 1);
        QVERIFY2(fx->messages.shown.first().text.contains(u"(Windows-1252): \u2603, \U0001F600.\r\n"_s),
                 qPrintable(fx->messages.shown.first().text));
    }

    // A big post is searched for references as its pieces go into the memo:
    // the member is told once the whole post is in, of those at its end and
    // of one cut between two pieces (a line longer than a piece), and the
    // same post opened again says nothing new, while another of its size does.
    void characterReferencesOfABigPostToldOnceLoaded()
    {
        const QByteArray longLine = QByteArray(65533, 'a') + "&#9731; &#26085;\r\n";
        QByteArray post = "&#26412; " + longLine;
        while (post.size() < 2'000'000)
            post += "[b]linha sem refer\xeancias[/b]\r\n";
        const QByteArray withEnd = post + "&#128512; &#9731;\r\n";
        writeBytes(fx->path(u"tempcod.txt"_s), withEnd);
        fx->window->show();
        QVERIFY(memo()->document()->characterCount() < withEnd.size() / 2);
        QCOMPARE(fx->messages.shown.size(), 0);
        QTRY_COMPARE(fx->messages.shown.size(), 1);
        QVERIFY2(fx->messages.shown.first().text.contains(u"(Windows-1252): 本, \u2603, 日, \U0001F600.\r\n"_s),
                 qPrintable(fx->messages.shown.first().text));

        fx->window->hide();
        open(withEnd);
        QTRY_COMPARE(memo()->document()->lastBlock().previous().text(), u"&#128512; &#9731;"_s);
        QTest::qWait(20);
        QCOMPARE(fx->messages.shown.size(), 1);

        fx->window->hide();
        QByteArray other = withEnd;
        other.replace(other.size() - 7, 4, "1999");
        open(other);
        QTRY_COMPARE(fx->messages.shown.size(), 2);
        QVERIFY2(fx->messages.shown.last().text.contains(u"(Windows-1252): 本, \u2603, 日, \U0001F600, \u07CF.\r\n"_s),
                 qPrintable(fx->messages.shown.last().text));
    }

    void counterAgainstTheLimit_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("over");
        QTest::newRow("one below") << 99 << u"99 caracteres, 99 bytes (limite: 100)"_s << false;
        QTest::newRow("at the limit") << 100 << u"100 caracteres, 100 bytes (limite: 100)"_s << false;
        QTest::newRow("one over") << 101 << u"101 de 100 caracteres (1 acima), 101 bytes"_s << true;
    }

    void counterAgainstTheLimit()
    {
        QFETCH(int, characters);
        QFETCH(QString, text);
        QFETCH(bool, over);
        writeBytes(configFilePath(), "[config]\r\nnick=fulano\r\nlimite=100\r\n");
        // The line break counts as the two characters the forum receives.
        open(QByteArray(characters - 2, 'x') + "\r\n");
        QTRY_COMPARE(counter()->text(), text);
        QCOMPARE(counter()->property("overLimit").toBool(), over);
        QCOMPARE(counter()->styleSheet().contains(u"#c00000"_s), over);
    }

    // Over the limit the count is red and bold; the whole of it stays
    // readable in its place, for a post far longer than any real one.
    void counterFitsItsPlace()
    {
        writeBytes(configFilePath(), "[config]\r\nnick=fulano\r\nlimite=60000\r\n");
        open(QByteArray(65430, 'x') + "\r\n");
        QTRY_VERIFY(counter()->property("overLimit").toBool());
        QCOMPARE(counter()->text(), u"65.432 de 60.000 caracteres (5.432 acima), 65.432 bytes"_s);
        QVERIFY2(counter()->sizeHint().width() <= counter()->width(),
                 qPrintable(u"%1 > %2"_s.arg(counter()->sizeHint().width()).arg(counter()->width())));
        QVERIFY(counter()->toolTip().contains(u"acima do limite de 60.000"_s));
    }

    void counterFollowsEditsAndDefaultLimit()
    {
        open("abc\r\n");
        QTRY_COMPARE(counter()->text(), u"5 caracteres, 5 bytes (limite: 60.000)"_s);
        memo()->moveCursor(QTextCursor::End);
        QTest::sendKeyEvent(QTest::Click, memo(), Qt::Key_unknown, u"日"_s, {});
        QTRY_COMPARE(counter()->text(), u"6 caracteres, 13 bytes (limite: 60.000)"_s);
    }

    // A post far past the first piece goes into the memo a piece at a time
    // and is measured from the memo's mirror: the count is the whole post's,
    // and follows an edit made after it.
    void counterMeasuresABigPostWhole()
    {
        QByteArray topic;
        const QByteArray line = "a\x80&#26085;\r\n"; // "a€&#26085;" and CR LF: 12 characters, 12 bytes
        for (int i = 0; i < 200000; ++i)
            topic += line;
        topic += "fim";
        open(topic);
        QTRY_COMPARE_WITH_TIMEOUT(counter()->text(),
                                  u"2.400.003 de 60.000 caracteres (2.340.003 acima), 2.400.003 bytes"_s, 20000);
        memo()->moveCursor(QTextCursor::End);
        QTest::sendKeyEvent(QTest::Click, memo(), Qt::Key_unknown, u"日"_s, {});
        QTRY_COMPARE(counter()->text(), u"2.400.004 de 60.000 caracteres (2.340.004 acima), 2.400.011 bytes"_s);
        memo()->moveCursor(QTextCursor::Start);
        QTest::keyClick(memo(), Qt::Key_Delete);
        QTRY_COMPARE(counter()->text(), u"2.400.003 de 60.000 caracteres (2.340.003 acima), 2.400.010 bytes"_s);
    }

    void switchLeavesTheWindowsControlsInPlace()
    {
        open("[b]x[/b]\r\n");
        const char *const controls[] = {"lbl_codigos", "mem_codigos", "btn_copiar", "btn_salvar",
                                        "btn_fechar", "btn_indice", "trv_forum", "stb_observacao"};
        QHash<QString, QRect> before;
        for (const char *name : controls)
            before.insert(QString::fromLatin1(name), fx->find<QWidget>(name)->geometry());
        showPreview();
        for (const char *name : controls)
            QCOMPARE(fx->find<QWidget>(name)->geometry(), before.value(QString::fromLatin1(name)));
        QCOMPARE(preview()->geometry(), memo()->geometry());
        for (const QWidget *mine : {static_cast<QWidget *>(counter()), static_cast<QWidget *>(previewSwitch())}) {
            for (const char *name : controls) {
                if (fx->find<QWidget>(name)->isVisible() && qstrcmp(name, "lbl_codigos") != 0)
                    QVERIFY2(!mine->geometry().intersects(fx->find<QWidget>(name)->geometry()), name);
            }
        }
        // The index narrows the text area; the preview follows it.
        QTest::mouseClick(fx->find<QPushButton>("btn_indice"), Qt::LeftButton);
        QCOMPARE(memo()->width(), 500);
        QCOMPARE(preview()->geometry(), memo()->geometry());
        // Shown again, the window opens on the text.
        fx->window->hide();
        fx->window->show();
        QVERIFY(!previewSwitch()->isChecked());
        QVERIFY(!preview()->isVisible());
        QCOMPARE(memo()->width(), 652);
    }
};

QTEST_MAIN(TestPostPreview)
#include "test_post_preview.moc"
