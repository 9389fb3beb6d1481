/*
 * Builds the window where the member types a service key and hands that key to keepServiceKey.
 * keepServiceKey stores the key for the session at once, then asks the keyring in the background.
 * On a save click the window clears the input box before the keyring answers. The keyring's
 * callback writes the outcome into the situation label, puts the reason in its tooltip and emits
 * saved. A QPointer guards that callback, because the window may already be destroyed when the
 * keyring replies.
 */
#include "services/key_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookup/service_key.h"

using namespace Qt::StringLiterals;

KeyWindow::KeyWindow(const QString &keyName, const QString &serviceName, QWidget *parent)
    : QDialog(parent)
    , m_keyName(keyName)
{
    setObjectName(u"frm_chave"_s);
    setWindowTitle(u"Chave do "_s + serviceName);
    auto *layout = new QVBoxLayout(this);
    auto *explanation = new QLabel(
        u"Informe a sua chave do "_s + serviceName
            + u": a chave da API (v3) ou o token de leitura da API (v4), como aparecem nas configurações da sua "
              "conta, em “API”. A chave fica guardada no chaveiro do sistema, nunca em arquivo."_s,
        this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    m_key = new QLineEdit(this);
    m_key->setObjectName(u"edt_chave"_s);
    // Password echo keeps the typed key from being shown on screen while it is entered.
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setPlaceholderText(u"Chave ou token"_s);
    layout->addWidget(m_key);

    m_situation = new QLabel(this);
    m_situation->setObjectName(u"lbl_situacaochave"_s);
    m_situation->setWordWrap(true);
    const QString variable = servicekey::environmentVariable(keyName);
    // When the environment variable for this key is set, the label warns from the start that it
    // takes precedence over anything saved here; otherwise the label starts empty.
    if (!servicekey::fromEnvironment(keyName).isEmpty())
        m_situation->setText(variable + u" está definida no ambiente e vale no lugar da chave guardada."_s);
    layout->addWidget(m_situation);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *save = buttons->addButton(u"Salvar"_s, QDialogButtonBox::AcceptRole);
    save->setObjectName(u"btn_salvarchave"_s);
    QPushButton *close = buttons->addButton(u"Fechar"_s, QDialogButtonBox::RejectRole);
    close->setObjectName(u"btn_fecharchave"_s);
    connect(save, &QPushButton::clicked, this, &KeyWindow::btn_salvarchaveClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(460, sizeHint().height());
}

void KeyWindow::btn_salvarchaveClick()
{
    // Spaces around a pasted key are trimmed; an empty result stops the save with a prompt, and
    // nothing is stored or cleared.
    const QString key = m_key->text().trimmed();
    if (key.isEmpty()) {
        m_situation->setText(u"Digite a chave antes de salvar."_s);
        return;
    }
    // The box is emptied before the asynchronous write, so the key does not stay in the widget
    // while the keyring works.
    m_key->clear();
    m_situation->setText(u"Guardando a chave..."_s);
    // The keyring may answer after the window is gone; the guard then turns the whole callback
    // into a no-op, and saved is not emitted.
    QPointer<KeyWindow> self(this);
    keepServiceKey(m_keyName, key, [self](const QString &situation, const QString &why) {
        if (!self)
            return;
        self->m_situation->setText(situation);
        // Why, for whoever looks closer.
        self->m_situation->setToolTip(why);
        emit self->saved();
    });
}

void keepServiceKey(const QString &keyName, const QString &key,
                    std::function<void(const QString &situation, const QString &why)> done)
{
    // The session has it at once; the keyring keeps it for the next ones.
    servicekey::keepForSession(keyName, key);
    // The answer's problem text goes out as `why` whatever the outcome, and answer.ok alone picks
    // which of the two situation lines the member reads.
    servicekey::writeKeyring(keyName, key, [done = std::move(done)](const servicekey::KeyringAnswer &answer) {
        done(answer.ok ? u"Chave guardada no chaveiro do sistema."_s
                       : u"Nenhum chaveiro do sistema respondeu: a chave fica só na memória até o programa fechar."_s,
             answer.problem);
    });
}
