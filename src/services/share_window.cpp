/*
 * Prepares a release for sharing. The member picks a file or folder, ticks .torrent, ed2k links or
 * both, and sets the torrent options; ShareTask then does the work in the background. While the
 * task runs, a 100 ms timer polls its byte counters for the bar, speed and time left. The task's
 * finished signal stops the timer and shows the magnet link, the links and the saved path. A run
 * that produced output then fills the tab's fields, directly or through FillChoiceDialog when the
 * member's own text would be replaced, and its undo record lets the member put them back.
 */
#include "services/share_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/form/field_def.h"
#include "core/share/piece_size.h"
#include "core/share/share_fill.h"
#include "core/share/share_run.h"
#include "core/share/share_task.h"
#include "core/files/text_file.h"
#include "core/share/torrent_settings.h"
#include "services/fill_choice_dialog.h"
#include "ui/effects.h"

using namespace Qt::StringLiterals;

namespace {

QLineEdit *namedEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox *namedBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Only a count of 1 gets the singular; 3 becomes "3 campos preenchidos.".
QString fieldsCaption(qsizetype count)
{
    return count == 1 ? u"1 campo preenchido."_s : QString::number(count) + u" campos preenchidos."_s;
}

} // namespace

ShareWindow::ShareWindow(const TabDef &tab, Form &form, QWidget *parent)
    : QDialog(parent), m_tab(tab), m_form(form), m_task(new ShareTask(this)), m_ticker(new QTimer(this))
{
    setObjectName(u"frm_compartilhamento"_s);
    setWindowTitle(u"Preparar compartilhamento - "_s + tab.caption);
    buildWindow();
    // showOptions writes into the widgets, so it must run after buildWindow.
    showOptions();
    m_ticker->setInterval(100);
    connect(m_ticker, &QTimer::timeout, this, &ShareWindow::showProgress);
    // Connected once here: every run, whether it completes, fails or is cancelled, ends in finish.
    connect(m_task, &ShareTask::finished, this, &ShareWindow::finish);
}

ShareWindow::~ShareWindow() = default;

void ShareWindow::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    auto *release = new QHBoxLayout;
    release->addWidget(new QLabel(u"Lançamento (arquivo ou pasta):"_s, this));
    m_path = namedEdit(u"edt_lancamento"_s, this);
    m_path->setMinimumWidth(360);
    release->addWidget(m_path, 1);
    QPushButton *choose = namedButton(u"btn_escolherlancamento"_s, u"Arquivo..."_s, this);
    connect(choose, &QPushButton::clicked, this, &ShareWindow::chooseRelease);
    release->addWidget(choose);
    QPushButton *chooseFolder = namedButton(u"btn_escolherpasta"_s, u"Pasta..."_s, this);
    connect(chooseFolder, &QPushButton::clicked, this, [this] {
        // A dismissed folder dialog returns empty and leaves the path as it was.
        const QString chosen = effects::files().existingFolder(this, u"Escolher a pasta do lançamento"_s, m_path->text());
        if (!chosen.isEmpty())
            m_path->setText(chosen);
    });
    release->addWidget(chooseFolder);
    layout->addLayout(release);

    auto *what = new QHBoxLayout;
    what->addWidget(new QLabel(u"Fazer:"_s, this));
    m_makeTorrent = namedBox(u"ckb_fazertorrent"_s, u".torrent"_s, this);
    m_makeEd2k = namedBox(u"ckb_fazered2k"_s, u"links ed2k"_s, this);
    what->addWidget(m_makeTorrent);
    what->addWidget(m_makeEd2k);
    what->addStretch();
    layout->addLayout(what);
    m_torrentOptions = buildTorrentOptions();
    layout->addWidget(m_torrentOptions);
    // The options box follows the .torrent box; because toggled fires only on a change,
    // showOptions sets the starting enabled state itself.
    connect(m_makeTorrent, &QCheckBox::toggled, m_torrentOptions, &QWidget::setEnabled);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"pgb_progresso"_s);
    // The bar counts in thousandths, so byte counts of any size map into the int range;
    // showProgress scales done over total onto 0–1000.
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    m_situation = new QLabel(this);
    m_situation->setObjectName(u"lbl_situacao"_s);
    m_situation->setWordWrap(true);
    layout->addWidget(m_situation);

    auto *result = new QFormLayout;
    auto *magnetRow = new QHBoxLayout;
    m_magnet = namedEdit(u"edt_magnet"_s, this);
    m_magnet->setReadOnly(true);
    magnetRow->addWidget(m_magnet, 1);
    m_copy = namedButton(u"btn_copiarmagnet"_s, u"Copiar"_s, this);
    m_copy->setEnabled(false);
    // Copy takes whatever the read-only magnet box holds; finish enables the button only when that
    // text is non-empty.
    connect(m_copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(m_magnet->text()); });
    magnetRow->addWidget(m_copy);
    result->addRow(u"Link magnet:"_s, magnetRow);
    m_links = new QPlainTextEdit(this);
    m_links->setObjectName(u"mem_linksed2k"_s);
    m_links->setReadOnly(true);
    m_links->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_links->setFixedHeight(80);
    result->addRow(u"Links ed2k:"_s, m_links);
    layout->addLayout(result);

    auto *buttons = new QHBoxLayout;
    m_prepare = namedButton(u"btn_preparar"_s, u"Preparar"_s, this);
    m_cancel = namedButton(u"btn_cancelar"_s, u"Cancelar"_s, this);
    m_openFolder = namedButton(u"btn_abrirpasta"_s, u"Abrir pasta"_s, this);
    m_undoButton = namedButton(u"btn_desfazer"_s, u"Desfazer preenchimento"_s, this);
    QPushButton *close = namedButton(u"btn_fechar"_s, u"Fechar"_s, this);
    m_cancel->setEnabled(false);
    m_openFolder->setEnabled(false);
    m_undoButton->setEnabled(false);
    connect(m_prepare, &QPushButton::clicked, this, &ShareWindow::btn_prepararClick);
    connect(m_cancel, &QPushButton::clicked, this, &ShareWindow::btn_cancelarClick);
    connect(m_undoButton, &QPushButton::clicked, this, &ShareWindow::btn_desfazerClick);
    connect(m_openFolder, &QPushButton::clicked, this, [this] {
        // Opens the folder of the last .torrent written, from the path finish stored.
        effects::urls().open(QUrl::fromLocalFile(QFileInfo(m_torrentPath).absolutePath()));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    for (QPushButton *button : {m_prepare, m_cancel, m_openFolder, m_undoButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

QWidget *ShareWindow::buildTorrentOptions()
{
    auto *box = new QGroupBox(u"Opções do .torrent"_s, this);
    auto *form = new QFormLayout(box);
    m_trackers = new QPlainTextEdit(box);
    m_trackers->setObjectName(u"mem_rastreadores"_s);
    m_trackers->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_trackers->setFixedHeight(60);
    form->addRow(u"Rastreadores (um por linha):"_s, m_trackers);
    m_private = namedBox(u"ckb_privado"_s, u"Privado (só os rastreadores, sem DHT)"_s, box);
    form->addRow(QString(), m_private);
    m_source = namedEdit(u"edt_fonte"_s, box);
    form->addRow(u"Fonte:"_s, m_source);
    m_comment = namedEdit(u"edt_comentario"_s, box);
    form->addRow(u"Comentário:"_s, m_comment);
    m_pieceSize = new QComboBox(box);
    m_pieceSize->setObjectName(u"cbb_partes"_s);
    // Automatic carries 0 as its data; each size after it carries its byte count.
    m_pieceSize->addItem(u"Automático"_s, 0);
    // Sizes double from the smallest to the largest piece size, labelled in KiB below 1 MiB and in
    // MiB from there: 262144 bytes reads "256 KiB", 4194304 reads "4 MiB".
    for (int size = smallestPieceSize; size <= largestPieceSize; size *= 2)
        m_pieceSize->addItem(size < 1024 * 1024 ? QString::number(size / 1024) + u" KiB"_s
                                                : QString::number(size / (1024 * 1024)) + u" MiB"_s,
                             size);
    form->addRow(u"Tamanho das partes:"_s, m_pieceSize);
    m_format = new QComboBox(box);
    m_format->setObjectName(u"cbb_formato"_s);
    // Index 1 means hybrid; showOptions and btn_prepararClick both depend on this order.
    m_format->addItems({u"v1 (o que todo programa lê)"_s, u"híbrido v1+v2"_s});
    form->addRow(u"Formato:"_s, m_format);
    m_destination = namedEdit(u"edt_destino"_s, box);
    m_destination->setPlaceholderText(u"ao lado do lançamento"_s);
    auto *destinationRow = new QHBoxLayout;
    destinationRow->addWidget(m_destination, 1);
    QPushButton *chooseDestination = namedButton(u"btn_destino"_s, u"Escolher..."_s, box);
    connect(chooseDestination, &QPushButton::clicked, this, [this] {
        const QString chosen = effects::files().saveFileName(this, u"Salvar o .torrent"_s, m_destination->text(),
                                                            u"Arquivos .torrent (*.torrent)"_s, u"torrent"_s);
        if (!chosen.isEmpty())
            m_destination->setText(chosen);
    });
    destinationRow->addWidget(chooseDestination);
    form->addRow(u"Salvar em:"_s, destinationRow);
    return box;
}

// The tab's sharing mode says what to make; the options are the last ones used.
void ShareWindow::showOptions()
{
    // defaultsFor decides from the tab and form which outputs start ticked, while the torrent
    // options come from the saved settings.
    const WhatToMake what = defaultsFor(m_tab, m_form);
    m_makeTorrent->setChecked(what.torrent);
    m_makeEd2k->setChecked(what.ed2k);
    m_torrentOptions->setEnabled(what.torrent);
    const TorrentOptions options = readTorrentSettings();
    m_trackers->setPlainText(options.trackers.join(u'\n'));
    m_private->setChecked(options.isPrivate);
    m_source->setText(options.source);
    m_comment->setText(options.comment);
    // A saved piece size not in the list makes findData return -1, which falls back to index 0,
    // Automatic.
    m_pieceSize->setCurrentIndex(std::max(0, m_pieceSize->findData(options.pieceSize)));
    m_format->setCurrentIndex(options.hybrid ? 1 : 0);
}

void ShareWindow::setReleasePath(const QString &path)
{
    m_path->setText(path);
}

bool ShareWindow::isRunning() const
{
    return m_task->isRunning();
}

bool ShareWindow::chooseRelease()
{
    const QString chosen = effects::files().openFileName(this, u"Escolher o lançamento"_s, m_path->text(),
                                                        u"Todos os arquivos (*)"_s);
    if (!chosen.isEmpty())
        m_path->setText(chosen);
    // Returns whether a release was picked, so btn_prepararClick stops when the member dismisses
    // the picker.
    return !chosen.isEmpty();
}

void ShareWindow::btn_prepararClick()
{
    // A click while a run is going does nothing.
    if (isRunning())
        return;
    // An empty path opens the file picker first; dismissing it ends the click.
    if (m_path->text().trimmed().isEmpty() && !chooseRelease())
        return;
    if (!m_makeTorrent->isChecked() && !m_makeEd2k->isChecked()) {
        m_situation->setText(u"Marque o que fazer: o .torrent, os links ed2k ou os dois."_s);
        return;
    }
    ShareJob job;
    job.makeTorrent = m_makeTorrent->isChecked();
    job.makeEd2k = m_makeEd2k->isChecked();
    // Never fewer than one worker thread.
    job.threads = std::max(1, QThread::idealThreadCount());
    job.torrent.trackers = m_trackers->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    for (QString &tracker : job.torrent.trackers)
        tracker = tracker.trimmed();
    // Empty lines are skipped by split; lines of only spaces become empty after trimming and are
    // removed here, so three lines of which one is blank and one only spaces leave one tracker.
    job.torrent.trackers.removeAll(QString());
    job.torrent.isPrivate = m_private->isChecked();
    job.torrent.source = m_source->text().trimmed();
    job.torrent.comment = m_comment->text().trimmed();
    // The combo's data is the piece size in bytes, or 0 for Automatic.
    job.torrent.pieceSize = m_pieceSize->currentData().toInt();
    job.torrent.hybrid = m_format->currentIndex() == 1;
    // The previous run's output is cleared first, so old links never sit beside a new run.
    m_magnet->clear();
    m_links->clear();
    m_copy->setEnabled(false);
    m_openFolder->setEnabled(false);
    m_progress->setValue(0);
    m_situation->setText(u"Lendo os arquivos..."_s);
    m_prepare->setEnabled(false);
    m_cancel->setEnabled(true);
    // The clock starts with the run; showProgress divides bytes done by its elapsed milliseconds
    // to get the speed.
    m_clock.start();
    m_ticker->start();
    m_task->startFromRelease(m_path->text().trimmed(), job, m_destination->text().trimmed(), job.makeTorrent);
}

void ShareWindow::btn_cancelarClick()
{
    // Cancel only asks the task to stop; the run still ends through finish, which resets the
    // buttons.
    m_task->cancel();
    m_situation->setText(u"Cancelando..."_s);
}

void ShareWindow::showProgress()
{
    const qint64 total = m_task->totalBytes();
    const qint64 done = m_task->bytesDone();
    // Until the task knows its total and has read some bytes, a tick leaves the bar and line
    // alone, which also avoids dividing by a zero total.
    if (total <= 0 || done <= 0)
        return;
    // 300,000,000 bytes done of 1,200,000,000 puts the bar at 250, a quarter.
    m_progress->setValue(int(done * 1000 / total));
    // 50,000,000 bytes in 2,000 ms gives 25,000,000 bytes per second; with 100,000,000 bytes left,
    // the time left is 4 seconds. With no elapsed time yet, the speed is 0 and so is the time
    // left.
    const qint64 speed = m_clock.elapsed() > 0 ? done * 1000 / m_clock.elapsed() : 0;
    const qint64 left = speed > 0 ? (total - done) / speed : 0;
    m_situation->setText(u"%1 de %2 · %3/s · faltam %4"_s.arg(sizeText(done), sizeText(total), sizeText(speed),
                                                             timeLeftText(left)));
}

void ShareWindow::finish()
{
    m_ticker->stop();
    m_prepare->setEnabled(true);
    m_cancel->setEnabled(false);
    const ShareOutcome &outcome = m_task->outcome();
    // The bar is full only on success; a cancelled or failed run drops it to 0.
    m_progress->setValue(outcome.result.cancelled || !outcome.error.isEmpty() ? 0 : 1000);
    if (outcome.result.cancelled)
        m_situation->setText(u"Cancelado: nada foi escrito."_s);
    else if (!outcome.error.isEmpty())
        m_situation->setText(withFullStop(outcome.error));
    else
        m_situation->setText(outcome.torrentPath.isEmpty() ? u"Links prontos."_s
                                                           : u"Gravado: "_s + outcome.torrentPath + u'.');
    m_torrentPath = outcome.torrentPath;
    // The magnet shows only when a .torrent path came back, so an ed2k-only run leaves it empty
    // and Copy disabled.
    m_magnet->setText(outcome.torrentPath.isEmpty() ? QString() : outcome.result.magnet);
    m_magnet->setCursorPosition(0);
    m_copy->setEnabled(!m_magnet->text().isEmpty());
    m_openFolder->setEnabled(!m_torrentPath.isEmpty());
    m_links->setPlainText(outcome.ed2kLinks.join(u'\n'));
    // Fields are filled only from a run that was not cancelled and produced a .torrent or links.
    if (!outcome.result.cancelled && (!outcome.torrentPath.isEmpty() || !outcome.ed2kLinks.isEmpty()))
        fill();
    emit idle();
}

// The links, the mode and the size into the tab. Fields still at their
// opening state take them at once; where the member typed, the lookups'
// choice asks first.
void ShareWindow::fill()
{
    const ShareOutcome &outcome = m_task->outcome();
    // shareFieldValues turns the outcome into field and value pairs, from whether a .torrent
    // exists, the ed2k links and the formatted total size.
    const QList<QPair<QString, QString>> values = shareFieldValues(
        m_tab, m_form, !outcome.torrentPath.isEmpty(), outcome.ed2kLinks, sizeText(outcome.totalSize));
    // Fields that already hold these values give no choice; with none left there is no fill, and
    // the earlier undo record stays.
    const QList<lookup::FieldChoice> choices = lookup::choicesForFields(m_tab, m_form, values);
    if (choices.isEmpty())
        return;
    QList<lookup::FieldChoice> chosen = choices;
    // A choice not marked proposed would replace text the member typed; only then is the dialog
    // shown, otherwise every choice is applied without asking.
    const bool typedOver = std::any_of(choices.cbegin(), choices.cend(),
                                       [](const lookup::FieldChoice &choice) { return !choice.proposed; });
    if (typedOver) {
        FillChoiceDialog dialog(choices, {}, u"compartilhamento"_s, this);
        // A rejected dialog counts as nothing chosen.
        chosen = dialog.exec() == QDialog::Accepted ? dialog.chosen() : QList<lookup::FieldChoice>();
    }
    if (chosen.isEmpty())
        return;
    m_undo = lookup::applyChoices(m_form, m_tab, chosen);
    m_undoButton->setEnabled(true);
    // The field count is appended to the line finish has just set.
    m_situation->setText(m_situation->text() + u' ' + fieldsCaption(chosen.size()));
    emit filled();
}

void ShareWindow::btn_desfazerClick()
{
    // filled goes out only when an undo actually happened.
    if (undoShownFill(m_form, m_tab, m_undo, m_undoButton, m_situation))
        emit filled();
}
