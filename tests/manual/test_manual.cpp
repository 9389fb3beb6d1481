// The member's manual: "Manual" ends the Ajuda menu and opens the page in the
// default browser; the page names only pictures it has and has no picture it
// does not show; the build tree holds the same page the program opens there;
// and the pictures are still what the running program paints (made again by
// manual_pictures, each comes out the size of the one shipped).
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The manual's source folder comes from the build as a macro; the page and its imagens folder are
// both read from here.
const QString manualSource = QStringLiteral(ROZEVUZ_MANUAL_SOURCE);

// A file that cannot be opened reads as an empty array.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only .png files, sorted by name, so the result compares directly with the other name-sorted
// lists in the tests.
QStringList shippedPictures()
{
    return QDir(manualSource + u"/imagens"_s).entryList({u"*.png"_s}, QDir::Files, QDir::Name);
}

} // namespace

class TestManual : public QObject
{
    Q_OBJECT

    testsupport::AppFixture m_app;

private slots:
    // Every test gets a freshly opened application, which cleanup closes again.
    void init() { QVERIFY(m_app.open()); }
    void cleanup()
    {
        // The manual folder override is reset so one test's folder does not carry over into the
        // next.
        Tfrm_principal::setManualFolderForTests(QString());
        m_app.close();
    }

    void itemEndsTheHelpMenu()
    {
        // The Ajuda menu must hold exactly these three items in this order, with mnu_manual last.
        QCOMPARE(m_app.menuItemNames(u"mnu_ajuda"_s), (QStringList{u"mnu_ajuda1"_s, u"mnu_sobre"_s, u"mnu_manual"_s}));
        QCOMPARE(m_app.windows->frm_principal->findChild<QAction *>(u"mnu_manual"_s)->text(), u"Manual"_s);
    }

    void opensThePageInTheBrowser()
    {
        Tfrm_principal::setManualFolderForTests(manualSource);
        m_app.windows->frm_principal->findChild<QAction *>(u"mnu_manual"_s)->trigger();
        // The fixture records URLs instead of starting a browser; the manual must open as a file
        // URL to index.html under an absolute path.
        QCOMPARE(m_app.urls.opened, QList<QUrl>{QUrl::fromLocalFile(QDir(manualSource).absoluteFilePath(u"index.html"_s))});
        QVERIFY(m_app.messages.shown.isEmpty());
    }

    void aMissingManualIsSaid()
    {
        // This path is under the fixture's folder but is never created.
        Tfrm_principal::setManualFolderForTests(m_app.path(u"sem_manual"_s));
        m_app.windows->frm_principal->findChild<QAction *>(u"mnu_manual"_s)->trigger();
        QVERIFY(m_app.urls.opened.isEmpty());
        QCOMPARE(m_app.messages.shown.size(), 1);
        // Exactly one message, and its text must begin with the missing-manual notice.
        QVERIFY(m_app.messages.shown.first().text.startsWith(u"O manual não foi encontrado"_s));
    }

    void buildTreeHoldsThePage()
    {
        const QString built = QStringLiteral(ROZEVUZ_MANUAL_BUILT);
        QCOMPARE(bytesOf(built + u"/index.html"_s), bytesOf(manualSource + u"/index.html"_s));
        // Every picture in the source imagens folder must be byte for byte the same in the build
        // tree.
        for (const QString &name : shippedPictures())
            QCOMPARE(bytesOf(built + u"/imagens/"_s + name), bytesOf(manualSource + u"/imagens/"_s + name));
    }

    void pageShowsEveryPictureItHas()
    {
        const QString page = QString::fromUtf8(bytesOf(manualSource + u"/index.html"_s));
        QVERIFY(page.contains(u"<html lang=\"pt-BR\">"_s));
        QStringList shown;
        // Captures the file name after imagens/ in each img src written with double quotes.
        static const QRegularExpression image(u"<img src=\"imagens/([^\"]+)\""_s);
        for (const QRegularExpressionMatch &m : image.globalMatch(page))
            shown.append(m.captured(1));
        // A picture shown twice counts once, and sorting lets the list compare with the folder's
        // name-sorted list.
        shown.removeDuplicates();
        shown.sort();
        // Without this check, a page with no pictures would pass against an empty folder.
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown, shippedPictures());
    }

    void picturesAreStillTheProgramsOwn()
    {
        QTemporaryDir made;
        QProcess pictures;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform with a fixed screen configuration gives the grabbed windows the
        // same size on any machine.
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + QStringLiteral(ROZEVUZ_LARGE_SCREEN));
        pictures.setProcessEnvironment(environment);
        pictures.start(QStringLiteral(ROZEVUZ_MANUAL_PICTURES), {made.path()});
        QVERIFY(pictures.waitForFinished(120'000));
        // On a nonzero exit, the child's standard error is shown, where manual_pictures names each
        // step that failed.
        QVERIFY2(pictures.exitCode() == 0, pictures.readAllStandardError().constData());
        // The run must produce exactly the shipped file names, no more and no fewer.
        QCOMPARE(QDir(made.path()).entryList({u"*.png"_s}, QDir::Files, QDir::Name), shippedPictures());
        for (const QString &name : shippedPictures()) {
            const QImage shipped(manualSource + u"/imagens/"_s + name);
            const QImage now(made.filePath(name));
            QVERIFY2(!now.isNull(), qPrintable(name));
            // Only the sizes are compared; the pixels may differ.
            QCOMPARE(now.size(), shipped.size());
        }
    }
};

QTEST_MAIN(TestManual)
#include "test_manual.moc"
