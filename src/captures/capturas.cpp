/*
 * Runs a dialog that offers frames from a video as tickable thumbnails. start loads the frame
 * library, gives a FrameWorker its own thread and asks it for a round; the worker's signals then
 * add candidates, report progress and end the round. Each item keeps the index of its full picture
 * in m_shown, and ticks are capped at maxTicked. Saving writes the ticked pictures in time order
 * to a folder; sending saves and then emits framesSaved, whose button works only while that signal
 * has a receiver. stopWorker runs before each new video and on destruction.
 */
#include "captures/capturas.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "captures/frame_images.h"
#include "captures/frame_worker.h"
#include "core/frames/frame_choice.h"
#include "core/frames/frames_loader.h"
#include "ui/effects.h"
#include "ui/window_placement.h"

using namespace Qt::StringLiterals;

namespace {

// 16:9 thumbnails; listWidthFor and thumbnailRowHeight derive the list's size from them.
const QSize thumbnailSize(192, 108);
// Item data: the index in m_shown of the full picture, and the frame's time in milliseconds.
constexpr int shownIndexRole = Qt::UserRole;
constexpr int timeRole = Qt::UserRole + 1;
// Tooltip of the send button while nothing is connected to framesSaved.
const QString sendUnavailable = u"Envio indisponível"_s;

// A function-local static so tests can set the fallback folder; empty means the system's pictures
// folder.
QString &picturesOverride()
{
    static QString folder;
    return folder;
}

// Hours, minutes and seconds, each padded to two digits: 3 725 400 ms gives 01:02:05. Milliseconds
// are dropped.
QString clockText(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QChar(u'0'))
        .arg(s / 60 % 60, 2, 10, QChar(u'0'))
        .arg(s % 60, 2, 10, QChar(u'0'));
}

// A row of thumbnails with their ticks and times.
const int thumbnailRowHeight = thumbnailSize.height() + 64;

// The list's width for `columns` thumbnails side by side, with their spacing.
int listWidthFor(int columns)
{
    // Each column adds 48 pixels to the thumbnail's 192, plus 24 once: three columns give 744,
    // four give 984.
    return columns * (thumbnailSize.width() + 48) + 24;
}

QPushButton *addButton(QLayout *row, const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

} // namespace

Tfrm_capturas::Tfrm_capturas(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frm_capturas"_s);
    setWindowTitle(u"Capturas do vídeo"_s);
    buildControls();
    // Buttons take their state before any video is opened, while there is no worker and no item.
    updateButtons();
}

Tfrm_capturas::~Tfrm_capturas()
{
    // Stops and joins the worker's thread, so it never outlives the dialog.
    stopWorker();
}

void Tfrm_capturas::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    m_video = new QLabel(this);
    m_video->setObjectName(u"lbl_video"_s);
    layout->addWidget(m_video);

    m_list = new QListWidget(this);
    m_list->setObjectName(u"lst_capturas"_s);
    // Static icon mode with Adjust: thumbnails flow into as many columns as the width allows and
    // rewrap on resize.
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(thumbnailSize);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSpacing(6);
    // At least two rows of three with their ticks and times, so that the
    // window fits an 800 x 600 screen; a round of eight shows in two rows of
    // four where the screen has room (sizeToScreen).
    m_list->setMinimumSize(listWidthFor(3), 2 * thumbnailRowHeight);
    layout->addWidget(m_list, 1);
    // itemChanged also fires on tick changes; addCandidate blocks it while adding, so the
    // automatic ticks never reach itemTicked.
    connect(m_list, &QListWidget::itemChanged, this, &Tfrm_capturas::itemTicked);

    auto *progressRow = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"pgb_capturas"_s);
    progressRow->addWidget(m_progress, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(u"lbl_situacao"_s);
    progressRow->addWidget(m_status, 2);
    m_cancel = addButton(progressRow, u"Cancelar"_s, u"btn_cancelar"_s, this);
    m_others = addButton(progressRow, u"Outras oito"_s, u"btn_outras"_s, this);
    layout->addLayout(progressRow);

    auto *folderRow = new QHBoxLayout;
    auto *folderLabel = new QLabel(u"Pasta:"_s, this);
    folderRow->addWidget(folderLabel);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(u"edt_pasta"_s);
    folderLabel->setBuddy(m_folder);
    folderRow->addWidget(m_folder, 1);
    m_save = addButton(folderRow, u"Salvar"_s, u"btn_salvar"_s, this);
    m_openFolder = addButton(folderRow, u"Abrir pasta"_s, u"btn_abrirpasta"_s, this);
    m_send = addButton(folderRow, u"Enviar e preencher"_s, u"btn_enviar"_s, this);
    layout->addLayout(folderRow);

    connect(m_others, &QPushButton::clicked, this, &Tfrm_capturas::btn_outrasClick);
    connect(m_cancel, &QPushButton::clicked, this, &Tfrm_capturas::btn_cancelarClick);
    connect(m_save, &QPushButton::clicked, this, &Tfrm_capturas::btn_salvarClick);
    connect(m_openFolder, &QPushButton::clicked, this, &Tfrm_capturas::btn_abrirpastaClick);
    connect(m_send, &QPushButton::clicked, this, &Tfrm_capturas::btn_enviarClick);
}

void Tfrm_capturas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once: a size the member gives it later is theirs.
    if (!event->spontaneous() && !m_sizedToScreen) {
        m_sizedToScreen = true;
        sizeToScreen();
    }
}

// Wide enough for a round of eight in two rows of four where the screen has
// room; where it has not, three rows of three, as tall as it allows.
void Tfrm_capturas::sizeToScreen()
{
    QScreen *where = screen();
    if (!where)
        return;
    // The dialog's room around the list, added back to the width four columns need.
    const QSize around = size() - m_list->size();
    const QSize fourAcross = QSize(listWidthFor(4), m_list->height()) + around;
    QSize fitted = sizeOnScreen(fourAcross.expandedTo(size()), where->availableGeometry());
    // When the screen is too narrow for four columns, the fitted width is kept and the dialog
    // grows by one thumbnail row, 172 pixels, then is fitted again.
    if (fitted.width() < fourAcross.width())
        fitted = sizeOnScreen(QSize(fitted.width(), height() + thumbnailRowHeight), where->availableGeometry());
    resize(fitted);
}

bool Tfrm_capturas::start(const QString &videoPath)
{
    QString error;
    // The FFmpeg module is loaded only when captures are asked for; without it the dialog explains
    // and start returns false with nothing changed.
    const OpenVideoFunction openVideo = loadFramesModule(&error);
    if (!openVideo) {
        effects::messages().show(MessageIcon::Error, windowTitle(),
                                 u"As capturas do vídeo precisam das bibliotecas do FFmpeg, que não puderam ser "
                                 "carregadas ("_s
                                     + error + u")."_s);
        return false;
    }
    // Any earlier worker stops first; list and m_shown are cleared together so every item's
    // shownIndexRole stays a valid index into m_shown.
    stopWorker();
    m_list->clear();
    m_shown.clear();
    m_firstRound = true;
    m_savedFolder.clear();
    m_videoPath = videoPath;
    m_video->setText(QDir::toNativeSeparators(videoPath));
    m_folder->setText(QDir::toNativeSeparators(defaultFolder(videoPath)));
    m_thread = new QThread(this);
    m_thread->setObjectName(u"capturas"_s);
    // Created without a parent, since a child cannot be moved to another thread; stopWorker
    // deletes it.
    m_worker = new FrameWorker(openVideo, videoPath, thumbnailSize);
    m_worker->moveToThread(m_thread);
    // The worker lives in another thread, so these connections are queued and the slots run on the
    // dialog's thread.
    connect(m_worker, &FrameWorker::candidateReady, this, &Tfrm_capturas::addCandidate);
    connect(m_worker, &FrameWorker::roundProgress, this, [this](int done, int total) {
        m_progress->setRange(0, total);
        m_progress->setValue(done);
    });
    connect(m_worker, &FrameWorker::roundFinished, this, &Tfrm_capturas::finishRound);
    connect(m_worker, &FrameWorker::failed, this, &Tfrm_capturas::showFailure);
    m_thread->start();
    requestRound();
    return true;
}

void Tfrm_capturas::stopWorker()
{
    if (!m_thread)
        return;
    // cancel first so a running round stops early; quit only ends the thread's loop after
    // takeRound returns, and wait blocks until then.
    m_worker->cancel();
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
    m_worker = nullptr;
    m_thread = nullptr;
    // With the worker gone no round runs, so Cancelar turns off at the next updateButtons.
    m_roundRunning = false;
}

void Tfrm_capturas::requestRound()
{
    m_roundRunning = true;
    m_progress->setRange(0, frames::roundSize);
    m_progress->setValue(0);
    m_status->setText(u"Lendo o vídeo..."_s);
    FrameWorker *worker = m_worker;
    // A cancel flag left from an earlier Cancelar is cleared before the next round is queued.
    worker->clearCancel();
    // Queued to the worker, so takeRound runs in its thread and not the interface's.
    QMetaObject::invokeMethod(worker, [worker] { worker->takeRound(frames::roundSize); }, Qt::QueuedConnection);
    updateButtons();
}

void Tfrm_capturas::addCandidate(const QImage &picture, const QImage &thumbnail, qint64 timeMs, bool good)
{
    auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail)),
                                     good ? clockText(timeMs) : clockText(timeMs) + u" (escura ou clara)"_s);
    // The picture is appended to m_shown just below, so its current size is the index it will
    // have.
    item->setData(shownIndexRole, int(m_shown.size()));
    item->setData(timeRole, timeMs);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The first good pictures of the first round start ticked.
    const bool tick = m_firstRound && good && tickedCount() < maxTicked;
    item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    m_shown.append({picture, timeMs});
    // Blocked so the automatic tick is not mistaken for the user's and checked in itemTicked.
    const QSignalBlocker blocker(m_list);
    m_list->addItem(item);
    updateButtons();
}

void Tfrm_capturas::finishRound(int offered, bool cancelled)
{
    m_roundRunning = false;
    const bool wasFirstRound = m_firstRound;
    m_firstRound = false;
    const QString count = QString::number(m_shown.size()) + u" capturas; marque até quatro."_s;
    // offered counts this round's new frames: none with nothing shown means nothing could be read,
    // none after earlier rounds means the video is exhausted, and fewer than a round means a short
    // video.
    if (cancelled)
        m_status->setText(u"Cancelado."_s);
    else if (offered == 0 && m_shown.isEmpty())
        m_status->setText(u"Nenhuma imagem lida do vídeo."_s);
    else if (offered == 0)
        m_status->setText(u"O vídeo não tem outras imagens."_s);
    // Short, so that the line stays within a small screen's width.
    else if (offered < frames::roundSize && wasFirstRound)
        m_status->setText(u"Vídeo curto: só %1 imagens diferentes."_s.arg(offered));
    else if (offered < frames::roundSize)
        m_status->setText(u"Vídeo curto: só %1 novas; %2 capturas."_s.arg(offered).arg(m_shown.size()));
    else
        m_status->setText(count);
    updateButtons();
}

void Tfrm_capturas::showFailure(const QString &reason)
{
    m_status->setText(u"Não foi possível ler o vídeo."_s);
    effects::messages().show(MessageIcon::Error, windowTitle(),
                             u"Não foi possível ler o vídeo "_s + QFileInfo(m_videoPath).fileName() + u": "_s
                                 + reason + u'.');
}

void Tfrm_capturas::itemTicked(QListWidgetItem *item)
{
    // The tick is already set when itemChanged arrives, so a count above maxTicked means this one
    // was one too many; it is undone with signals blocked so the undo does not come back here.
    if (item->checkState() == Qt::Checked && tickedCount() > maxTicked) {
        const QSignalBlocker blocker(m_list);
        item->setCheckState(Qt::Unchecked);
        m_status->setText(u"Marque no máximo quatro capturas."_s);
    }
    updateButtons();
}

int Tfrm_capturas::tickedCount() const
{
    int ticked = 0;
    for (int i = 0; i < m_list->count(); ++i)
        ticked += m_list->item(i)->checkState() == Qt::Checked;
    return ticked;
}

QList<qint64> Tfrm_capturas::tickedTimes() const
{
    QList<qint64> times;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            times.append(m_list->item(i)->data(timeRole).toLongLong());
    }
    // Earliest frame first, whatever the order of the items or of the ticks.
    std::sort(times.begin(), times.end());
    return times;
}

void Tfrm_capturas::updateButtons()
{
    const bool hasWorker = m_worker != nullptr;
    m_cancel->setEnabled(m_roundRunning);
    // Another round needs a live worker, none running, and at least one frame already offered.
    m_others->setEnabled(hasWorker && !m_roundRunning && !m_shown.isEmpty());
    m_save->setEnabled(tickedCount() > 0);
    // Only a successful save enables Abrir pasta; start clears it for each new video.
    m_openFolder->setEnabled(!m_savedFolder.isEmpty());
    updateSendButton();
}

void Tfrm_capturas::updateSendButton()
{
    // Enabled only when something will send the files on: saving alone is "Salvar".
    const bool receiver = isSignalConnected(QMetaMethod::fromSignal(&Tfrm_capturas::framesSaved));
    m_send->setEnabled(receiver && tickedCount() > 0);
    m_send->setToolTip(receiver ? u"Salva as capturas marcadas e as envia ao serviço de imagens"_s : sendUnavailable);
}

// Qt calls these with its connection lock held, where asking who is
// connected would wait on that lock for ever: the button is brought up to
// date once the event loop turns.
void Tfrm_capturas::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&Tfrm_capturas::framesSaved))
        QMetaObject::invokeMethod(this, &Tfrm_capturas::updateSendButton, Qt::QueuedConnection);
}

void Tfrm_capturas::disconnectNotify(const QMetaMethod &signal)
{
    // Same on disconnection, so the button turns off once the last receiver goes.
    if (signal == QMetaMethod::fromSignal(&Tfrm_capturas::framesSaved))
        QMetaObject::invokeMethod(this, &Tfrm_capturas::updateSendButton, Qt::QueuedConnection);
}

void Tfrm_capturas::btn_outrasClick()
{
    // Checked here as well as through the button's enabled state.
    if (!m_worker || m_roundRunning)
        return;
    requestRound();
}

void Tfrm_capturas::btn_cancelarClick()
{
    // Only sets the worker's flag; m_roundRunning stays set, so Cancelar stays enabled until
    // finishRound clears it.
    if (m_worker && m_roundRunning) {
        m_worker->cancel();
        m_status->setText(u"Cancelando..."_s);
    }
}

// Returns the written files' paths, or empty when nothing is ticked or the save failed;
// btn_enviarClick sends only on a non-empty result.
QStringList Tfrm_capturas::btn_salvarClick()
{
    QList<frames::Picture> pictures;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *item = m_list->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // shownIndexRole leads back to the full-size picture; the item itself holds only the
        // thumbnail.
        const Shown &shown = m_shown.at(item->data(shownIndexRole).toInt());
        pictures.append({shown.picture, shown.timeMs});
    }
    if (pictures.isEmpty()) {
        m_status->setText(u"Marque as capturas a salvar."_s);
        return {};
    }
    // Saved in time order, whatever the order in the list.
    std::sort(pictures.begin(), pictures.end(),
              [](const frames::Picture &a, const frames::Picture &b) { return a.timeMs < b.timeMs; });
    // The typed folder with native separators turned into '/'; a blank field falls back to the
    // default start filled in.
    const QString typed = QDir::fromNativeSeparators(m_folder->text().trimmed());
    const QString folder = typed.isEmpty() ? defaultFolder(m_videoPath) : typed;
    QStringList written;
    const QString failure = frames::savePictures(pictures, m_videoPath, folder, &written);
    if (!failure.isEmpty()) {
        effects::messages().show(MessageIcon::Error, windowTitle(),
                                 u"Não foi possível salvar as capturas: "_s + failure + u'.');
        return {};
    }
    m_savedFolder = folder;
    m_status->setText(QString::number(written.size()) + u" capturas salvas."_s);
    updateButtons();
    return written;
}

void Tfrm_capturas::btn_abrirpastaClick()
{
    if (!m_savedFolder.isEmpty())
        effects::urls().open(QUrl::fromLocalFile(m_savedFolder));
}

void Tfrm_capturas::btn_enviarClick()
{
    // Sending saves first; framesSaved goes out only with files actually written.
    const QStringList written = btn_salvarClick();
    if (!written.isEmpty())
        emit framesSaved(written);
}

QString Tfrm_capturas::defaultFolder(const QString &videoPath)
{
    const QFileInfo beside(QFileInfo(videoPath).absolutePath());
    // The video's own folder when it exists and can be written; an empty path skips straight to
    // the fallbacks.
    if (!videoPath.isEmpty() && beside.isDir() && beside.isWritable())
        return beside.absoluteFilePath();
    // Then the folder tests set, then the system's pictures folder, which is empty where the
    // system has none.
    if (!picturesOverride().isEmpty())
        return picturesOverride();
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void Tfrm_capturas::setPicturesFolderForTests(const QString &folder)
{
    // Used only when the video's folder cannot be written; an empty string restores the system's
    // pictures folder.
    picturesOverride() = folder;
}
