/*
 * Shows one tab's pictures being uploaded, one row per file, and at the end fills fields with the
 * addresses. upload builds the rows and starts the queue. The queue's signals name a file by its
 * index, which is the row's index. They update that row's text, the progress bar and the details
 * kept on the item. The details label shows the current row's details. When the queue finishes,
 * finish gathers the addresses and fill hands them to the lookups' per-field choice, keeping an
 * undo that Desfazer preenchimento replays.
 */
#include "services/upload_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/form/field_def.h"
#include "core/linkcheck/link_prober_loader.h"
#include "core/upload/upload_queue.h"
#include "services/fill_choice_dialog.h"
#include "ui/effects.h"

using namespace Qt::StringLiterals;

namespace {

enum Column { FileColumn, SituationColumn, AddressColumn };
// A file's whole state, for the details under the list.
constexpr int detailsRole = Qt::UserRole + 1;

QString failuresCount(qsizetype count)
{
    // Example: 1 gives "1 falha", 3 gives "3 falhas".
    return count == 1 ? u"1 falha"_s : QString::number(count) + u" falhas"_s;
}

// What happened to the file, then every host that failed it, one a line.
QString detailsOf(const QString &file, const QString &outcome, const QStringList &failures)
{
    // Example: file "a.png", outcome "não enviado." and one failure "X" give "a.png: não enviado."
    // then a line "• X".
    QString text = file + u": "_s + outcome;
    for (const QString &failure : failures)
        text += u"\n• "_s + failure;
    return text;
}

QString fieldsCaption(qsizetype count)
{
    return count == 1 ? u"1 campo preenchido."_s : QString::number(count) + u" campos preenchidos."_s;
}

} // namespace

UploadWindow::UploadWindow(const TabDef &tab, Form &form, QWidget *parent)
    : QDialog(parent)
    , m_tab(tab)
    , m_form(form)
    , m_queue(new upload::UploadQueue(this))
{
    setObjectName(u"frm_enviarimagens"_s);
    setWindowTitle(u"Enviar imagens - "_s + tab.caption);
    buildWindow();
    connect(m_queue, &upload::UploadQueue::situation, this, &UploadWindow::showSituation);
    connect(m_queue, &upload::UploadQueue::sent, this, &UploadWindow::showSent);
    // Only the file index is used; the failures are read back from the queue's results.
    connect(m_queue, &upload::UploadQueue::hostFailed, this, [this](qsizetype file) { showFailure(file); });
    connect(m_queue, &upload::UploadQueue::fileDone, this, &UploadWindow::showDone);
    connect(m_queue, &upload::UploadQueue::finished, this, &UploadWindow::finish);
    resize(720, 320);
}

UploadWindow::~UploadWindow() = default;

void UploadWindow::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    m_files = new QTreeWidget(this);
    m_files->setObjectName(u"lst_envios"_s);
    m_files->setHeaderLabels({u"Arquivo"_s, u"Situação"_s, u"Endereço"_s});
    m_files->setRootIsDecorated(false);
    m_files->header()->setStretchLastSection(true);
    m_files->setColumnWidth(FileColumn, 180);
    m_files->setColumnWidth(SituationColumn, 300);
    layout->addWidget(m_files, 1);
    // A state is as long as its failures: the list says it short, and the
    // file chosen in it is told whole here, one line per host that failed.
    m_details = new QLabel(this);
    m_details->setObjectName(u"lbl_detalhesenvio"_s);
    m_details->setWordWrap(true);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->setFrameShape(QFrame::StyledPanel);
    m_details->setMinimumHeight(3 * m_details->fontMetrics().lineSpacing());
    m_details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_details);
    // The details follow the chosen row; a null item empties the label.
    connect(m_files, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { showDetails(item); });

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"pgb_envio"_s);
    layout->addWidget(m_progress);
    m_situation = new QLabel(this);
    m_situation->setObjectName(u"lbl_situacaoenviar"_s);
    m_situation->setWordWrap(true);
    layout->addWidget(m_situation);

    auto *buttons = new QHBoxLayout;
    m_cancel = namedButton(u"btn_cancelarenvio"_s, u"Cancelar"_s, this);
    // Cancelar waits for a run to start and Desfazer for a fill to happen.
    m_cancel->setEnabled(false);
    m_undoButton = namedButton(u"btn_desfazerenvio"_s, u"Desfazer preenchimento"_s, this);
    m_undoButton->setEnabled(false);
    QPushButton *close = namedButton(u"btn_fecharenviar"_s, u"Fechar"_s, this);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_undoButton);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &UploadWindow::btn_cancelarenvioClick);
    connect(m_undoButton, &QPushButton::clicked, this, &UploadWindow::btn_desfazerenvioClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void UploadWindow::setTimeouts(int uploadMs, int checkMs)
{
    m_queue->setTimeouts(uploadMs, checkMs);
}

bool UploadWindow::isRunning() const
{
    return m_queue->isRunning();
}

void UploadWindow::upload(const QStringList &files)
{
    upload(files, lookup::screenshotFields(m_tab));
}

void UploadWindow::upload(const QStringList &files, const QStringList &fields)
{
    m_fields = fields;
    // Files beyond the number of fields are dropped: 5 files and 3 fields upload the first 3, and
    // the situation line says so.
    const QStringList wanted = files.mid(0, fields.size());
    m_files->clear();
    // Rows are made in the order of the list the queue is given, so a file index from the queue is
    // also the row index.
    for (const QString &file : wanted)
        new QTreeWidgetItem(m_files, {QFileInfo(file).fileName(), u"Na fila"_s, QString()});
    // One step per file; showDone sets the value to the finished file's index plus one.
    m_progress->setRange(0, static_cast<int>(wanted.size()));
    m_progress->setValue(0);
    m_situation->setText(wanted.size() < files.size()
                             ? u"A aba tem "_s + QString::number(wanted.size())
                                   + u" campos de captura: só as primeiras imagens são enviadas."_s
                             : QString());
    m_cancel->setEnabled(true);
    QString error;
    // When the network module cannot be loaded, the message goes both to the situation line and to
    // a warning box, and idle is emitted so waiters see the run end.
    if (!m_queue->start(wanted, &error)) {
        m_cancel->setEnabled(false);
        const QString message = networkModuleFailureSentence(error);
        m_situation->setText(message);
        effects::messages().show(MessageIcon::Warning, windowTitle(), message);
        emit idle();
    }
}

void UploadWindow::showSituation(qsizetype file, const QString &text)
{
    if (QTreeWidgetItem *item = m_files->topLevelItem(static_cast<int>(file))) {
        item->setText(SituationColumn, text);
        // The plain text is kept apart so showSent can add the percentage to it each time without
        // the numbers piling up.
        item->setData(SituationColumn, Qt::UserRole, text);
    }
}

// "Enviando foto.png ao Catbox... 42 %" while the file goes out.
void UploadWindow::showSent(qsizetype file, int percent)
{
    if (QTreeWidgetItem *item = m_files->topLevelItem(static_cast<int>(file))) {
        item->setText(SituationColumn,
                      item->data(SituationColumn, Qt::UserRole).toString() + u' ' + QString::number(percent) + u" %"_s);
    }
}

// Each failure stays in view: the line keeps them all, its tip too.
void UploadWindow::showFailure(qsizetype file)
{
    QTreeWidgetItem *item = m_files->topLevelItem(static_cast<int>(file));
    if (!item)
        return;
    // The queue keeps every failure of the file so far, so the row's count and details are rebuilt
    // whole each time.
    const QStringList failures = m_queue->results().at(file).failures;
    item->setText(SituationColumn, u"Tentando outro serviço ("_s + failuresCount(failures.size()) + u')');
    setDetails(item, detailsOf(item->text(FileColumn), u"enviando."_s, failures));
}

void UploadWindow::showDone(qsizetype file)
{
    m_progress->setValue(static_cast<int>(file + 1));
    QTreeWidgetItem *item = m_files->topLevelItem(static_cast<int>(file));
    const upload::UploadQueue::FileResult &result = m_queue->results().at(file);
    if (!item)
        return;
    if (result.address.isEmpty()) {
        item->setText(SituationColumn, u"Não enviado ("_s + failuresCount(result.failures.size()) + u')');
        item->setForeground(SituationColumn, Qt::red);
        setDetails(item, detailsOf(item->text(FileColumn), u"não enviado."_s, result.failures));
        // A file that failed on every host is made current so its failures show at once.
        m_files->setCurrentItem(item);
        return;
    }
    QString situation = u"Enviado ao "_s + result.host;
    if (!result.failures.isEmpty())
        situation += u" (depois de "_s + failuresCount(result.failures.size()) + u')';
    item->setText(SituationColumn, situation);
    item->setText(AddressColumn, result.address.toString());
    QString outcome = u"enviado ao "_s + result.host + u": "_s + result.address.toString();
    if (!result.failures.isEmpty())
        outcome += u". Antes:"_s;
    setDetails(item, detailsOf(item->text(FileColumn), outcome, result.failures));
    // A file that got through only after failures is picked just when no row is chosen, so it
    // never takes the selection away.
    if (!result.failures.isEmpty() && !m_files->currentItem())
        m_files->setCurrentItem(item);
}

void UploadWindow::setDetails(QTreeWidgetItem *item, const QString &details)
{
    // The details live on the item so showDetails can reread them whenever the selection changes.
    item->setData(SituationColumn, detailsRole, details);
    item->setToolTip(SituationColumn, details);
    // The label is refreshed only when this row is the one on show.
    if (item == m_files->currentItem())
        showDetails(item);
}

void UploadWindow::showDetails(QTreeWidgetItem *item)
{
    m_details->setText(item ? item->data(SituationColumn, detailsRole).toString() : QString());
}

void UploadWindow::finish(bool cancelled)
{
    m_cancel->setEnabled(false);
    if (cancelled) {
        // A cancelled run fills nothing and keeps the undo from before.
        m_situation->setText(u"Envio cancelado: nenhum campo preenchido."_s);
        emit idle();
        return;
    }
    QStringList addresses;
    qsizetype failed = 0;
    // Failed files leave no gap: if files 1 and 3 get addresses and file 2 fails, the two
    // addresses go into the first two fields.
    for (const upload::UploadQueue::FileResult &result : m_queue->results()) {
        if (result.address.isEmpty())
            ++failed;
        else
            addresses.append(result.address.toString());
    }
    fill(addresses);
    // The count of failures is added after the caption fill left on the situation line.
    if (failed > 0)
        m_situation->setText(m_situation->text() + u' '
                             + (failed == 1 ? u"1 imagem não foi enviada."_s
                                            : QString::number(failed) + u" imagens não foram enviadas."_s));
    emit idle();
}

// The addresses into the screenshot fields, in order. Fields still at
// their opening state take them at once; where the member typed an
// address, the lookups' choice asks first.
void UploadWindow::fill(const QStringList &addresses)
{
    QList<QPair<QString, QString>> fieldValues;
    // Pairs stop at the shorter of the two lists.
    for (qsizetype i = 0; i < addresses.size() && i < m_fields.size(); ++i)
        fieldValues.append({m_fields.at(i), addresses.at(i)});
    const QList<lookup::FieldChoice> choices = lookup::choicesForFields(m_tab, m_form, fieldValues);
    // No choices means nothing to fill; the message tells an empty run from addresses the fields
    // already hold.
    if (choices.isEmpty()) {
        m_situation->setText(addresses.isEmpty() ? u"Nenhum endereço a preencher."_s
                                                 : u"Os campos já têm esses endereços: nada a preencher."_s);
        return;
    }
    QList<lookup::FieldChoice> chosen = choices;
    const bool typedOver = std::any_of(choices.cbegin(), choices.cend(),
                                       [](const lookup::FieldChoice &choice) { return !choice.proposed; });
    // When every choice is proposed, all of them are applied without asking.
    if (typedOver) {
        FillChoiceDialog dialog(choices, {}, u"envio de imagens"_s, this);
        // Rejecting the dialog leaves chosen empty, which reports that no field was filled.
        chosen = dialog.exec() == QDialog::Accepted ? dialog.chosen() : QList<lookup::FieldChoice>();
    }
    if (chosen.isEmpty()) {
        m_situation->setText(u"Nenhum campo preenchido."_s);
        return;
    }
    // The new undo replaces any earlier one, so Desfazer only puts back this fill.
    m_undo = lookup::applyChoices(m_form, m_tab, chosen);
    m_undoButton->setEnabled(true);
    m_situation->setText(fieldsCaption(chosen.size()));
    emit filled();
}

void UploadWindow::btn_cancelarenvioClick()
{
    m_queue->cancel();
}

void UploadWindow::btn_desfazerenvioClick()
{
    // filled is emitted only when undoShownFill reports that it put the fields back.
    if (undoShownFill(m_form, m_tab, m_undo, m_undoButton, m_situation))
        emit filled();
}
