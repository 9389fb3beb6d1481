// Where the main window goes on screens large and small: centred where it
// fits, against the free area's left or top edge where it does not.
#include <QTest>

#include "ui/window_placement.h"

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placement_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        // 852 x 668 is the window every row places; where the free area is big enough, (area -
        // window) / 2 is added to the area's origin on each axis, e.g. (1920 - 852) / 2 = 534 and
        // (1040 - 668) / 2 = 186.
        const QSize mainWindow(852, 668);
        QTest::newRow("full HD: centred") << QRect(0, 0, 1920, 1040) << mainWindow << QPoint(534, 186);
        QTest::newRow("1024 x 768: centred") << QRect(0, 0, 1024, 768) << mainWindow << QPoint(86, 50);
        QTest::newRow("800 x 600: top-left") << QRect(0, 0, 800, 600) << mainWindow << QPoint(0, 0);
        // The panel moves the free area down 28 pixels, and the window starts at the area's top,
        // not at the screen's.
        QTest::newRow("800 x 600, panel on top") << QRect(0, 28, 800, 572) << mainWindow << QPoint(0, 28);
        QTest::newRow("1024 x 600: centred across, from the top")
            << QRect(0, 0, 1024, 600) << mainWindow << QPoint(86, 0);
        // Each axis is judged alone: 640 is short of 852, so x stays at the area's left, while 900
        // leaves room down, (900 - 668) / 2 = 116.
        QTest::newRow("640 x 900 upright: from the left, centred down")
            << QRect(0, 0, 640, 900) << mainWindow << QPoint(0, 116);
        QTest::newRow("second screen on the right, small")
            << QRect(1920, 0, 800, 600) << mainWindow << QPoint(1920, 0);
        // Negative origins are kept: y = -1080 + (1080 - 668) / 2 = -874.
        QTest::newRow("second screen above, large")
            << QRect(0, -1080, 1920, 1080) << mainWindow << QPoint(534, -874);
        QTest::newRow("exact fit") << QRect(10, 20, 852, 668) << mainWindow << QPoint(10, 20);
        QTest::newRow("one pixel short each way") << QRect(0, 0, 851, 667) << mainWindow << QPoint(0, 0);
        // Three spare pixels each way give 1.5, which the expected point takes down to 1.
        QTest::newRow("odd room rounds towards the start") << QRect(0, 0, 855, 671) << mainWindow << QPoint(1, 1);
    }

    void placement()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        QCOMPARE(placeWindow(available, window), expected);
    }

    // The main window's content (menu bar and tabs, 844 x 638) in the room
    // a screen leaves it; scroll bars 16 pixels thick.
    void scrolledSize_data()
    {
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("room to spare: as it is") << QSize(1900, 1000) << QSize(844, 638);
        QTest::newRow("exact fit: as it is") << QSize(844, 638) << QSize(844, 638);
        QTest::newRow("800 x 600: both ways") << QSize(796, 566) << QSize(796, 566);
        // Only the height is short, so a vertical bar appears and the width grows by 16 to 860,
        // still inside 1020.
        QTest::newRow("1024 x 600: down, and wider by the bar") << QSize(1020, 566) << QSize(860, 566);
        // Height 638 > 600 needs a vertical bar; 844 + 16 = 860 then passes 850, so both bars show
        // and the size is the whole room.
        QTest::newRow("too short, and the bar makes it too wide") << QSize(850, 600) << QSize(850, 600);
        QTest::newRow("too narrow, and the bar makes it too tall") << QSize(800, 650) << QSize(800, 650);
        // Only the width is short: the horizontal bar adds 16 to the height, 638 + 16 = 654, which
        // fits in 900.
        QTest::newRow("too narrow only") << QSize(800, 900) << QSize(800, 654);
    }

    void scrolledSize()
    {
        QFETCH(QSize, room);
        QFETCH(QSize, expected);
        // 844 x 638 is the content and 16 the bar thickness in every row; only the room changes.
        QCOMPARE(scrolledWindowSize(QSize(844, 638), room, 16), expected);
    }
};

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
