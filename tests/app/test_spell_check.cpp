// The spell check in the main window's prose fields: nothing loaded until a
// checked field is used, red wavy underlines on unknown words in memos and
// title edits (never in names, lists or addresses), the context menu's
// suggestions, "Ignorar", "Adicionar ao dicionário" and the switch, and the
// window without a dictionary.
#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTabWidget>
#include <QTimer>

#include <memory>

#include "app_fixture.h"
#include "core/modules/module_loader.h"
#include "core/spelling/spell_checker_loader.h"
#include "core/spelling/spelling.h"
#include "core/tabs/tabs.h"
#include "ui/spell_check.h"

using namespace Qt::StringLiterals;
using testsupport::AppFixture;

namespace {

// The words of a memo painted with the red wavy underline.
QStringList underlinedWords(const QPlainTextEdit *memo)
{
    QStringList words;
    for (QTextBlock block = memo->document()->firstBlock(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline
                && range.format.underlineColor() == QColor(Qt::red))
                words.append(block.text().mid(range.start, range.length));
        }
    }
    return words;
}

// Whether any red of the underline shows in the edit as drawn.
bool showsRed(QLineEdit *edit)
{
    const QImage image = edit->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    }
    return false;
}

QPoint pointOf(QPlainTextEdit *memo, int position)
{
    QTextCursor cursor(memo->document());
    cursor.setPosition(position);
    return memo->cursorRect(cursor).center();
}

QAction *actionNamed(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

// Whether a library is mapped into this process.
bool mapped(const QByteArray &library)
{
    return testsupport::readBytes(u"/proc/self/maps"_s).contains(library);
}

SpellingService::State state()
{
    return SpellingService::instance()->state();
}

} // namespace

class TestSpellCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setModuleFileForTests(RunTimeModule::Spelling, QStringLiteral(ROZEVUZ_SPELLING_MODULE));
    }

    void cleanupTestCase() { resetModuleForTests(RunTimeModule::Spelling); }

    void init()
    {
        spelling::setDictionaryFolderForTests(testsupport::dataPath(u"spelling/utf8"_s));
        QFile::remove(spelling::personalListPath());
        testsupport::useConfigIn(app.dir.path());
        QVERIFY(openOnTheMoviePage());
    }

    void cleanup() { app.close(); }

    // The window opens (its first field taking the focus) without the
    // dictionary. First of the tests: once loaded, the library stays.
    void nothingLoadedAtStartUp()
    {
        QCOMPARE(state(), SpellingService::State::NotLoaded);
        // Nor by a field that is not checked.
        auto *cast = app.find<QPlainTextEdit>(u"mem_elencofilme"_s);
        cast->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(cast, u"Fulano"_s);
        QCOMPARE(state(), SpellingService::State::NotLoaded);
        QVERIFY(!mapped("libhunspell"));
        ready(u"mem_sinopsefilme"_s);
        QVERIFY(mapped("libhunspell"));
    }

    void memoUnderlinesUnknownWords()
    {
        auto *memo = ready(u"mem_sinopsefilme"_s);
        memo->setPlainText(u"[b]caza[/b] é bom, Muito bom.\nhttp://caza.com/filmi filmi CAZA caza1 fulano@caza.com"_s);
        QTRY_COMPARE(underlinedWords(memo), (QStringList{u"caza"_s, u"filmi"_s}));
        // Typing repaints the line typed in.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, u" coracao"_s);
        QTRY_COMPARE(underlinedWords(memo), (QStringList{u"caza"_s, u"filmi"_s, u"coracao"_s}));
    }

    // Names, lists and addresses are not prose: no underline there.
    void uncheckedFieldsStayPlain()
    {
        ready(u"mem_sinopsefilme"_s);
        auto *cast = app.find<QPlainTextEdit>(u"mem_elencofilme"_s);
        cast->setPlainText(u"Fulanu de Tal, Ciclanu"_s);
        auto *poster = app.find<QLineEdit>(u"edt_posterfilme"_s);
        poster->setText(u"caza filmi"_s);
        QTest::qWait(20);
        QCOMPARE(underlinedWords(cast), QStringList());
        QVERIFY(!showsRed(poster));
    }

    void titleEditUnderlinesUnknownWords()
    {
        auto *title = app.find<QLineEdit>(u"edt_nomefilme"_s);
        title->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(title, u"Uma casa"_s);
        QTRY_COMPARE(state(), SpellingService::State::Ready);
        QVERIFY(!showsRed(title));
        QTest::keyClicks(title, u" caza"_s);
        QTRY_VERIFY(showsRed(title));
        QTest::keyClick(title, Qt::Key_Backspace);
        QTest::keyClick(title, Qt::Key_Backspace);
        QTest::keyClicks(title, u"sa"_s);
        QCOMPARE(title->text(), u"Uma casa casa"_s);
        QTRY_VERIFY(!showsRed(title));
    }

    // The suggestions lead the menu; the first replaces the word.
    void menuSuggestionReplacesTheWord()
    {
        auto *memo = ready(u"mem_sinopsefilme"_s);
        memo->setPlainText(u"Uma caza boa"_s);
        QTRY_COMPARE(underlinedWords(memo), QStringList{u"caza"_s});
        const std::unique_ptr<QMenu> menu(createSpellingContextMenu(memo, pointOf(memo, 6)));
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.first()->text(), u"casa"_s);
        QVERIFY(actionNamed(menu.get(), u"act_ignorarpalavra"_s));
        QVERIFY(actionNamed(menu.get(), u"act_adicionarpalavra"_s));
        // The standard entries (in Portuguese) follow, the switch at the end.
        QCOMPARE(actions.last()->objectName(), u"act_verificarortografia"_s);
        QVERIFY(actions.last()->isChecked());
        actions.first()->trigger();
        QCOMPARE(memo->toPlainText(), u"Uma casa boa"_s);
        QTRY_COMPARE(underlinedWords(memo), QStringList());
        // One undo brings the word back.
        memo->undo();
        QCOMPARE(memo->toPlainText(), u"Uma caza boa"_s);
    }

    // A correct word, or a place between words, gets only the switch.
    void menuOnACorrectWord()
    {
        auto *memo = ready(u"mem_sinopsefilme"_s);
        memo->setPlainText(u"Uma casa"_s);
        const std::unique_ptr<QMenu> menu(createSpellingContextMenu(memo, pointOf(memo, 6)));
        QVERIFY(!actionNamed(menu.get(), u"act_ignorarpalavra"_s));
        QVERIFY(actionNamed(menu.get(), u"act_verificarortografia"_s));
    }

    // "Ignorar" accepts the word until the program ends; "Adicionar ao
    // dicionário" writes it to the personal list, for the next session too.
    void wordAcceptedFromTheMenu_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("nextSession");
        QTest::newRow("Ignorar") << u"act_ignorarpalavra"_s << QByteArray() << QStringList{u"Kalvora"_s, u"caza"_s};
        QTest::newRow("Adicionar") << u"act_adicionarpalavra"_s << "Kalvora\n"_ba << QStringList{u"caza"_s};
    }

    void wordAcceptedFromTheMenu()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, list);
        QFETCH(QStringList, nextSession);
        auto *memo = ready(u"mem_sinopsefilme"_s);
        memo->setPlainText(u"Kalvora e caza"_s);
        QTRY_COMPARE(underlinedWords(memo), (QStringList{u"Kalvora"_s, u"caza"_s}));
        std::unique_ptr<QMenu> menu(createSpellingContextMenu(memo, pointOf(memo, 2)));
        actionNamed(menu.get(), entry)->trigger();
        QTRY_COMPARE(underlinedWords(memo), QStringList{u"caza"_s});
        QCOMPARE(testsupport::readBytes(spelling::personalListPath()), list);

        menu.reset(); // the field owns it, and goes with the window
        app.close();
        QVERIFY(openOnTheMoviePage());
        memo = ready(u"mem_sinopsefilme"_s);
        memo->setPlainText(u"Kalvora e caza"_s);
        QTRY_COMPARE(underlinedWords(memo), nextSession);
    }

    // Off: the underlines go, config.ini remembers it, and the next session
    // does not even load the dictionary.
    void switchOffIsRemembered()
    {
        auto *memo = ready(u"mem_sinopsefilme"_s);
        memo->setPlainText(u"caza"_s);
        QTRY_COMPARE(underlinedWords(memo), QStringList{u"caza"_s});
        std::unique_ptr<QMenu> menu(createSpellingContextMenu(memo, pointOf(memo, 1)));
        actionNamed(menu.get(), u"act_verificarortografia"_s)->trigger();
        QTRY_COMPARE(underlinedWords(memo), QStringList());
        QVERIFY(testsupport::readBytes(app.path(u"config.ini"_s)).endsWith("[ortografia]\r\nativo=0\r\n"));

        menu.reset(); // the field owns it, and goes with the window
        app.close();
        QVERIFY(openOnTheMoviePage());
        memo = app.find<QPlainTextEdit>(u"mem_sinopsefilme"_s);
        memo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(memo, u"caza"_s);
        QCOMPARE(state(), SpellingService::State::NotLoaded);
        menu.reset(createSpellingContextMenu(memo, pointOf(memo, 1)));
        QAction *toggle = actionNamed(menu.get(), u"act_verificarortografia"_s);
        QVERIFY(!toggle->isChecked());
        toggle->trigger();
        QTRY_COMPARE(state(), SpellingService::State::Ready);
        QTRY_COMPARE(underlinedWords(memo), QStringList{u"caza"_s});
        QVERIFY(testsupport::readBytes(app.path(u"config.ini"_s)).endsWith("[ortografia]\r\nativo=1\r\n"));
    }

    // Without the dictionary the fields work as before and the switch says why.
    void withoutTheDictionary()
    {
        spelling::setDictionaryFolderForTests(app.path(u"sem_dicionario"_s));
        auto *memo = app.find<QPlainTextEdit>(u"mem_sinopsefilme"_s);
        memo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(memo, u"caza"_s);
        QTRY_COMPARE(state(), SpellingService::State::Unavailable);
        QCOMPARE(memo->toPlainText(), u"caza"_s);
        QCOMPARE(underlinedWords(memo), QStringList());
        const std::unique_ptr<QMenu> menu(createSpellingContextMenu(memo, pointOf(memo, 1)));
        QAction *toggle = actionNamed(menu.get(), u"act_verificarortografia"_s);
        QVERIFY(!toggle->isEnabled());
        QVERIFY2(toggle->text().contains(u"dicionário não instalado"_s), qPrintable(toggle->text()));
        QVERIFY(app.messages.shown.isEmpty());
    }

    // A right click opens the menu with the spelling entries on top.
    void rightClickOpensTheMenu()
    {
        auto *memo = ready(u"mem_sinopsefilme"_s);
        memo->setPlainText(u"caza"_s);
        QTRY_COMPARE(underlinedWords(memo), QStringList{u"caza"_s});
        QString firstEntry;
        QTimer::singleShot(0, this, [&firstEntry] {
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            firstEntry = menu->actions().first()->text();
            menu->close();
        });
        const QPoint at = pointOf(memo, 1);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, memo->viewport()->mapToGlobal(at));
        QApplication::sendEvent(memo->viewport(), &event);
        QCOMPARE(firstEntry, u"casa"_s);
    }

private:
    bool openOnTheMoviePage()
    {
        if (!app.open())
            return false;
        app.find<QTabWidget>(u"pgc_principal"_s)->setCurrentIndex(findTab(u"tbs_filmes"_s)->index);
        return true;
    }

    // The field focused as a member does, the dictionary loaded.
    QPlainTextEdit *ready(const QString &name)
    {
        auto *memo = app.find<QPlainTextEdit>(name);
        memo->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([] { return state() == SpellingService::State::Ready; }))
            qFatal("the dictionary did not load");
        return memo;
    }

    AppFixture app;
};

QTEST_MAIN(TestSpellCheck)
#include "test_spell_check.moc"
