// The Geral tab driven in the real main window: loading at the first show,
// "Atualizar", Enter in the tab's edits, the nick field's exit handler, the
// error box, and the generators reading the fields as they stand.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

#include "app/app_windows.h"
#include "codes/codigos.h"
#include "ui/colors.h"
#include "recording_effects.h"
#include "file_helpers.h"
#include "app/gerador.h"
#include "core/files/settings.h"
#include "core/spelling/spelling.h"
#include "core/tabs/tabs.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

namespace {

// Set as the application name, and expected as the caption of the error box.
const QString appTitle = u"Rozevuz id Arurora - Kalvora"_s;

// The nick label is marked by turning its window text pure red.
bool labelIsRed(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

} // namespace

class TestGeralTab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void warningComesBeforeTheWindowIsVisible();
    void loadsTheSettingsOnFirstShow();
    void missingKeyEmptiesItsField();
    void atualizarWritesTheThreeKeysInOrder();
    void atualizarKeepsASpaceAsNick();
    void refusedSaveThenLeavingTheField();
    void enterInTheGeralEditsSaves_data();
    void enterInTheGeralEditsSaves();
    void enterInEdtGrupoChecksTheNick();
    void enterOnAnotherTabDoesNotSave();
    void writeFailureGoesToTheErrorBox();
    void generatorsUseUnsavedTexts();
    void startsFromAnotherWorkingDirectory();

private:
    void start();
    // Looks up an edit in the main window by object name and gives null if there is none.
    QLineEdit *edit(const char *name) const { return m_main->findChild<QLineEdit *>(QLatin1StringView(name)); }
    QString configPath() const { return m_dir.filePath(u"config.ini"_s); }

    QTemporaryDir m_dir;
    QString m_previousDir;
    RecordingMessageBoxes m_boxes;
    // Owns every window. m_main and the widget pointers below point into them and are stale once
    // cleanup resets this.
    std::unique_ptr<AppWindows> m_windows;
    Tfrm_principal *m_main = nullptr;
    QTabWidget *m_tabs = nullptr;
    QPushButton *m_atualizar = nullptr;
    QLabel *m_nickLabel = nullptr;
};

void TestGeralTab::initTestCase()
{
    QApplication::setApplicationName(appTitle);
    // Each test switches to the temporary folder, and cleanup returns to this folder.
    m_previousDir = QDir::currentPath();
    // Typing in the news tab reads no dictionary of the system's.
    spelling::setDictionaryFolderForTests(m_dir.filePath(u"sem_dicionario"_s));
}

void TestGeralTab::init()
{
    QVERIFY(m_dir.isValid());
    // cleanup removes tempcod.txt from this folder, so files the program writes while a test runs
    // stay out of the real working directory.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    setConfigFilePath(configPath());
    // A fresh recorder is installed before the windows are built, so a test's first recorded box
    // is its own start-up warning.
    m_boxes = RecordingMessageBoxes();
    effects::setMessageBoxes(&m_boxes);
    m_windows = std::make_unique<AppWindows>();
    m_main = m_windows->frm_principal;
    m_tabs = m_main->findChild<QTabWidget *>(u"pgc_principal"_s);
    m_atualizar = m_main->findChild<QPushButton *>(u"btn_atualizar"_s);
    m_nickLabel = m_main->findChild<QLabel *>(u"lbl_nick"_s);
    // All three widgets are looked up by object name, and any test would crash on a null one, so
    // they are required here.
    QVERIFY(m_tabs && m_atualizar && m_nickLabel);
}

void TestGeralTab::cleanup()
{
    m_windows.reset();
    effects::setMessageBoxes(nullptr);
    setConfigFilePath({});
    // Owner write is given back in case a test left the file read-only, so that the removal can
    // succeed.
    QFile::setPermissions(configPath(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(configPath());
    QFile::remove(m_dir.filePath(u"tempcod.txt"_s));
    QVERIFY(QDir::setCurrent(m_previousDir));
}

// Shows the main window as the program does and waits for it to be ready.
void TestGeralTab::start()
{
    // The spy is created before show so the signal emitted during showing is not missed. wait
    // returns false on timeout, which fails the test.
    QSignalSpy firstShown(m_main, &Tfrm_principal::firstShown);
    m_main->show();
    QVERIFY(firstShown.wait());
    // Key clicks and focus checks need the window to be active, not only visible.
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
}

void TestGeralTab::warningComesBeforeTheWindowIsVisible()
{
    QList<bool> visibleAtWarning;
    // Records, at the moment each box appears, whether the main window is already on screen.
    m_boxes.onShow = [this, &visibleAtWarning] {
        const QWindow *window = m_main->windowHandle();
        visibleAtWarning.append(window && window->isVisible());
    };
    start();

    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown.at(0).icon, MessageIcon::Warning);
    QCOMPARE(m_boxes.shown.at(0).caption, u"Aviso"_s);
    QCOMPARE(m_boxes.shown.at(0).text, u"Arquivo de Config Inexistente!"_s);
    // Exactly one warning was shown, and the window was still hidden when it appeared.
    QCOMPARE(visibleAtWarning, QList<bool>{false});
    QVERIFY(m_main->windowHandle()->isVisible());
    QCOMPARE(edit("edt_grupo")->text(), QString());
    QCOMPARE(edit("edt_imggrupo")->text(), QString());
    QCOMPARE(edit("edt_nick")->text(), QString());

    // Loaded once per run: showing the window again warns no more.
    m_main->hide();
    m_main->show();
    // Lets any pending show handling run before the boxes are counted.
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes.shown.size(), 1);
}

void TestGeralTab::loadsTheSettingsOnFirstShow()
{
    // The section and key names are in other cases, the values carry blanks and quotes, and there
    // is a comment line. All of it is read by the classic rules into the three fields.
    putFile(configPath(), "; meus dados\r\n[CONFIG]\r\ngrupo = Meu Grupo \r\nimggrupo=\"http://i.example/b.png\"\r\n"
                          "NICK=  bob  \r\n"_ba);
    // Another tab is made current first, so the check below shows that loading brings the first
    // tab back to front.
    m_tabs->setCurrentIndex(findTab(u"TabSheet1"_s)->index);
    start();
    QVERIFY(m_boxes.shown.isEmpty());
    QCOMPARE(m_tabs->currentIndex(), 0);
    QCOMPARE(edit("edt_grupo")->text(), u"Meu Grupo"_s);
    QCOMPARE(edit("edt_imggrupo")->text(), u"http://i.example/b.png"_s);
    QCOMPARE(edit("edt_nick")->text(), u"bob"_s);
}

void TestGeralTab::missingKeyEmptiesItsField()
{
    putFile(configPath(), "[config]\r\ngrupo=G\r\n"_ba);
    // Text put in before start is cleared, because the file has no nick key.
    edit("edt_nick")->setText(u"antes"_s);
    start();
    QVERIFY(m_boxes.shown.isEmpty());
    QCOMPARE(edit("edt_grupo")->text(), u"G"_s);
    QCOMPARE(edit("edt_nick")->text(), QString());
}

void TestGeralTab::atualizarWritesTheThreeKeysInOrder()
{
    start();
    edit("edt_grupo")->setText(u"Grupo Ação"_s);
    QTest::keyClicks(edit("edt_nick"), u"bob"_s);
    QTest::mouseClick(m_atualizar, Qt::LeftButton);
    // The file did not exist, so it holds only the three keys in the order grupo, imggrupo, nick.
    // Each line ends in CRLF and the empty imggrupo is still written.
    QCOMPARE(fileBytes(configPath()), "[config]\r\ngrupo=Grupo A\xE7\xE3o\r\nimggrupo=\r\nnick=bob\r\n"_ba);
    QCOMPARE(m_boxes.shown.size(), 1); // the start-up warning only: no message confirms the save
}

void TestGeralTab::atualizarKeepsASpaceAsNick()
{
    start();
    // A single space counts as a nick for the save check. It is written as typed and the field is
    // not marked, even though reading it back gives an empty value.
    QTest::keyClicks(edit("edt_nick"), u" "_s);
    m_atualizar->click();
    QCOMPARE(fileBytes(configPath()), "[config]\r\ngrupo=\r\nimggrupo=\r\nnick= \r\n"_ba);
    QVERIFY(!isHighlighted(edit("edt_nick")));
}

void TestGeralTab::refusedSaveThenLeavingTheField()
{
    const QByteArray saved = "[config]\r\ngrupo=G\r\nimggrupo=\r\nnick=velho\r\n"_ba;
    putFile(configPath(), saved);
    start();
    edit("edt_nick")->clear();
    edit("edt_grupo")->setText(u"Outro"_s);
    m_tabs->setCurrentIndex(findTab(u"TabSheet1"_s)->index);
    m_atualizar->click();

    // With the nick empty the save is refused. The file stays byte for byte, no box appears, the
    // Geral tab comes back to front, and the nick field and its label are marked.
    QCOMPARE(fileBytes(configPath()), saved);
    QVERIFY(m_boxes.shown.isEmpty());
    QCOMPARE(m_tabs->currentIndex(), 0);
    QVERIFY(isHighlighted(edit("edt_nick")));
    QVERIFY(labelIsRed(m_nickLabel));
    // QTRY_COMPARE polls until focus reaches the nick field or the timeout passes.
    QTRY_COMPARE(QApplication::focusWidget(), edit("edt_nick"));

    // Leaving the still empty field restores both colours.
    QTest::keyClick(edit("edt_nick"), Qt::Key_Tab);
    // Leaving the field, even while it is still empty, clears both marks, so the exit handler does
    // not hold the focus.
    QVERIFY(QApplication::focusWidget() != edit("edt_nick"));
    QVERIFY(!isHighlighted(edit("edt_nick")));
    QVERIFY(!labelIsRed(m_nickLabel));
    QCOMPARE(edit("edt_nick")->text(), QString());
}

void TestGeralTab::enterInTheGeralEditsSaves_data()
{
    // Enter in each of the three Geral edits must save the same three keys.
    QTest::addColumn<QString>("field");
    QTest::newRow("edt_grupo") << u"edt_grupo"_s;
    QTest::newRow("edt_imggrupo") << u"edt_imggrupo"_s;
    QTest::newRow("edt_nick") << u"edt_nick"_s;
}

void TestGeralTab::enterInTheGeralEditsSaves()
{
    QFETCH(QString, field);
    start();
    edit("edt_grupo")->setText(u"G"_s);
    edit("edt_imggrupo")->setText(u"http://i.example/g.png"_s);
    edit("edt_nick")->setText(u"bob"_s);
    // qPrintable's pointer is used only during the lookup inside edit.
    QLineEdit *target = edit(qPrintable(field));
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(fileBytes(configPath()), "[config]\r\ngrupo=G\r\nimggrupo=http://i.example/g.png\r\nnick=bob\r\n"_ba);
}

void TestGeralTab::enterInEdtGrupoChecksTheNick()
{
    start();
    edit("edt_grupo")->setText(u"G"_s);
    edit("edt_grupo")->setFocus();
    QTest::keyClick(edit("edt_grupo"), Qt::Key_Return);
    // Enter in edt_grupo runs the same nick check as Atualizar. With the nick empty no file is
    // created, and the field is marked and focused.
    QVERIFY(!QFile::exists(configPath()));
    QVERIFY(isHighlighted(edit("edt_nick")));
    QVERIFY(labelIsRed(m_nickLabel));
    QTRY_COMPARE(QApplication::focusWidget(), edit("edt_nick"));
}

void TestGeralTab::enterOnAnotherTabDoesNotSave()
{
    start();
    edit("edt_nick")->setText(u"bob"_s);
    m_tabs->setCurrentIndex(findTab(u"TabSheet1"_s)->index);
    QLineEdit *news = edit("edt_nomenot");
    news->setFocus();
    // Enter goes both to the news edit and to the window itself, and neither saves while another
    // tab is current.
    QTest::keyClick(news, Qt::Key_Return);
    QTest::keyClick(m_main, Qt::Key_Return);
    QVERIFY(!QFile::exists(configPath()));
    // The tab that was switched to stays current instead of going back to Geral.
    QCOMPARE(m_tabs->currentIndex(), 9);
}

void TestGeralTab::writeFailureGoesToTheErrorBox()
{
    const QByteArray saved = "[config]\r\nnick=velho\r\n"_ba;
    putFile(configPath(), saved);
    // Read-only for everyone, so the save fails; cleanup gives the owner's write back.
    QVERIFY(QFile::setPermissions(configPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    start();
    edit("edt_nick")->setText(u"novo"_s);
    m_atualizar->click();

    // The file exists, so there is no start-up warning, and the single box is the write error.
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown.at(0).icon, MessageIcon::Error);
    QCOMPARE(m_boxes.shown.at(0).caption, appTitle);
    // The message names the file with the platform's native separators.
    QVERIFY2(m_boxes.shown.at(0).text.contains(QDir::toNativeSeparators(configPath())),
             qPrintable(m_boxes.shown.at(0).text));
    QCOMPARE(fileBytes(configPath()), saved);
}

void TestGeralTab::generatorsUseUnsavedTexts()
{
    const QByteArray saved = "[config]\r\ngrupo=G\r\nimggrupo=\r\nnick=Salvo\r\n"_ba;
    putFile(configPath(), saved);
    start();
    edit("edt_nick")->clear();
    // The nick is changed but never saved, so the generator has to take it from the field.
    QTest::keyClicks(edit("edt_nick"), u"Novo"_s);

    m_tabs->setCurrentIndex(findTab(u"TabSheet1"_s)->index);
    QTest::keyClicks(edit("edt_nomenot"), u"Manchete"_s);
    QTest::keyClicks(m_main->findChild<QPlainTextEdit *>(u"mem_conteudonot"_s), u"Texto"_s);
    bool codesShown = false;
    // A zero-delay timer runs once the event loop turns after the click. It records whether the
    // codes window is visible and closes it.
    QTimer::singleShot(0, this, [this, &codesShown] {
        codesShown = m_windows->frm_codigos->isVisible();
        m_windows->frm_codigos->close();
    });
    QTest::mouseClick(m_main->findChild<QPushButton *>(u"btn_gerarnot"_s), Qt::LeftButton);

    QVERIFY(codesShown);
    const QByteArray post = fileBytes(m_dir.filePath(u"tempcod.txt"_s));
    // The post written to tempcod.txt carries the unsaved nick, while config.ini still holds the
    // saved one.
    QVERIFY2(post.contains("\r\n[i]Not\xED" "cia por Reporter:[/i] Novo\r\n"), post.constData());
    QCOMPARE(fileBytes(configPath()), saved);
}

// The real program, copied with a config.ini beside it and started from
// another working directory, finds that file.
void TestGeralTab::startsFromAnotherWorkingDirectory()
{
    // A separate tree with bin for the program copy, work as the working directory and tmp for
    // temporary files.
    QTemporaryDir place;
    QVERIFY(place.isValid());
    QVERIFY(QDir(place.path()).mkpath(u"bin"_s) && QDir(place.path()).mkpath(u"work"_s)
            && QDir(place.path()).mkpath(u"tmp"_s));
    // A guard of its own, so that no other running copy makes this one stop.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These changes apply only to the environment handed to the child processes, not to this test
    // process.
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    environment.insert(u"TMPDIR"_s, place.filePath(u"tmp"_s));
    const QString program = place.filePath(u"bin/rozevuz"_s);
    QVERIFY(testsupport::copyProgram(place.filePath(u"bin"_s)));
    putFile(place.filePath(u"bin/config.ini"_s), "[config]\r\ngrupo=G\r\nimggrupo=\r\nnick=De Longe\r\n"_ba);
    putFile(place.filePath(u"work/news.json"_s),
            R"({"tab": "TabSheet1", "fields": {"edt_nomenot": "Manchete", "mem_conteudonot": "Texto"}})"_ba);

    QProcess compose;
    compose.setProcessEnvironment(environment);
    compose.setWorkingDirectory(place.filePath(u"work"_s));
    // news.json is found through the working directory, and the post is read from standard output.
    // The nick in the post can only come from bin/config.ini.
    compose.start(program, {u"compose"_s, u"news.json"_s, u"-o"_s, u"-"_s});
    // At most sixty seconds; a timeout fails the test.
    QVERIFY(compose.waitForFinished(60000));
    QCOMPARE(compose.exitCode(), 0);
    QVERIFY(compose.readAllStandardOutput().contains("[i]Not\xED" "cia por Reporter:[/i] De Longe\r\n"));

    // The window program finds it too: without it the start-up warning would
    // wait for an answer and the program would never quit.
    QProcess window;
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(place.filePath(u"work"_s));
    window.start(program, {u"--quit-after-start"_s});
    const bool finished = window.waitForFinished(60000);
    // On timeout the process is killed so it does not outlive the test.
    if (!finished)
        window.kill();
    QVERIFY2(finished, "the program did not quit after start: config.ini was not found beside it");
    QCOMPARE(window.exitCode(), 0);
}

QTEST_MAIN(TestGeralTab)
#include "test_geral_tab.moc"
