// The main window's video tabs: their "Obter Informações do Video" button
// fills their own technical fields.
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "recording_effects.h"
#include "app/gerador.h"
#include "test_support.h"
#include "video_fixtures.h"

using namespace Qt::StringLiterals;

class TestVideoInfoWindow : public QObject
{
    Q_OBJECT

private slots:
    // Configuration goes to m_dir, which lives as long as the test object.
    void initTestCase() { testsupport::useConfigIn(m_dir.path()); }

    void init()
    {
        // The recorders are reset by value before each test and then installed by address.
        m_dialogs = {};
        m_boxes = {};
        effects::setFileDialogs(&m_dialogs);
        effects::setMessageBoxes(&m_boxes);
    }

    void cleanup()
    {
        effects::setFileDialogs(nullptr);
        effects::setMessageBoxes(nullptr);
    }

    void buttonFillsItsTab_data()
    {
        QTest::addColumn<int>("row");
        // One row per video tab, named by its sheet, holding the tab's index in videoInfoTabs().
        for (qsizetype i = 0; i < videoInfoTabs().size(); ++i)
            QTest::newRow(qPrintable(videoInfoTabs().at(i).sheet)) << int(i);
    }

    void buttonFillsItsTab()
    {
        QFETCH(int, row);
        const VideoInfoTargets &tab = videoInfoTabs().at(row);
        Tfrm_principal window;
        window.show();
        // The tab is made current before the click so that its button can receive the mouse click.
        window.findChild<QTabWidget *>(u"pgc_principal"_s)->setCurrentWidget(window.findChild<QWidget *>(tab.sheet));
        auto *button = window.findChild<QPushButton *>(tab.button);
        QVERIFY2(button, qPrintable(tab.button));
        QCOMPARE(button->text(), u"Obter Informações do Video"_s);
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        m_dialogs.answers = {videoWithAudio().path};
        QTest::mouseClick(button, Qt::LeftButton);
        COMPARE_VIDEO_FIELDS(fieldsOf(window.form(), tab), videoWithAudio());
        // "XviD" chooses the list's item where the tab's list has one, as
        // picking it would; elsewhere it stays typed text.
        const qsizetype xvid = window.form().items(tab.videoCodec).indexOf(u"XviD"_s);
        QCOMPARE(window.form().selectedIndex(tab.videoCodec), int(xvid));
        QCOMPARE(m_dialogs.calls.size(), 1);
        QVERIFY(m_boxes.shown.isEmpty());
    }

private:
    QTemporaryDir m_dir;
    RecordingFileDialogs m_dialogs;
    RecordingMessageBoxes m_boxes;
};

QTEST_MAIN(TestVideoInfoWindow)
#include "test_video_info_window.moc"
