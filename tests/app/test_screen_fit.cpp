// The main window on screens smaller and larger than it. On an 800 x 600
// screen (test_screen_fit) the window fits the screen and the tabs scroll,
// and every button of every tab can be scrolled to and clicked. On a
// 1280 x 1024 screen (test_screen_fit_large) nothing changes.
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "app_fixture.h"
#include "core/tabs/tabs.h"
#include "modal_closer.h"
#include "registered_tab.h"

using namespace Qt::StringLiterals;

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_app.open()); }
    void cleanup() { m_app.close(); }
    void smallScreenWindowFits();
    void menuAndTabBarStayWhileThePageScrolls();
    void everyButtonCanBeScrolledToAndClicked_data() { testsupport::addTabRows(); }
    void everyButtonCanBeScrolledToAndClicked();
    void largeScreenChangesNothing();

private:
    Tfrm_principal *main() const { return m_app.windows->frm_principal; }
    bool screenIsSmall() const { return main()->screen()->availableGeometry().height() < 700; }
    // Brings the button into view and presses it where the window system
    // would deliver the click; whether the press reached it.
    bool pressReaches(QScrollArea *scroll, QAbstractButton *button);

    testsupport::AppFixture m_app;
    // A page's size in the window the screens make no difference to.
    const QSize pageSize{840, 586};
};

void TestScreenFit::smallScreenWindowFits()
{
    if (!screenIsSmall())
        QSKIP("runs on the small screen of test_screen_fit");
    const QRect available = main()->screen()->availableGeometry();
    QVERIFY2(available.contains(main()->frameGeometry()), qPrintable(u"%1 x %2"_s.arg(main()->frameGeometry().width()).arg(main()->frameGeometry().height())));
    auto *scroll = m_app.find<QScrollArea>(u"scr_principal"_s);
    auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
    QCOMPARE(scroll->widget(), tabs);
    // The pages keep the size they have on a large screen.
    QCOMPARE(tabs->currentWidget()->size(), pageSize);
    QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
}

// Scrolled to the page's foot, the window keeps its menu and its tab bar in
// view, and the tab bar still changes the page.
void TestScreenFit::menuAndTabBarStayWhileThePageScrolls()
{
    if (!screenIsSmall())
        QSKIP("runs on the small screen of test_screen_fit");
    auto *scroll = m_app.find<QScrollArea>(u"scr_principal"_s);
    auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
    auto *bar = main()->findChild<QTabBar *>(u"tab_principal"_s);
    QVERIFY(bar);
    QVERIFY(!scroll->isAncestorOf(bar));
    const QRect barBefore(bar->mapTo(main(), QPoint(0, 0)), bar->size());
    const QRect menuBefore(main()->menuBar()->mapTo(main(), QPoint(0, 0)), main()->menuBar()->size());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    QCOMPARE(QRect(bar->mapTo(main(), QPoint(0, 0)), bar->size()), barBefore);
    QCOMPARE(QRect(main()->menuBar()->mapTo(main(), QPoint(0, 0)), main()->menuBar()->size()), menuBefore);
    QVERIFY(main()->rect().contains(barBefore));
    QVERIFY(barBefore.bottom() < scroll->mapTo(main(), QPoint(0, 0)).y());
    QCOMPARE(bar->count(), tabs->count());

    // A click on the third tab shows its page, from its top.
    const int third = 2;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(third).center());
    QCOMPARE(tabs->currentIndex(), third);
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    QCOMPARE(tabs->currentWidget()->size(), pageSize);
    tabs->setCurrentIndex(1);
    QCOMPARE(bar->currentIndex(), 1);
}

bool TestScreenFit::pressReaches(QScrollArea *scroll, QAbstractButton *button)
{
    scroll->ensureWidgetVisible(button, 0, 0);
    const QPoint centre = button->mapTo(main(), button->rect().center());
    if (main()->childAt(centre) != button)
        return false;
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mousePress(main()->windowHandle(), Qt::LeftButton, {}, centre);
    // Let go beside the button: a press, not a click, so that no window opens.
    QTest::mouseRelease(main()->windowHandle(), Qt::LeftButton, {}, button->mapTo(main(), QPoint(-4, -4)));
    return pressed.size() == 1 && clicked.isEmpty();
}

void TestScreenFit::everyButtonCanBeScrolledToAndClicked()
{
    if (!screenIsSmall())
        QSKIP("runs on the small screen of test_screen_fit");
    QFETCH(QString, sheet);
    const TabDef &tab = *findTab(sheet);
    auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
    auto *scroll = m_app.find<QScrollArea>(u"scr_principal"_s);
    tabs->setCurrentIndex(tab.index);
    QWidget *page = tabs->currentWidget();
    int reached = 0;
    for (QPushButton *button : page->findChildren<QPushButton *>()) {
        if (!button->isVisible())
            continue;
        QVERIFY2(pressReaches(scroll, button), qPrintable(button->objectName()));
        ++reached;
    }
    QVERIFY(reached >= 2);
    // The two buttons of the bottom row, clicked for real.
    auto *clear = page->findChild<QPushButton *>(tab.clearButton);
    scroll->ensureWidgetVisible(clear, 0, 0);
    QSignalSpy cleared(clear, &QAbstractButton::clicked);
    QTest::mouseClick(main()->windowHandle(), Qt::LeftButton, {}, clear->mapTo(main(), clear->rect().center()));
    QCOMPARE(cleared.size(), 1);
    auto *generate = page->findChild<QPushButton *>(tab.generateButton);
    scroll->ensureWidgetVisible(generate, 0, 0);
    QSignalSpy generated(generate, &QAbstractButton::clicked);
    testsupport::ModalCloser closer;
    QTest::mouseClick(main()->windowHandle(), Qt::LeftButton, {}, generate->mapTo(main(), generate->rect().center()));
    QCOMPARE(generated.size(), 1);
    // An empty form fails a check: the field it names gets the focus and
    // comes into view.
    QVERIFY(closer.seen.isEmpty());
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused != generate) {
        const QRect shown(scroll->viewport()->mapTo(main(), QPoint(0, 0)), scroll->viewport()->size());
        QVERIFY2(shown.intersects(QRect(focused->mapTo(main(), QPoint(0, 0)), focused->size())),
                 qPrintable(focused->objectName()));
    }
}

void TestScreenFit::largeScreenChangesNothing()
{
    if (screenIsSmall())
        QSKIP("runs on the large screen of test_screen_fit_large");
    QVERIFY(!main()->findChild<QScrollArea *>(u"scr_principal"_s));
    QCOMPARE(main()->centralWidget(), m_app.find<QTabWidget>(u"pgc_principal"_s));
    QCOMPARE(main()->centralWidget()->size(), QSize(844, 614));
    QCOMPARE(m_app.find<QTabWidget>(u"pgc_principal"_s)->currentWidget()->size(), pageSize);
    QVERIFY(main()->screen()->availableGeometry().contains(main()->frameGeometry()));
}

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
