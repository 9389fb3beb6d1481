/*
 * Tests the codes window through its visible behaviour. Each slot gets a fresh CodesFixture from
 * init and drops it in cleanup. open() writes tempcod.txt and shows the window, which loads that
 * file into the memo. The slots press buttons and compare the memo, the clipboard, the files
 * written, the recorded message boxes and the recorded file dialog calls. They cover the decoding
 * of code-page bytes, line-break handling, copy showing the index, saving with its overwrite
 * question and remembered folder, and large posts that keep loading after the window shows.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

#include "codes_fixture.h"
#include "ui/colors.h"
#include "core/text/text_codec.h"

using namespace Qt::StringLiterals;

namespace {

// The exact text of the one box copy shows; the CR LF inside it is part of the expected text.
const QString copiedMessage = u"Códigos copiado!\r\nSelecione a seção ao lado, crie o tópico e cole os códigos."_s;

// A post with letters of the code page, a no-break space, a character it
// cannot hold (kept as a reference) and CR LF line ends.
const QByteArray postBytes = "[b]Ol\xe1, gera\xe7\xe3o \x80 100[/b]\r\n"
                             "Nome:\xa0Tr\xeas &#26085;\r\n"
                             "\r\n"
                             "[img]http://x/y.png[/img]\r\n";
// postBytes as the memo holds it. Each byte decodes to its code-page letter (0x80 to €, 0xA0 to
// U+00A0), CR LF ends become "\n", and "&#26085;" stays literal. The final "\n" makes split() give
// an empty last line.
const QString postText = u"[b]Olá, geração € 100[/b]\nNome:\u00A0Três &#26085;\n\n[img]http://x/y.png[/img]\n"_s;

} // namespace

class TestCodigos : public QObject
{
    Q_OBJECT

private:
    // std::optional lets init() build a new fixture, with its own folder and window, for each slot
    // and cleanup() destroy it.
    std::optional<CodesFixture> fx;

    QPlainTextEdit *memo() const { return fx->find<QPlainTextEdit>("mem_codigos"); }
    QTreeWidget *tree() const { return fx->find<QTreeWidget>("trv_forum"); }
    void press(const char *button) { QTest::mouseClick(fx->find<QPushButton>(button), Qt::LeftButton); }
    // The topic file lives in the fixture's temporary folder, which is the current folder while
    // the window is alive.
    QString topicFile() const { return fx->path(u"tempcod.txt"_s); }

    // The notice about characters written as "&#N;", which the post here
    // has, is the preview test's to check: the boxes counted here come after.
    void open(const QByteArray &topic)
    {
        // The file is written before show(), because showing the window is what loads it.
        writeBytes(topicFile(), topic);
        fx->window->show();
        // Drops only the boxes about the forum's Windows-1252 encoding, so the counts in these
        // tests see just the boxes their actions cause.
        fx->messages.shown.removeIf([](const RecordingMessageBoxes::Shown &box) {
            return box.text.contains(u"codificação do fórum (Windows-1252)"_s);
        });
    }

    // The memo's lines as stored, no-break spaces included.
    QStringList memoLines() const
    {
        QStringList lines;
        // Reads each block's text because toPlainText() turns U+00A0 into ordinary spaces, and
        // postText expects the no-break space.
        for (QTextBlock block = memo()->document()->begin(); block.isValid(); block = block.next())
            lines.append(block.text());
        return lines;
    }

    // The member adds a line at the end of the post.
    void editPost()
    {
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo(), u"Editado "_s);
        // The accented letters go in as key events that carry their text, so the memo receives "à"
        // and "ã". Together with the clicks around them, the typed line is "Editado à mão".
        QTest::sendKeyEvent(QTest::Click, memo(), Qt::Key_Agrave, u"à"_s, {});
        QTest::keyClicks(memo(), u" m"_s);
        QTest::sendKeyEvent(QTest::Click, memo(), Qt::Key_Atilde, u"ã"_s, {});
        QTest::keyClicks(memo(), u"o"_s);
    }

    void expectShown(int index, MessageIcon icon, const QString &caption, const QString &text)
    {
        // The index is checked first so at() is never called out of range.
        QVERIFY(index < fx->messages.shown.size());
        const RecordingMessageBoxes::Shown &shown = fx->messages.shown.at(index);
        // Icons are compared as ints, which QCOMPARE can print on failure.
        QCOMPARE(int(shown.icon), int(icon));
        QCOMPARE(shown.caption, caption);
        QCOMPARE(shown.text, text);
    }

    void expectErrorNaming(const QString &fileName)
    {
        QCOMPARE(fx->messages.shown.size(), 1);
        const RecordingMessageBoxes::Shown &shown = fx->messages.shown.first();
        QCOMPARE(int(shown.icon), int(MessageIcon::Error));
        QCOMPARE(shown.caption, QCoreApplication::applicationName());
        // The path is expected in the platform's native separators, and the message must end with
        // a period.
        QVERIFY2(shown.text.contains(QDir::toNativeSeparators(fileName)), qPrintable(shown.text));
        QVERIFY(shown.text.endsWith(u'.'));
    }

private slots:
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    void window()
    {
        QCOMPARE(fx->window->objectName(), u"frm_codigos"_s);
        QCOMPARE(fx->window->windowTitle(), u"Vevoruv de Códigos"_s);
        QCOMPARE(fx->window->size(), QSize(654, 544));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(fx->window->minimumSize(), fx->window->maximumSize());
        QCOMPARE(memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(!memo()->isReadOnly());
        QCOMPARE(memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo()->width(), 652);
        QCOMPARE(tree()->width(), 150);
        // The tree sits more than 500 pixels to the right of the memo's left edge. That is the
        // room left when the memo narrows to 500 for the index.
        QVERIFY(tree()->x() >= memo()->x() + 500);
        QVERIFY(tree()->geometry().right() < fx->window->width());
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::newRow("label") << u"lbl_codigos"_s << u"Códigos:"_s << QString();
        QTest::newRow("copy") << u"btn_copiar"_s << u"Copiar"_s << u"Copiar Códigos"_s;
        QTest::newRow("save") << u"btn_salvar"_s << u"Salvar"_s << u"Salvar os Códigos em texto"_s;
        QTest::newRow("close") << u"btn_fechar"_s << u"Fechar"_s << u"Fechar"_s;
        QTest::newRow("index") << u"btn_indice"_s << u"Indice"_s
                               << u"Mostra o indice do fórum para criar o tópico"_s;
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QWidget *control = fx->window->findChild<QWidget *>(name);
        QVERIFY(control);
        // Each data row names either a label or a button, so one of the two casts applies.
        const QString text = qobject_cast<QLabel *>(control) ? qobject_cast<QLabel *>(control)->text()
                                                              : qobject_cast<QPushButton *>(control)->text();
        QCOMPARE(text, caption);
        QCOMPARE(control->toolTip(), hint);
    }

    void statusBar()
    {
        // The status bar's text is read from the first QLabel child of the bar.
        auto *panel = fx->find<QStatusBar>("stb_observacao")->findChild<QLabel *>();
        QVERIFY(panel);
        QCOMPARE(panel->text(), u" Clique no botão Copiar, selecione a seção que abrirá ao lado, a página de "
                                u"criação do tópico será aberta, cole os códigos."_s);

        // The whole text can be read on the window's one line.
        open("post\r\n");
        QVERIFY(panel->isVisible());
        QVERIFY(panel->width() < fx->window->width());
        // The whole text fits when its measured advance in the label's font is no wider than the
        // label.
        QVERIFY(QFontMetrics(panel->font()).horizontalAdvance(panel->text()) <= panel->width());
    }

    void showDecodesTheTopicFile()
    {
        open(postBytes);
        // Lines are compared as a list, so the no-break space and the empty last line both count.
        QCOMPARE(memoLines(), postText.split(u'\n'));
        QCOMPARE(memo()->width(), 652);
        QVERIFY(tree()->isHidden());
        QVERIFY(fx->messages.shown.isEmpty());
    }

    void showNormalisesLineBreaks()
    {
        // A lone CR, a lone LF and CR LF all become "\n"; \xea decodes to "ê".
        open("um\rdois\ntr\xeas\r\nquatro");
        QCOMPARE(memo()->toPlainText(), u"um\ndois\ntrês\nquatro"_s);
    }

    void showReloadsEveryTime()
    {
        open("primeiro\r\n");
        editPost();
        press("btn_copiar");
        // Copy narrows the memo to 500 to make room for the index.
        QCOMPARE(memo()->width(), 500);
        fx->window->close();

        writeBytes(topicFile(), "segundo\r\n");
        // Showing again rereads the file: the edit and the narrow layout are gone, and the index
        // is hidden.
        fx->window->show();
        QCOMPARE(memo()->toPlainText(), u"segundo\n"_s);
        QCOMPARE(memo()->width(), 652);
        QVERIFY(tree()->isHidden());
    }

    void missingTopicFileAtFirstShow()
    {
        fx->window->show();
        // On a first show with no topic file, the window still opens, with an empty memo and one
        // error naming the file.
        expectErrorNaming(topicFile());
        QVERIFY(fx->window->isVisible());
        QCOMPARE(memo()->toPlainText(), QString());
    }

    // The window opens on the text and layout it had when it was closed.
    void missingTopicFileKeepsWhatWasShown()
    {
        open("antigo\r\n");
        press("btn_indice");
        fx->window->close();
        // The file is removed after closing, so the next show cannot read it.
        QVERIFY(QFile::remove(topicFile()));

        fx->window->show();
        expectErrorNaming(topicFile());
        QVERIFY(fx->window->isVisible());
        QCOMPARE(memo()->toPlainText(), u"antigo\n"_s);
        // The failed read keeps the 500-pixel memo and the visible index that were left by
        // pressing the index button.
        QCOMPARE(memo()->width(), 500);
        QVERIFY(tree()->isVisibleTo(fx->window.get()));
    }

    void copyPutsTheEditedTextOnTheClipboard()
    {
        open(postBytes);
        editPost();
        bool indexShownDuringMessage = true;
        // onShow runs while the box is up, so it records whether the index was already visible at
        // that moment. The test expects it hidden, meaning the index appears only after the
        // message.
        fx->messages.onShow = [&] { indexShownDuringMessage = tree()->isVisible(); };

        press("btn_copiar");

        // The clipboard gets the memo text with "\n" ends, and the typed last line has no line
        // end.
        QCOMPARE(QGuiApplication::clipboard()->text(), postText + u"Editado à mão"_s);
        QCOMPARE(fx->messages.shown.size(), 1);
        expectShown(0, MessageIcon::Warning, u"Aviso"_s, copiedMessage);
        QVERIFY(!indexShownDuringMessage);
        // Copying leaves the topic file unchanged.
        QCOMPARE(readBytes(topicFile()), postBytes);
    }

    void copyShowsAndFocusesTheIndex()
    {
        open(postBytes);
        press("btn_copiar");
        QCOMPARE(memo()->width(), 500);
        QVERIFY(tree()->isVisible());
        QCOMPARE(fx->window->focusWidget(), tree());
        // Copy makes the first top-level node current and selected and gives the tree focus. That
        // node opens no address.
        QCOMPARE(tree()->currentItem(), tree()->topLevelItem(0));
        QVERIFY(tree()->topLevelItem(0)->isSelected());
        QVERIFY(fx->urls.opened.isEmpty());
        // Shown by copy, the tree does not get the highlight the index button gives it.
        QVERIFY(!isHighlighted(tree()));
    }

    void indexButtonShowsThePaintedIndex()
    {
        open(postBytes);
        memo()->setFocus();
        press("btn_indice");
        QCOMPARE(memo()->width(), 500);
        QVERIFY(tree()->isVisible());
        QVERIFY(isHighlighted(tree()));
        // The index button leaves focus on the memo.
        QCOMPARE(fx->window->focusWidget(), memo());
        QVERIFY(fx->messages.shown.isEmpty());

        QEvent leave(QEvent::Leave);
        // A Leave event on the index button removes the highlight but leaves the tree shown.
        QApplication::sendEvent(fx->find<QPushButton>("btn_indice"), &leave);
        QVERIFY(!isHighlighted(tree()));
        QVERIFY(tree()->isVisible());
    }

    void closeEndsTheModalCall()
    {
        writeBytes(topicFile(), postBytes);
        // A zero-delay timer fires inside exec()'s event loop, after the window is shown. Pressing
        // close there makes exec() return.
        QTimer::singleShot(0, this, [this] {
            QVERIFY(fx->window->isVisible());
            press("btn_fechar");
        });
        fx->window->exec();
        QVERIFY(!fx->window->isVisible());
        // The memo keeps the loaded text after closing.
        QCOMPARE(memoLines(), postText.split(u'\n'));
    }

    void saveToNewFile()
    {
        open(postBytes);
        editPost();
        const QString target = fx->path(u"codigos.txt"_s);
        // Answers are consumed one per dialog call. When they run out, the dialog returns as if
        // cancelled, as saveCancelled shows.
        fx->dialogs.answers = {target};
        press("btn_salvar");

        // The saved file is the memo re-encoded to the code page with CR LF after every line, the
        // typed one included. The topic file itself is not rewritten.
        QCOMPARE(readBytes(target), postBytes + "Editado \xe0 m\xe3o\r\n");
        QCOMPARE(fx->messages.shown.size(), 1);
        expectShown(0, MessageIcon::Information, u"Informação"_s, u"Arquivo Salvo!"_s);
        QCOMPARE(readBytes(topicFile()), postBytes);

        const RecordingFileDialogs::Call &call = fx->dialogs.calls.first();
        QCOMPARE(call.filter, u"Arquivo de Texto (*.txt)"_s);
        QCOMPARE(call.defaultSuffix, u"txt"_s);
        // The first save dialog starts with an empty path.
        QCOMPARE(call.startPath, QString());

        press("btn_salvar"); // the name was cleared: the next save starts in the folder, with no name
        QCOMPARE(fx->dialogs.calls.size(), 2);
        // After a successful save, the next dialog starts in the saved file's folder.
        QCOMPARE(fx->dialogs.calls.at(1).startPath, fx->dir.path());
    }

    void saveUneditedPostGivesTheTopicFile()
    {
        open(postBytes);
        fx->dialogs.answers = {fx->path(u"copia.txt"_s)};
        press("btn_salvar");
        QCOMPARE(readBytes(fx->path(u"copia.txt"_s)), postBytes);
    }

    void saveOntoExistingFile_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void saveOntoExistingFile()
    {
        QFETCH(bool, replace);
        open(postBytes);
        const QString target = fx->path(u"existente.txt"_s);
        writeBytes(target, "antes\r\n");
        fx->dialogs.answers = {target};
        // The answer to the replace question: true means yes.
        fx->messages.answers = {replace};
        press("btn_salvar");

        expectShown(0, MessageIcon::Question, u"Confirmação"_s, u"Deseja Substituir o arquivo?"_s);
        if (replace) {
            QCOMPARE(readBytes(target), postBytes);
            QCOMPARE(fx->messages.shown.size(), 2);
            expectShown(1, MessageIcon::Information, u"Informação"_s, u"Arquivo Salvo!"_s);
        } else {
            QCOMPARE(readBytes(target), QByteArray("antes\r\n"));
            QCOMPARE(fx->messages.shown.size(), 1);
        }
        press("btn_salvar");
        // Whether the file was replaced or not, the next dialog starts in the folder.
        QCOMPARE(fx->dialogs.calls.at(1).startPath, fx->dir.path());
    }

    // The next save starts in the folder last used, with no name; a
    // cancelled dialog leaves that folder as it was.
    void saveDialogRemembersTheFolder()
    {
        open(postBytes);
        QVERIFY(QDir(fx->dir.path()).mkpath(u"primeira/segunda"_s));
        const QString first = fx->path(u"primeira"_s);
        const QString second = fx->path(u"primeira/segunda"_s);
        // The first press saves a.txt in primeira, the second cancels, and the third saves "b" in
        // segunda. The fourth gets no answer, so it cancels too. The starts expected below are
        // empty, primeira, primeira (the cancel changed nothing) and segunda.
        fx->dialogs.answers = {first + u"/a.txt"_s, QString(), second + u"/b"_s};
        for (int save = 0; save < 4; ++save)
            press("btn_salvar");

        QStringList starts;
        for (const RecordingFileDialogs::Call &call : fx->dialogs.calls)
            starts.append(call.startPath);
        QCOMPARE(starts, (QStringList{QString(), first, first, second}));
        // "b" was saved with ".txt" added.
        QCOMPARE(readBytes(second + u"/b.txt"_s), postBytes);
    }

    void saveCancelled()
    {
        open(postBytes);
        press("btn_salvar");
        QCOMPARE(fx->dialogs.calls.size(), 1);
        QVERIFY(fx->messages.shown.isEmpty());
        // A cancelled save writes nothing: the folder holds only the topic file.
        QCOMPARE(QDir(fx->dir.path()).entryList(QDir::Files), QStringList{u"tempcod.txt"_s});
    }

    // The dialog adds "txt" to a name typed without an extension; the window
    // does the same, so a dialog that does not still gives a .txt file.
    void saveNameWithoutExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare name") << u"post"_s << u"post.txt"_s;
        QTest::newRow("txt already") << u"post.txt"_s << u"post.txt"_s;
        QTest::newRow("other extension") << u"post.bbcode"_s << u"post.bbcode"_s;
        // Only the file name is checked for an extension, so the dot in "pasta.d" does not stop
        // ".txt" from being added.
        QTest::newRow("dot in the folder") << u"pasta.d/post"_s << u"pasta.d/post.txt"_s;
    }

    void saveNameWithoutExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QVERIFY(QDir(fx->dir.path()).mkdir(u"pasta.d"_s));
        open(postBytes);
        fx->dialogs.answers = {fx->path(typed)};
        press("btn_salvar");
        QCOMPARE(readBytes(fx->path(written)), postBytes);
        // No file is left under the name as typed.
        if (typed != written)
            QVERIFY(!QFileInfo::exists(fx->path(typed)));
        expectShown(0, MessageIcon::Information, u"Informação"_s, u"Arquivo Salvo!"_s);
    }

    void saveNameWithoutExtensionOntoExistingFileAsks()
    {
        open(postBytes);
        writeBytes(fx->path(u"post.txt"_s), "antes\r\n");
        // The dialog returns "post" while post.txt exists. The question is still asked, so ".txt"
        // is added before the check for an existing file.
        fx->dialogs.answers = {fx->path(u"post"_s)};
        fx->messages.answers = {false};
        press("btn_salvar");
        QCOMPARE(fx->messages.shown.size(), 1);
        QCOMPARE(fx->messages.shown.first().text, u"Deseja Substituir o arquivo?"_s);
        QCOMPARE(readBytes(fx->path(u"post.txt"_s)), QByteArray("antes\r\n"));
    }

    void saveWriteFailure()
    {
        open(postBytes);
        // The folder does not exist, so the write fails.
        const QString target = fx->path(u"nao-existe/codigos.txt"_s);
        fx->dialogs.answers = {target};
        press("btn_salvar");

        expectErrorNaming(target);
        QVERIFY(!QFileInfo::exists(target));

        // The name stays for the next save.
        press("btn_salvar");
        // After a failed write, the next dialog starts at the full failed path, not just its
        // folder.
        QCOMPARE(fx->dialogs.calls.at(1).startPath, target);
    }

    // A large post: the window shows before all of it is in the memo, and the
    // rest follows while the window answers, whatever ends its lines.
    void largePostArrivesWhole_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("CR LF") << "\r\n"_ba;
        QTest::newRow("lone CR") << "\r"_ba;
        QTest::newRow("lone LF") << "\n"_ba;
    }

    void largePostArrivesWhole()
    {
        QFETCH(QByteArray, lineEnd);
        const LargePost post = largePost(lineEnd);
        open(post.bytes);
        // Right after showing, the document holds fewer characters than the whole text, so loading
        // is still going on.
        QVERIFY(memo()->document()->characterCount() < post.text.size());
        // QTRY_COMPARE keeps processing events until the memo matches, or until its timeout fails
        // the test.
        QTRY_COMPARE(memoLines().join(u'\n'), post.text);
        // Undo is still enabled once loading ends.
        QVERIFY(memo()->document()->isUndoRedoEnabled());
    }

    void copyAndSaveWhileLoadingTakeTheWholePost()
    {
        const LargePost post = largePost();
        open(post.bytes);
        press("btn_copiar");
        // Copy pressed before loading finishes still puts the whole post on the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), post.text);

        open(post.bytes);
        fx->dialogs.answers = {fx->path(u"grande.txt"_s)};
        press("btn_salvar");
        // The saved file equals the original bytes, CR LF ends included.
        QCOMPARE(readBytes(fx->path(u"grande.txt"_s)), post.bytes);
    }

    // A big post shown again, or another after it: the memo holds the new
    // one alone, laid out as before, its font and its undo as the first.
    void bigPostAfterBigPost()
    {
        const LargePost first = largePost();
        open(first.bytes);
        QTRY_COMPARE(memoLines().join(u'\n'), first.text);
        // The first post's font is kept to check that the second load uses the same font.
        const QFont font = memo()->document()->defaultFont();
        press("btn_copiar");
        QVERIFY(tree()->isVisible());

        // The second post differs from the first: it has a leading line and LF ends.
        LargePost second = largePost("\n"_ba);
        second.bytes.prepend("Segundo\n");
        second.text.prepend(u"Segundo\n"_s);
        // Hiding first makes the next show() a new showing, which reloads the file.
        fx->window->hide();
        open(second.bytes);
        // A new showing hides the index again.
        QVERIFY(!tree()->isVisible());
        QTRY_COMPARE(memoLines().join(u'\n'), second.text);
        QCOMPARE(memo()->document()->defaultFont(), font);
        QVERIFY(memo()->document()->isUndoRedoEnabled());
        QCOMPARE(memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(memo()->document()->defaultTextOption().wrapMode(), QTextOption::NoWrap);
        press("btn_copiar");
        QCOMPARE(QGuiApplication::clipboard()->text(), second.text);
    }

    void closingWhileLoadingLeavesNothingBehind()
    {
        open(largePost().bytes);
        fx->window->close();
        open("curto\r\n");
        // The short wait gives any loading left over from the large post a chance to run. The memo
        // must still hold only "curto".
        QTest::qWait(50);
        QCOMPARE(memo()->toPlainText(), u"curto\n"_s);
    }

private:
    struct LargePost
    {
        QByteArray bytes; // tempcod.txt
        QString text;     // what the memo holds
    };

    // Builds 40000 numbered lines of accented text with a no-break space. text ends each line with
    // "\n", and bytes holds each line encoded by textcodec followed by lineEnd.
    static LargePost largePost(const QByteArray &lineEnd = "\r\n"_ba)
    {
        LargePost post;
        for (int i = 0; i < 40000; ++i) {
            const QString line = u"[b]Linha %1:[/b] ação, vídeo\u00a0técnica"_s.arg(i);
            post.text += line + u'\n';
            post.bytes += textcodec::encode(line) + lineEnd;
        }
        return post;
    }
};

// QTEST_MAIN creates the application and runs each private slot, with init() before it and
// cleanup() after it.
QTEST_MAIN(TestCodigos)
#include "test_codigos.moc"
