// The "Obter Informações do Video" buttons: the file dialog, the shared last
// file, the busy cursor and the fields of the tab whose button was pressed.
#include <stdexcept>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "recording_effects.h"
#include "core/form/memory_form.h"
#include "video_fixtures.h"
#include "mediainfo_ui/video_info_button.h"
#include "app/widget_form.h"

using namespace Qt::StringLiterals;

namespace {

const VideoInfoTargets &movie()
{
    // The first tab of videoInfoTabs() serves as the movie tab, as in the library tests.
    return videoInfoTabs().at(0);
}

const VideoInfoTargets &series()
{
    for (const VideoInfoTargets &tab : videoInfoTabs()) {
        if (tab.sheet == u"tbs_seriados")
            return tab;
    }
    // qFatal does not return, so the loop needs no fallback return after it.
    qFatal("the series tab has no video-information targets");
}

QComboBox *addCodecList(QWidget *root, const QString &name, const QStringList &items)
{
    // An editable list with no current index and a prompt text, so selectedIndex starts at -1
    // until an item is chosen.
    auto *combo = new QComboBox(root);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(u"Selecione..."_s);
    return combo;
}

void addEdit(QWidget *root, const QString &name)
{
    auto *edit = new QLineEdit(root);
    // The root takes ownership; nothing is returned because WidgetForm finds the edit by its
    // object name.
    edit->setObjectName(name);
}

// The controls the button fills on each video tab, and the buttons.
QWidget *buildVideoTabs()
{
    // Both tabs' controls and buttons are direct children of one root, named after their targets,
    // so WidgetForm, findChild and connectButtons can find them by name.
    auto *root = new QWidget;
    for (const VideoInfoTargets &tab : {movie(), series()}) {
        addEdit(root, tab.size);
        addCodecList(root, tab.videoCodec, {u"XviD"_s, u"DivX"_s, u"RMVB"_s, u"x264"_s, u"Outro"_s});
        addCodecList(root, tab.audioCodec, {u"MP3"_s, u"AC3"_s, u"AAC"_s, u"Outro"_s});
        addEdit(root, tab.resolution);
        addEdit(root, tab.frameRate);
        auto *button = new QPushButton(u"Obter Informações do Video"_s, root);
        button->setObjectName(tab.button);
    }
    return root;
}

void typeInto(Form &form, const VideoInfoTargets &tab)
{
    form.setText(tab.size, u"700 MB"_s);
    // Index 3 is x264 and index 1 is AC3; tests expect these choices to stay whenever the written
    // codec text is not an item.
    form.setSelectedIndex(tab.videoCodec, 3);
    form.setSelectedIndex(tab.audioCodec, 1);
    form.setText(tab.resolution, u"640 x 480"_s);
    form.setText(tab.frameRate, u"29.97"_s);
}

// A form whose video codec field cannot be written.
class FailingForm : public MemoryForm
{
public:
    void setShownText(const QString &name, const QString &text) override
    {
        // The video codec is written after the size, so the failing-write test can check that the
        // size was already written when the exception came.
        if (name == movie().videoCodec)
            throw std::runtime_error("write failed");
        MemoryForm::setShownText(name, text);
    }
};

} // namespace

class TestVideoInfoButton : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test gets fresh recorders installed as the dialog and message effects, plus a newly
        // built root and form, so no typed text or recorded call carries over.
        m_dialogs = new RecordingFileDialogs;
        m_boxes = new RecordingMessageBoxes;
        effects::setFileDialogs(m_dialogs);
        effects::setMessageBoxes(m_boxes);
        m_root = buildVideoTabs();
        m_form = new WidgetForm(m_root);
    }

    void cleanup()
    {
        // No outcome of a press is ever reported in a message.
        QVERIFY(m_boxes->shown.isEmpty());
        // A press must never leave the override cursor set, whatever happened.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The effects are reset before the recorders they point to are deleted.
        effects::setFileDialogs(nullptr);
        effects::setMessageBoxes(nullptr);
        delete m_form;
        delete m_root;
        delete m_dialogs;
        delete m_boxes;
    }

    void opensTheDialogOnTheLastChosenFile()
    {
        VideoInfoButtons buttons;
        // Only one answer is queued, so the second dialog gets none, which these tests treat as
        // cancel; its start path must be the file chosen first.
        m_dialogs->answers = {videoOnly().path};
        buttons.press(movie(), *m_form, m_root);
        buttons.press(movie(), *m_form, m_root);
        QCOMPARE(m_dialogs->calls.size(), 2);
        for (const RecordingFileDialogs::Call &call : m_dialogs->calls) {
            QCOMPARE(call.title, u"Selecione um arquivo de video"_s);
            QVERIFY(call.filter.isEmpty());
        }
        QCOMPARE(m_dialogs->calls.at(0).startPath, QString());
        QCOMPARE(m_dialogs->calls.at(1).startPath, videoOnly().path);
    }

    void fillsTheTabFromTheChosenFile_data()
    {
        addVideoFixtureRows();
    }

    // Typed choices come first: the video list ends at 0 only for "XviD" and keeps 3 otherwise,
    // and the audio list keeps 1 in every row, since "MPEG-2 Audio layer 3", the empty text and
    // "AAC LC" are no items.
    void fillsTheTabFromTheChosenFile()
    {
        QFETCH(VideoFixture, fixture);
        typeInto(*m_form, movie());
        VideoInfoButtons buttons;
        m_dialogs->answers = {fixture.path};
        buttons.press(movie(), *m_form, m_root);
        COMPARE_VIDEO_FIELDS(fieldsOf(*m_form, movie()), fixture);
        // A codec that is one of the list's items ("XviD") chooses it; any
        // other shows as text and the item the member had chosen stays chosen,
        // so the post's codec lines carry the new text.
        QCOMPARE(m_form->selectedIndex(movie().videoCodec), fixture.videoCodec == u"XviD" ? 0 : 3);
        QCOMPARE(m_form->selectedIndex(movie().audioCodec), 1);
        QCOMPARE(buttons.lastFile(), fixture.path);
    }

    // No answer and no earlier file: the dialog opens once and the typed fields and index 3 stay.
    void cancelWithNoEarlierChoiceDoesNothing()
    {
        typeInto(*m_form, movie());
        const VideoFixture before = fieldsOf(*m_form, movie());
        VideoInfoButtons buttons;
        buttons.press(movie(), *m_form, m_root);
        QCOMPARE(m_dialogs->calls.size(), 1);
        COMPARE_VIDEO_FIELDS(fieldsOf(*m_form, movie()), before);
        QCOMPARE(m_form->selectedIndex(movie().videoCodec), 3);
    }

    // The last file is shared by all tabs, so the cancelled press on the series tab reads the file
    // chosen on the movie tab.
    void cancelOnAnotherTabReadsTheFileChosenBefore()
    {
        VideoInfoButtons buttons;
        m_dialogs->answers = {videoWithAudio().path};
        buttons.press(movie(), *m_form, m_root);
        buttons.press(series(), *m_form, m_root); // cancelled
        COMPARE_VIDEO_FIELDS(fieldsOf(*m_form, series()), videoWithAudio());
        QCOMPARE(buttons.lastFile(), videoWithAudio().path);
    }

    // A cancelled press reads the last file again and overwrites the typed text; "AVC" is no item,
    // so index 3 stays.
    void secondPressOverwritesWhatTheMemberTyped()
    {
        VideoInfoButtons buttons;
        m_dialogs->answers = {videoOnly().path};
        buttons.press(movie(), *m_form, m_root);
        typeInto(*m_form, movie());
        buttons.press(movie(), *m_form, m_root); // cancelled: the same file again
        COMPARE_VIDEO_FIELDS(fieldsOf(*m_form, movie()), videoOnly());
        QCOMPARE(m_form->selectedIndex(movie().videoCodec), 3);
    }

    void nameOfNoExistingFileDoesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << videoFixturePath(u"removed.avi"_s);
        // An empty name gives the fixture folder itself, a path that exists but is no file.
        QTest::newRow("folder") << videoFixturePath(QString());
    }

    // The series press records videoOnly; the next answer replaces the last file even though
    // nothing could be read from it, so the third, cancelled press also writes nothing.
    void nameOfNoExistingFileDoesNothing()
    {
        QFETCH(QString, name);
        typeInto(*m_form, movie());
        const VideoFixture before = fieldsOf(*m_form, movie());
        VideoInfoButtons buttons;
        m_dialogs->answers = {videoOnly().path, name};
        buttons.press(series(), *m_form, m_root);
        buttons.press(movie(), *m_form, m_root);
        COMPARE_VIDEO_FIELDS(fieldsOf(*m_form, movie()), before);
        // The name replaced the earlier file: a cancelled press does nothing either.
        QCOMPARE(buttons.lastFile(), name);
        buttons.press(movie(), *m_form, m_root);
        COMPARE_VIDEO_FIELDS(fieldsOf(*m_form, movie()), before);
    }

    void missingOrIncompleteLibraryDoesNothing_data()
    {
        addUnusableLibraryRows();
    }

    void missingOrIncompleteLibraryDoesNothing()
    {
        QFETCH(QString, library);
        typeInto(*m_form, movie());
        const VideoFixture before = fieldsOf(*m_form, movie());
        // The constructor takes the library file name; an unusable one leaves the fields as typed
        // and shows no message, which cleanup checks.
        VideoInfoButtons buttons(library);
        m_dialogs->answers = {videoWithAudio().path};
        buttons.press(movie(), *m_form, m_root);
        COMPARE_VIDEO_FIELDS(fieldsOf(*m_form, movie()), before);
        QCOMPARE(m_form->selectedIndex(movie().videoCodec), 3);
    }

    void completeStandInLibraryIsUsed()
    {
        // The counterpart of the incomplete ones: the same library with every entry point fills the tab.
        VideoInfoButtons buttons(u"" FAKE_MEDIAINFO_COMPLETE ""_s);
        m_dialogs->answers = {videoWithAudio().path};
        buttons.press(movie(), *m_form, m_root);
        COMPARE_VIDEO_FIELDS(fieldsOf(*m_form, movie()), fakeAnswers());
    }

    void busyCursorWhileTheFieldsAreFilled()
    {
        QList<int> cursorAtEachWrite;
        // Records the override cursor's shape at each text-change signal, or -1 when none is set;
        // the clear after typeInto drops the signals caused by typing.
        const auto recordCursor = [&cursorAtEachWrite] {
            const QCursor *cursor = QApplication::overrideCursor();
            cursorAtEachWrite.append(cursor ? cursor->shape() : -1);
        };
        for (QLineEdit *edit : m_root->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
            connect(edit, &QLineEdit::textChanged, this, recordCursor);
        for (QComboBox *combo : m_root->findChildren<QComboBox *>())
            connect(combo, &QComboBox::editTextChanged, this, recordCursor);
        typeInto(*m_form, movie());
        cursorAtEachWrite.clear();

        VideoInfoButtons buttons;
        m_dialogs->answers = {videoWithAudio().path};
        buttons.press(movie(), *m_form, m_root);
        // Five fields; a drop-down reports its text twice (emptied, then written).
        QVERIFY(cursorAtEachWrite.size() >= 5);
        for (int shape : cursorAtEachWrite)
            QCOMPARE(shape, int(Qt::WaitCursor));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void busyCursorEndsWhenAWriteFails()
    {
        // FailingForm has no widgets; the exception must leave press, yet the busy cursor must
        // still be removed.
        FailingForm form;
        VideoInfoButtons buttons;
        m_dialogs->answers = {videoWithAudio().path};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, buttons.press(movie(), form, m_root));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(form.text(movie().size), videoWithAudio().size);
    }

    void eachButtonFillsItsOwnTab()
    {
        VideoInfoButtons buttons;
        // Real clicks go through connectButtons: the series click fills only the series tab, and
        // the cancelled movie click reads the shared last file, audioOnly.
        buttons.connectButtons(m_root, *m_form, {movie(), series()});
        m_root->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_root));
        typeInto(*m_form, movie());
        const VideoFixture movieBefore = fieldsOf(*m_form, movie());

        m_dialogs->answers = {audioOnly().path};
        QTest::mouseClick(m_root->findChild<QPushButton *>(series().button), Qt::LeftButton);
        COMPARE_VIDEO_FIELDS(fieldsOf(*m_form, series()), audioOnly());
        COMPARE_VIDEO_FIELDS(fieldsOf(*m_form, movie()), movieBefore);

        QTest::mouseClick(m_root->findChild<QPushButton *>(movie().button), Qt::LeftButton); // cancelled
        COMPARE_VIDEO_FIELDS(fieldsOf(*m_form, movie()), audioOnly());
        QCOMPARE(m_dialogs->calls.size(), 2);
    }

private:
    // The four members are created in init and deleted in cleanup.
    RecordingFileDialogs *m_dialogs = nullptr;
    RecordingMessageBoxes *m_boxes = nullptr;
    QWidget *m_root = nullptr;
    WidgetForm *m_form = nullptr;
};

QTEST_MAIN(TestVideoInfoButton)
#include "test_video_info_button.moc"
