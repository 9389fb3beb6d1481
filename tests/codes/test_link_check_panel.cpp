// "Verificar links" in the codes window, against a web server on 127.0.0.1:
// nothing is asked before the click, the list shows each address's status
// with the progress, a click selects the address in the memo, the check can
// be cancelled, and the window's own controls stay where they are.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "codes/link_check_panel.h"
#include "codes_fixture.h"
#include "core/linkcheck/link_prober_loader.h"
#include "core/modules/module_loader.h"
#include "core/text/text_codec.h"
#include "link_test_server.h"

using namespace Qt::StringLiterals;

// Each test gets a fresh CodesFixture from init, and cleanup drops it, while one LinkTestServer
// serves the whole run and only its request log is cleared between tests.
class TestLinkCheckPanel : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase; /gone.jpg is never added to it, and the tests expect that
    // address reported as "Não encontrado".
    LinkTestServer server;
    std::unique_ptr<CodesFixture> f;

    // The post goes to tempcod.txt in the fixture's directory before the window is shown, so it is
    // in place when the window appears.
    void showPost(const QString &post)
    {
        writeBytes(f->path(u"tempcod.txt"_s), textcodec::encode(post));
        f->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
    }

    // Joins column 0 (status) and column 1 (address) of each top-level row as "status | address",
    // so the whole list can be checked in one comparison.
    QStringList rows() const
    {
        auto *list = f->find<QTreeWidget>("lst_verificacao");
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.append(list->topLevelItem(i)->text(0) + u" | "_s + list->topLevelItem(i)->text(1));
        return out;
    }

private slots:
    void initTestCase()
    {
        // Points the loader at the network module built for the tests; quietUntilPressed checks
        // that it stays unloaded until the button is clicked.
        setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));
        QVERIFY(server.listen());
        server.addImage(u"/fine.png"_s);
        server.addPage(u"/page.html"_s);
        // cancelPartWay relies on this address leaving the progress at 1, so that the check is
        // still running when it is cancelled or the window is closed.
        server.add(u"/silent.png"_s, {.silent = true});
    }

    void init()
    {
        // Without this, quietUntilPressed's empty check and its count of one would also see
        // requests left by earlier tests.
        server.requests.clear();
        f = std::make_unique<CodesFixture>();
    }

    void cleanup() { f.reset(); }

    // Nothing is asked, and no network module is loaded, until the member presses the button.
    void quietUntilPressed()
    {
        showPost(u"[img]"_s + server.url(u"/fine.png"_s) + u"[/img]"_s);
        // Gives any request sent too early 200 ms to reach the server before the test asserts that
        // none came.
        QTest::qWait(200);
        QVERIFY(server.requests.isEmpty());
        QVERIFY(!linkProberModuleLoaded());
        QVERIFY(!f->window->findChild<LinkCheckPanel *>());
        QTest::mouseClick(f->find<QPushButton>("btn_verificarlinks"), Qt::LeftButton);
        QTRY_COMPARE(server.requests.size(), 1);
        QVERIFY(linkProberModuleLoaded());
    }

    void listShowsEachStatus()
    {
        const QString fine = server.url(u"/fine.png"_s);
        const QString gone = server.url(u"/gone.jpg"_s);
        const QString page = server.url(u"/page.html"_s);
        showPost(u"[table][img]"_s + fine + u"[/img]\n[poster]"_s + gone + u"[/poster]\n[shot]"_s + page
                 + u"[/shot] [shot]http://[/shot]\n[url="_s + page + u"]t[/url][/table]"_s);
        auto *memo = f->find<QPlainTextEdit>("mem_codigos");
        const int fullHeight = memo->height();
        QTest::mouseClick(f->find<QPushButton>("btn_verificarlinks"), Qt::LeftButton);
        auto *panel = f->find<QFrame>("pnl_verificacao");
        QVERIFY(panel->isVisible());
        auto *progress = f->find<QProgressBar>("prb_verificacao");
        QTRY_COMPARE(progress->value(), 5);
        QCOMPARE(progress->maximum(), 5);
        // The same page counts as "Não é imagem" in [shot] but as "OK" in [url=], so the tag
        // decides whether the address must be an image.
        QCOMPARE(rows(), (QStringList{u"OK | "_s + fine, u"Não encontrado | "_s + gone, u"Não é imagem | "_s + page,
                                      u"Endereço inválido | http://"_s, u"OK | "_s + page}));
        // Three of the five rows have problems: the missing one, the page in [shot] and the
        // invalid address.
        QCOMPARE(f->find<QLabel>("lbl_verificacao")->text(), u"3 endereços com problema"_s);
        // A finished check leaves nothing to cancel.
        QVERIFY(!f->find<QPushButton>("btn_cancelarverificacao")->isEnabled());
        // The memo shortens to make room and stays where it was.
        QCOMPARE(memo->pos(), QPoint(1, 24));
        QVERIFY(memo->height() < fullHeight);
        QVERIFY(panel->geometry().top() > memo->geometry().bottom());
        // Beside the forum index, the list is as narrow as the memo.
        f->find<QPushButton>("btn_indice")->click();
        QCOMPARE(memo->width(), 500);
        QCOMPARE(panel->geometry().left(), memo->geometry().left());
        QCOMPARE(panel->width(), 500);

        f->find<QPushButton>("btn_fecharverificacao")->click();
        QVERIFY(panel->isHidden());
        QCOMPARE(memo->height(), fullHeight);
    }

    void clickSelectsTheAddressInTheMemo()
    {
        const QString gone = server.url(u"/gone.jpg"_s);
        showPost(u"[img]"_s + server.url(u"/fine.png"_s) + u"[/img]\nlinha\n[poster]"_s + gone + u"[/poster]"_s);
        QTest::mouseClick(f->find<QPushButton>("btn_verificarlinks"), Qt::LeftButton);
        auto *list = f->find<QTreeWidget>("lst_verificacao");
        // Waiting for 2 of 2 means both rows exist before the second one is clicked.
        QTRY_COMPARE(f->find<QProgressBar>("prb_verificacao")->value(), 2);
        QTreeWidgetItem *second = list->topLevelItem(1);
        const QRect rect = list->visualItemRect(second);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        auto *memo = f->find<QPlainTextEdit>("mem_codigos");
        QCOMPARE(memo->textCursor().selectedText(), gone);
        // Block 2 is the third line: "[img]…[/img]", then "linha", then the [poster] line that
        // holds the address.
        QCOMPARE(memo->textCursor().blockNumber(), 2);
    }

    // The window's own buttons keep their places; the new one stands apart.
    void windowControlsUnmoved()
    {
        showPost(u"x"_s);
        QCOMPARE(f->find<QPushButton>("btn_copiar")->geometry(), QRect(8, 487, 90, 27));
        QCOMPARE(f->find<QPushButton>("btn_salvar")->geometry(), QRect(106, 487, 90, 27));
        QCOMPARE(f->find<QPushButton>("btn_fechar")->geometry(), QRect(556, 487, 90, 27));
        auto *check = f->find<QPushButton>("btn_verificarlinks");
        QCOMPARE(check->text(), u"Verificar links"_s);
        for (const char *name : {"btn_copiar", "btn_salvar", "btn_fechar", "btn_indice"})
            QVERIFY2(!check->geometry().intersects(f->find<QPushButton>(name)->geometry()), name);
    }

    // Cancelling part-way: the window answers meanwhile, the address not yet
    // answered stays unchecked, and closing the window stops a check.
    void cancelPartWay()
    {
        showPost(u"[img]"_s + server.url(u"/fine.png"_s) + u"[/img] [img]"_s + server.url(u"/silent.png"_s)
                 + u"[/img]"_s);
        QTest::mouseClick(f->find<QPushButton>("btn_verificarlinks"), Qt::LeftButton);
        auto *progress = f->find<QProgressBar>("prb_verificacao");
        // At 1 the fine image has answered and the silent one is still pending.
        QTRY_COMPARE(progress->value(), 1);
        auto *cancel = f->find<QPushButton>("btn_cancelarverificacao");
        QVERIFY(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(f->find<QLabel>("lbl_verificacao")->text(), u"Verificação cancelada"_s);
        QCOMPARE(rows().last(), u"Não verificado | "_s + server.url(u"/silent.png"_s));
        // Cancelling stops the count at 1; it does not jump to the maximum.
        QCOMPARE(progress->value(), 1);

        auto *memo = f->find<QPlainTextEdit>("mem_codigos");
        f->find<QPushButton>("btn_fecharverificacao")->click();
        // Measured after the panel is closed, so this is the memo's full height that the panel
        // shrinks again.
        const int fullHeight = memo->height();
        QTest::mouseClick(f->find<QPushButton>("btn_verificarlinks"), Qt::LeftButton);
        QTRY_COMPARE(progress->value(), 1);
        auto *panel = f->window->findChild<LinkCheckPanel *>();
        QVERIFY(panel->linkCheck().isRunning());
        QVERIFY(memo->height() < fullHeight);
        // The window's own close button has to stop a running check, hide the panel and give the
        // memo back its full height.
        f->find<QPushButton>("btn_fechar")->click();
        QVERIFY(!panel->linkCheck().isRunning());
        QVERIFY(panel->isHidden());
        QCOMPARE(memo->height(), fullHeight);
    }
};

QTEST_MAIN(TestLinkCheckPanel)
#include "test_link_check_panel.moc"
