// The program's icon: the installed icon's small sizes, pixel for pixel, and
// the icon of every one of its windows.
#include <QApplication>
#include <QTest>

#include "app/decorations.h"
#include "app/gerador.h"
#include "app_fixture.h"
#include "codes/codigos.h"
#include "web/navegador.h"
#include "web/pesquisar.h"
#include "web/sobre.h"

using namespace Qt::StringLiterals;

namespace {

// Sizes in the given order; the comparison with availableSizes depends on order, so {16, 32} gives
// 16x16 then 32x32.
QList<QSize> squares(std::initializer_list<int> sizes)
{
    QList<QSize> list;
    for (int size : sizes)
        list.append(QSize(size, size));
    return list;
}

} // namespace

class TestAppIcon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsTheInstalledIcon_data();
    void sameAsTheInstalledIcon();
    void everyWindowShowsIt();

private:
    testsupport::AppFixture m_app;
};

// Windows without an icon of their own report the application's icon, and this sets it before any
// window opens.
void TestAppIcon::initTestCase()
{
    QApplication::setWindowIcon(applicationIcon());
}

void TestAppIcon::sameAsTheInstalledIcon_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48})
        QTest::addRow("%d", size) << size;
}

void TestAppIcon::sameAsTheInstalledIcon()
{
    QFETCH(int, size);
    const QIcon icon = applicationIcon();
    QCOMPARE(icon.availableSizes(), squares({16, 32, 48}));
    // For size 32 this reads ROZEVUZ_ICONS "/rozevuz-32.png". Both images are converted to one
    // format, so the comparison looks at pixels alone.
    const QImage installed = QImage(QStringLiteral(ROZEVUZ_ICONS "/rozevuz-") + QString::number(size) + u".png"_s)
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(installed.size(), QSize(size, size));
    const QImage shown = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown, installed);
}

void TestAppIcon::everyWindowShowsIt()
{
    QVERIFY(m_app.open());
    const AppWindows &windows = *m_app.windows;
    const QList<QWidget *> all{windows.frm_principal, windows.frm_sobre, windows.frm_codigos, windows.frm_pesquisar,
                               windows.frm_navegador};
    // Each of the five windows must be top-level, offer the same three sizes, and draw the same
    // image at 32 pixels.
    for (QWidget *window : all) {
        QVERIFY2(window->isWindow(), qPrintable(window->objectName()));
        QCOMPARE(window->windowIcon().availableSizes(), squares({16, 32, 48}));
        QCOMPARE(window->windowIcon().pixmap(32, 32).toImage(), applicationIcon().pixmap(32, 32).toImage());
    }
    m_app.close();
}

QTEST_MAIN(TestAppIcon)
#include "test_app_icon.moc"
