// Memos at 150 %: all four frame lines on screen, also for a memo that starts
// between two screen pixels (an odd position times 1.5).
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <cmath>

#include "ui/crisp_frames.h"

namespace {

constexpr qreal scale = 1.5;

bool isFrameColour(QRgb pixel)
{
    // The frame is a mid grey; the page and the memo's inside are near white.
    return qGray(pixel) < 215;
}

// Along one side: at how many places the frame shows in the two outermost
// pixels inside the memo (a line of one logical pixel is 1.5 screen pixels).
int framePixels(const QImage &image, QPoint from, QPoint step, QPoint inward, int count)
{
    int found = 0;
    for (int i = 0; i < count; ++i, from += step)
        found += isFrameColour(image.pixel(from)) || isFrameColour(image.pixel(from + inward)) ? 1 : 0;
    return found;
}

} // namespace

class TestCrispFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(qApp->devicePixelRatio(), scale);
        QApplication::setStyle(new CrispFrameStyle);
    }

    void memoKeepsFourFrameLines_data()
    {
        QTest::addColumn<QRect>("place");
        QTest::newRow("on whole pixels") << QRect(10, 30, 200, 100);
        QTest::newRow("between pixels") << QRect(11, 31, 201, 101);
    }

    void memoKeepsFourFrameLines()
    {
        QFETCH(QRect, place);
        QWidget page;
        page.resize(300, 200);
        auto *memo = new QPlainTextEdit(&page);
        memo->setGeometry(place);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        const QImage shot = page.grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), scale);
        // The device pixels just inside the memo, on each side.
        const int left = int(std::ceil(place.left() * scale));
        const int top = int(std::ceil(place.top() * scale));
        const int right = int(std::floor((place.right() + 1) * scale)) - 1;
        const int bottom = int(std::floor((place.bottom() + 1) * scale)) - 1;
        const int across = right - left - 40; // clear of the corners and the scroll bars
        const int down = bottom - top - 40;
        QCOMPARE(framePixels(shot, {left + 20, top}, {1, 0}, {0, 1}, across), across);
        QCOMPARE(framePixels(shot, {left + 20, bottom}, {1, 0}, {0, -1}, across), across);
        QCOMPARE(framePixels(shot, {left, top + 20}, {0, 1}, {1, 0}, down), down);
        QCOMPARE(framePixels(shot, {right, top + 20}, {0, 1}, {-1, 0}, down), down);
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestCrispFrames test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_crisp_frames.moc"
