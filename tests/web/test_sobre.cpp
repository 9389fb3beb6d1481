/*
 * Checks the about box through ShownDialog, which is recreated in init and dropped in cleanup. The
 * tests cover the exact caption of each named label, the fixed white layout with logo and bold red
 * slogan, the look of the two link labels and the address each opens, and that OK or Enter closes
 * the box with Accepted. Modal runs queue their clicks and keys with QTimer::singleShot, so these
 * happen inside exec's event loop after the dialog is running. The Enter test builds its own
 * Tfrm_sobre, because it needs a first showing, which the shared dialog has already had.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/effects.h"
#include "shown_dialog.h"
#include "web/sobre.h"
#include "web/web_link.h"

using namespace Qt::StringLiterals;

class TestSobre : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_shown = std::make_unique<ShownDialog<Tfrm_sobre>>();
        QVERIFY(QTest::qWaitForWindowExposed(m_shown->window));
    }

    void cleanup() { m_shown.reset(); }

    void showsNameVersionSloganAndThanks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // Each row pairs a label's object name with its exact caption, and the test also requires
        // the label to be found and visible.
        QTest::newRow("name") << u"lbl_gerador"_s << u"Rozevuz id Arurora - 1.5"_s;
        QTest::newRow("developer") << u"lbl_desenvolvedor"_s << u"Desenvolvedor:"_s;
        QTest::newRow("nick") << u"lbl_contato"_s << u"Equipe Rozevuz"_s;
        QTest::newRow("site") << u"lbl_site"_s << u"Site:"_s;
        QTest::newRow("forum host") << u"lbl_sitekalvora"_s << u"www.kalvora.com.br"_s;
        QTest::newRow("slogan 1") << u"lbl_frase1"_s << u"\"Somos Kalvora..."_s;
        QTest::newRow("slogan 2") << u"lbl_frase2"_s << u"...e não desistimos nunca!\""_s;
        QTest::newRow("thanks") << u"lbl_agradecimento"_s << u"Agradecimentos:"_s;
        QTest::newRow("thanks line") << u"lbl_agradecimento2"_s << u"Aos membros e à moderação do Kalvora"_s;
    }

    void showsNameVersionSloganAndThanks()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        auto *label = m_shown->window->findChild<QLabel *>(name);
        // Stops with a clear failure when no label has that name, instead of dereferencing null.
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QVERIFY(label->isVisible());
    }

    void looksAsAnAboutBox()
    {
        QCOMPARE(m_shown->window->windowTitle(), u"Sobre"_s);
        QCOMPARE(m_shown->window->size(), QSize(244, 354));
        QCOMPARE(m_shown->window->minimumSize(), m_shown->window->maximumSize());
        QCOMPARE(m_shown->window->palette().color(QPalette::Window), QColor(Qt::white));
        auto *logo = m_shown->window->findChild<QLabel *>(u"img_ico"_s);
        QCOMPARE(logo->size(), QSize(240, 147));
        QVERIFY(!logo->pixmap().isNull());
        QVERIFY(m_shown->window->findChild<QLabel *>(u"lbl_gerador"_s)->font().bold());
        // Both halves of the slogan must share the same bold, italic, red style.
        for (const QString &half : {u"lbl_frase1"_s, u"lbl_frase2"_s}) {
            const QLabel *slogan = m_shown->window->findChild<QLabel *>(half);
            QVERIFY(slogan->font().bold() && slogan->font().italic());
            QCOMPARE(slogan->palette().color(QPalette::WindowText), QColor(Qt::red));
        }
        QCOMPARE(link(u"lbl_contato"_s)->toolTip(), u"Entre em contato com o desenvolvedor"_s);
        QCOMPARE(link(u"lbl_sitekalvora"_s)->toolTip(), u"Entre no site do Kalvora!"_s);
    }

    void linksOpenMailAndForum_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QUrl>("opened");
        // The developer label opens a mailto URL and the site label opens the forum page.
        QTest::newRow("developer") << u"lbl_contato"_s << QUrl(u"mailto:contato@kalvora.com.br"_s);
        QTest::newRow("forum") << u"lbl_sitekalvora"_s << QUrl(u"http://www.kalvora.com.br/forum"_s);
    }

    void linksOpenMailAndForum()
    {
        QFETCH(QString, name);
        QFETCH(QUrl, opened);
        LinkLabel *label = link(name);
        // Blue, underlined text and a pointing-hand cursor mark the label as a link before it is
        // clicked.
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(label->font().underline());
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(label, Qt::LeftButton);
        // Exactly one address must be opened, and it must be the expected one.
        QCOMPARE(m_shown->urls.opened, QList<QUrl>{opened});
    }

    void okClosesTheBox()
    {
        // Hidden first so that exec shows the dialog itself; the zero-delay timer makes the click
        // fire only once exec's loop is running.
        m_shown->window->hide();
        QTimer::singleShot(0, m_shown->window, [this] {
            QTest::mouseClick(m_shown->window->findChild<QPushButton *>(u"btn_ok"_s), Qt::LeftButton);
        });
        // Accepted shows that OK accepted the dialog rather than rejecting it or only hiding it.
        QCOMPARE(m_shown->window->exec(), int(QDialog::Accepted));
        QVERIFY(!m_shown->window->isVisible());
    }

    // The first showing puts the focus on OK, not on the developer's link,
    // so Enter closes the box and no mail program opens.
    void enterRightAfterTheFirstShowingCloses()
    {
        // The shared dialog is hidden and a new one is used, because only a dialog that has never
        // been shown has the first-showing focus under test.
        m_shown->window->hide();
        Tfrm_sobre fresh;
        // Captured by the timer lambda; it stays null if the window never becomes active, and the
        // focus comparison below then fails.
        QWidget *focusAtEnter = nullptr;
        QTimer::singleShot(0, &fresh, [&fresh, &focusAtEnter] {
            // Without an active window no key is sent, and the ten-second reject then ends exec
            // with Rejected.
            if (!QTest::qWaitForWindowActive(&fresh))
                return;
            focusAtEnter = QApplication::focusWidget();
            // Falls back to the dialog itself when nothing has focus, so the Enter key is still
            // delivered.
            QTest::keyClick(focusAtEnter ? focusAtEnter : &fresh, Qt::Key_Return);
        });
        // Fails instead of hanging if Enter leaves the box open.
        QTimer::singleShot(10000, &fresh, &QDialog::reject);

        QCOMPARE(fresh.exec(), int(QDialog::Accepted));
        QCOMPARE(focusAtEnter, fresh.findChild<QPushButton *>(u"btn_ok"_s));
        // As the default button, OK takes Enter even when focus sits elsewhere in the dialog.
        QVERIFY(fresh.findChild<QPushButton *>(u"btn_ok"_s)->isDefault());
        QVERIFY(m_shown->urls.opened.isEmpty());
    }

private:
    // Finds a link label by object name; it returns nullptr for an unknown name, and callers use
    // the result unchecked.
    LinkLabel *link(const QString &name) const { return m_shown->window->findChild<LinkLabel *>(name); }

    std::unique_ptr<ShownDialog<Tfrm_sobre>> m_shown;
};

QTEST_MAIN(TestSobre)
#include "test_sobre.moc"
