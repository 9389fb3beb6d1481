// The Geral tab's pictures for screens of every density: the ordinary ones at
// 100 %, the double-size drawing made exactly as large as the screen shows it
// above that.
#include <QApplication>
#include <QTest>

#include "app/sharp_decorations.h"

using namespace Qt::StringLiterals;

class TestSharpDecorations : public QObject
{
    Q_OBJECT

private slots:
    void sizedForTheScreen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("logo, 100 %") << u"logo"_s << 1.0 << QSize(816, 130);
        QTest::newRow("logo, 125 %") << u"logo"_s << 1.25 << QSize(1020, 163);
        QTest::newRow("logo, 150 %") << u"logo"_s << 1.5 << QSize(1224, 195);
        QTest::newRow("logo, 200 %") << u"logo"_s << 2.0 << QSize(1632, 260);
        QTest::newRow("picture, 100 %") << u"fundo"_s << 1.0 << QSize(400, 290);
        QTest::newRow("picture, 150 %") << u"fundo"_s << 1.5 << QSize(600, 435);
        QTest::newRow("picture, 300 %") << u"fundo"_s << 3.0 << QSize(1200, 870);
    }

    void sizedForTheScreen()
    {
        QFETCH(QString, name);
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        const QPixmap picture = sharpDecoration(name, ratio);
        QCOMPARE(picture.size(), pixels);
        QCOMPARE(picture.devicePixelRatio(), ratio);
    }

    // The double drawing is a drawing of its own, not the ordinary one blown
    // up: its pixels differ from the ordinary picture enlarged either way,
    // pixel for pixel (nearest neighbour) or smoothed.
    void doubleIsDrawnNotEnlarged_data()
    {
        QTest::addColumn<Qt::TransformationMode>("enlargement");
        QTest::newRow("nearest neighbour") << Qt::FastTransformation;
        QTest::newRow("smooth") << Qt::SmoothTransformation;
    }

    void doubleIsDrawnNotEnlarged()
    {
        QFETCH(Qt::TransformationMode, enlargement);
        const QImage ordinary = sharpDecoration(u"logo"_s, 1.0).toImage();
        const QImage doubled = sharpDecoration(u"logo"_s, 2.0).toImage().convertToFormat(ordinary.format());
        const QImage enlarged = ordinary.scaled(ordinary.size() * 2, Qt::IgnoreAspectRatio, enlargement);
        QCOMPARE(doubled.size(), enlarged.size());
        QVERIFY(doubled != enlarged.convertToFormat(ordinary.format()));
    }

    void missingPictureIsNull() { QVERIFY(sharpDecoration(u"nao_existe"_s, 1.5).isNull()); }
};

QTEST_MAIN(TestSharpDecorations)
#include "test_sharp_decorations.moc"
