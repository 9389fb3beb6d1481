/*
 * Lets the member tick and reorder image hosts and type a key for each host that needs one.
 * fillHosts lists the hosts in use first, ticked, then the remaining known hosts; Subir and Descer
 * move the current row one place. Saving gathers the ticked hosts in list order and writes that
 * order with upload::writeHostOrder. Each non-empty key is then stored in turn through
 * keepServiceKey. saved is emitted once at every way out, and the situation line tells the
 * outcome.
 */
#include "services/upload_settings_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookup/service_key.h"
#include "core/upload/hosts.h"
#include "core/upload/image_host.h"
#include "services/fill_choice_dialog.h"
#include "services/key_window.h"

using namespace Qt::StringLiterals;

UploadSettingsWindow::UploadSettingsWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frm_envioimagens"_s);
    setWindowTitle(u"Configurar envio de imagens"_s);
    buildWindow();
    fillHosts();
    // Width is fixed at 460; height comes from the built layout.
    resize(460, sizeHint().height());
}

void UploadSettingsWindow::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(u"As imagens vão para o primeiro serviço marcado; se ele falhar, para o seguinte."_s, this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *order = new QHBoxLayout;
    m_hosts = new QListWidget(this);
    m_hosts->setObjectName(u"lst_servicosimagens"_s);
    order->addWidget(m_hosts, 1);
    auto *moves = new QVBoxLayout;
    QPushButton *up = namedButton(u"btn_subir"_s, u"Subir"_s, this);
    QPushButton *down = namedButton(u"btn_descer"_s, u"Descer"_s, this);
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    order->addLayout(moves);
    layout->addLayout(order);

    // A key field for each host that wants one, from the list of hosts.
    for (const upload::ImageHost *host : upload::keyedHosts()) {
        auto *keyCaption = new QLabel(u"Chave do "_s + host->name() + u" (em "_s + host->keySite()
                                          + u"; fica no chaveiro do sistema, nunca em arquivo):"_s,
                                      this);
        keyCaption->setWordWrap(true);
        layout->addWidget(keyCaption);
        auto *key = new QLineEdit(this);
        // Each key field's object name carries the host's key name, which keeps it distinct when
        // several hosts want keys.
        key->setObjectName(u"edt_chave"_s + host->keyName());
        key->setEchoMode(QLineEdit::Password);
        key->setPlaceholderText(u"Deixe em branco para manter a chave guardada"_s);
        layout->addWidget(key);
        // m_keys pairs every field with its host so saving knows which key name each typed key
        // belongs to.
        m_keys.append({host, key});
    }

    m_situation = new QLabel(this);
    m_situation->setObjectName(u"lbl_situacaoenvio"_s);
    m_situation->setWordWrap(true);
    QStringList fromEnvironment;
    for (const upload::ImageHost *host : upload::keyedHosts()) {
        // Hosts whose key is set in the environment get a sentence here, since that value is used
        // instead of the stored key.
        if (!servicekey::fromEnvironment(host->keyName()).isEmpty())
            fromEnvironment.append(servicekey::environmentVariable(host->keyName())
                                   + u" está definida no ambiente e vale no lugar da chave guardada."_s);
    }
    m_situation->setText(fromEnvironment.join(u' '));
    layout->addWidget(m_situation);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *save = buttons->addButton(u"Salvar"_s, QDialogButtonBox::AcceptRole);
    save->setObjectName(u"btn_salvarenvio"_s);
    QPushButton *close = buttons->addButton(u"Fechar"_s, QDialogButtonBox::RejectRole);
    close->setObjectName(u"btn_fecharenvio"_s);
    layout->addWidget(buttons);

    connect(up, &QPushButton::clicked, this, &UploadSettingsWindow::btn_subirClick);
    connect(down, &QPushButton::clicked, this, &UploadSettingsWindow::btn_descerClick);
    connect(save, &QPushButton::clicked, this, &UploadSettingsWindow::btn_salvarenvioClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The hosts in use first, in their order, ticked; the others after them.
void UploadSettingsWindow::fillHosts()
{
    QList<const upload::ImageHost *> listed = upload::hostsInOrder();
    // inUse is counted before the other known hosts are appended, so it marks where the ticked
    // part ends. Example: 2 hosts in order and 4 known gives rows 0–1 ticked and rows 2–3
    // unticked.
    const qsizetype inUse = listed.size();
    for (const upload::ImageHost *host : upload::knownHosts()) {
        if (!listed.contains(host))
            listed.append(host);
    }
    for (qsizetype i = 0; i < listed.size(); ++i) {
        auto *item = new QListWidgetItem(listed.at(i)->name(), m_hosts);
        // The host id rides on the item; saving turns it back into a host with findHost.
        item->setData(Qt::UserRole, listed.at(i)->id());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i < inUse ? Qt::Checked : Qt::Unchecked);
    }
    // A current row is set so Subir and Descer act without a click first.
    m_hosts->setCurrentRow(0);
}

void UploadSettingsWindow::btn_subirClick()
{
    moveCurrent(-1);
}

void UploadSettingsWindow::btn_descerClick()
{
    moveCurrent(1);
}

void UploadSettingsWindow::moveCurrent(int step)
{
    const int row = m_hosts->currentRow();
    const int target = row + step;
    // No current row (-1), moving row 0 up or the last row down each leave the list as it is.
    if (row < 0 || target < 0 || target >= m_hosts->count())
        return;
    // The item object itself is moved, so its tick and stored id go with it.
    QListWidgetItem *item = m_hosts->takeItem(row);
    m_hosts->insertItem(target, item);
    m_hosts->setCurrentRow(target);
}

void UploadSettingsWindow::btn_salvarenvioClick()
{
    QList<const upload::ImageHost *> hosts;
    for (int i = 0; i < m_hosts->count(); ++i) {
        const QListWidgetItem *item = m_hosts->item(i);
        if (item->checkState() == Qt::Checked)
            hosts.append(upload::findHost(item->data(Qt::UserRole).toString()));
    }
    // saved is still emitted on refusal so a listener sees this save attempt end.
    if (hosts.isEmpty()) {
        m_situation->setText(u"Marque ao menos um serviço de imagens."_s);
        emit saved();
        return;
    }
    // The order is written before any key; if writing fails, the key fields keep their text and no
    // key is stored.
    if (const QString error = upload::writeHostOrder(hosts); !error.isEmpty()) {
        m_situation->setText(error);
        emit saved();
        return;
    }
    QList<QPair<QString, QString>> keys;
    for (const HostKey &field : std::as_const(m_keys)) {
        const QString key = field.edit->text().trimmed();
        // Each field is emptied once read; a blank field means the key already stored is kept.
        field.edit->clear();
        if (!key.isEmpty())
            keys.append({field.host->keyName(), key});
    }
    if (keys.isEmpty()) {
        m_situation->setText(u"Ordem dos serviços salva."_s);
        emit saved();
        return;
    }
    m_situation->setText(u"Ordem dos serviços salva. Guardando a chave..."_s);
    // keys is never empty here, which keepKeys needs for its takeFirst.
    keepKeys(keys);
}

// One key after another; the situation line tells where the last one went.
void UploadSettingsWindow::keepKeys(QList<QPair<QString, QString>> keys)
{
    const QPair<QString, QString> first = keys.takeFirst();
    // The store answers later, maybe after the window is gone; the guarded pointer lets the
    // callback do nothing then.
    QPointer<UploadSettingsWindow> self(this);
    // The remaining keys are captured by value and handed to the next round. Only the last key's
    // situation and reason reach the situation line and its tooltip.
    keepServiceKey(first.first, first.second, [self, keys](const QString &situation, const QString &why) {
        if (!self)
            return;
        if (!keys.isEmpty()) {
            self->keepKeys(keys);
            return;
        }
        self->m_situation->setText(u"Ordem dos serviços salva. "_s + situation);
        self->m_situation->setToolTip(why);
        emit self->saved();
    });
}
