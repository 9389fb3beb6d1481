// The browser window when its module cannot be loaded: a frame that still
// works and says why it shows no pages.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include "core/modules/module_loader.h"
#include "ui/colors.h"
#include "recording_effects.h"
#include "web/navegador.h"
#include "web/web_view_loader.h"

using namespace Qt::StringLiterals;

// Runs the window with the browser module marked missing, so the window is built without a web
// view.
class TestNavegadorSemModulo : public QObject
{
    Q_OBJECT

private slots:
    // Marked missing once, before the first window is created in init.
    void initTestCase() { setModuleMissingForTests(RunTimeModule::WebView); }

    void init()
    {
        m_window = new Tfrm_navegador;
        effects::setMessageBoxes(&m_messages);
    }

    // The recorder is reset after it is uninstalled, so each test starts with no shown messages.
    void cleanup()
    {
        effects::setMessageBoxes(nullptr);
        m_messages = RecordingMessageBoxes();
        delete m_window;
    }

    // Checks the frame's look: font, title, size, and the label that explains the missing browser.
    void showsTheFrameAndSaysWhy()
    {
        m_window->showBrowser();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QCOMPARE(m_window->webView(), nullptr);
        QVERIFY(m_window->findChild<QLabel *>(u"lbl_semnavegador"_s)->isVisible());
        // The status label gives the reason, while the status panel keeps the welcome.
        QCOMPARE(m_window->findChild<QLabel *>(u"lbl_situacao"_s)->text(), u"Navegador indisponível"_s);
        QCOMPARE(m_window->statusPanelText(), u"Bem vindo ao Navegador!"_s);
        QCOMPARE(m_window->font().family(), u"Arial"_s);
        QCOMPARE(m_window->windowTitle(), u"Navegador"_s);
        QCOMPARE(m_window->width(), 704);
        // The menu bar's height is taken out, leaving 544 for the rest of the window.
        QCOMPARE(m_window->height() - m_window->menuBar()->height(), 544);
    }

    void addressBoxAndFavouritesStillWork()
    {
        m_window->showBrowser();
        // The untouched default is refused with one message box, as it is with a view.
        QTest::mouseClick(m_window->findChild<QPushButton *>(u"btn_ir"_s), Qt::LeftButton);
        QCOMPARE(m_messages.shown.size(), 1);
        QVERIFY(isHighlighted(address()));

        m_window->findChild<QAction *>(u"mnu_rapidshare"_s)->trigger();
        QCOMPARE(address()->text(), u"http://www.rapidshare.com/"_s);
        QCOMPARE(m_window->statusPanelText(), u"http://www.rapidshare.com/"_s);

        // Without a view, the navigation buttons and Enter add no message box: the count stays at
        // one.
        for (const QString &name : {u"btn_anterior"_s, u"btn_proximo"_s, u"btn_parar"_s, u"btn_atualizar"_s})
            QTest::mouseClick(m_window->findChild<QPushButton *>(name), Qt::LeftButton);
        QTest::keyClick(address(), Qt::Key_Return);
        QCOMPARE(m_messages.shown.size(), 1);
    }

    void favouritesMenuInOrder()
    {
        const QMenu *favoritos = m_window->findChild<QMenu *>(u"Favoritos1"_s);
        QCOMPARE(favoritos->title(), u"Favoritos"_s);
        QStringList items;
        // Submenus appear by object name and separators get " -" after their name, so the list
        // pins both order and kind.
        for (const QAction *action : favoritos->actions())
            items.append(action->menu() ? action->menu()->objectName()
                                        : action->objectName() + (action->isSeparator() ? u" -"_s : QString()));
        QCOMPARE(items, (QStringList{u"mnu_kalvora"_s, u"N1 -"_s, u"Imagens1"_s, u"Arquivos1"_s, u"Legendas1"_s,
                                     u"orrent1"_s, u"Pesquisa1"_s}));
    }

    // Each button must have an icon, a tooltip and no text.
    void buttonsCarryTheirHints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::newRow("back") << u"btn_anterior"_s << u"Anterior"_s;
        QTest::newRow("forward") << u"btn_proximo"_s << u"Próximo"_s;
        QTest::newRow("stop") << u"btn_parar"_s << u"Parar"_s;
        QTest::newRow("reload") << u"btn_atualizar"_s << u"Atualizar"_s;
        QTest::newRow("go") << u"btn_ir"_s << u"Ir"_s;
    }

    void buttonsCarryTheirHints()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        m_window->show(); // the pictures are read on the first show
        const QPushButton *button = m_window->findChild<QPushButton *>(name);
        QCOMPARE(button->toolTip(), hint);
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->text().isEmpty());
        QCOMPARE(address()->toolTip(), u"Digite um endereço"_s);
        // The default text is http: followed by two backslashes.
        QCOMPARE(address()->text(), u"http:\\\\"_s);
    }

    // The engine's sandbox cannot start as root; anyone else keeps it.
    void sandboxOffOnlyForRoot()
    {
        const QByteArray saved = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        // Called twice, so the check also proves --no-sandbox is not added a second time.
        prepareWebEngineFlags();
        prepareWebEngineFlags();
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // Restored before the comparison, so a failed check cannot leave the flags changed for
        // later tests.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", saved);
        QCOMPARE(flags, geteuid() == 0 ? QByteArray("--disable-gpu --no-sandbox") : QByteArray("--disable-gpu"));
    }

    void uploadStillFillsAddressAndStatus()
    {
        // Even without a view, upload shows the window and fills the address and status.
        m_window->uploadImages();
        QVERIFY(m_window->isVisible());
        QCOMPARE(address()->text(), u"http://tinypic.com/"_s);
        QCOMPARE(m_window->statusPanelText(), u"http://tinypic.com/"_s);
    }

private:
    // Found by object name on each call.
    QLineEdit *address() const { return m_window->findChild<QLineEdit *>(u"edt_endereco"_s); }

    Tfrm_navegador *m_window = nullptr;
    RecordingMessageBoxes m_messages;
};

QTEST_MAIN(TestNavegadorSemModulo)
#include "test_navegador_sem_modulo.moc"
