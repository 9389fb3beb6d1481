#include "mediainfo_ui/video_info_button.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>

#include "ui/effects.h"

using namespace Qt::StringLiterals;

namespace {

// The busy cursor while the library loads and reads: a large file on a
// network drive can take a while, and the window cannot respond meanwhile.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

VideoInfoButtons::VideoInfoButtons(QString libraryFileName)
    : m_libraryFileName(std::move(libraryFileName))
{
}

void VideoInfoButtons::connectButtons(QWidget *root, Form &form)
{
    connectButtons(root, form, videoInfoTabs());
}

void VideoInfoButtons::connectButtons(QWidget *root, Form &form, const QList<VideoInfoTargets> &tabs)
{
    for (const VideoInfoTargets &targets : tabs) {
        auto *button = root->findChild<QPushButton *>(targets.button);
        if (!button)
            continue;
        QObject::connect(button, &QPushButton::clicked, button,
                         [this, targets, &form, button] { press(targets, form, button->window()); });
    }
}

void VideoInfoButtons::press(const VideoInfoTargets &targets, Form &form, QWidget *dialogParent)
{
    // The dialog opens on the last chosen file, as the member left it, and
    // takes any name: a name of no existing file is refused below.
    const QString chosen =
        effects::files().openFileName(dialogParent, u"Selecione um arquivo de video"_s, m_lastFile, QString(),
                                      FileMustExist::No);
    if (!chosen.isEmpty())
        m_lastFile = chosen;
    if (m_lastFile.isEmpty() || !QFileInfo(m_lastFile).isFile())
        return;

    const BusyCursor busy;
    const std::optional<MediaInfoLibrary> library = MediaInfoLibrary::load(m_libraryFileName);
    if (!library)
        return;
    fillVideoInfo(*library, m_lastFile, targets, form);
}
