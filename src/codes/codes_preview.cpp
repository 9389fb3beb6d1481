#include "codes/codes_preview.h"

#include <QDialog>
#include <QEvent>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>
#include <utility>

#include "codes/post_preview.h"
#include "ui/memo_mirror.h"
#include "core/bbcode/post_length.h"

using namespace Qt::StringLiterals;

namespace {

// The top row, between the "Códigos:" label and the "Indice" button.
const QRect counterGeometry(70, 4, 436, 17);
const QRect switchGeometry(510, 1, 80, 21);

constexpr int countDelayMs = 100;
constexpr int renderDelayMs = 300;

} // namespace

CodesPreview::CodesPreview(QDialog *window, QPlainTextEdit *memo, std::function<QString()> wholeText)
    : QObject(window)
    , m_window(window)
    , m_memo(memo)
    , m_wholeText(std::move(wholeText))
{
    lbl_tamanho = new QLabel(window);
    lbl_tamanho->setObjectName(u"lbl_tamanho"_s);
    lbl_tamanho->setGeometry(counterGeometry);
    lbl_tamanho->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    btn_previa = new QPushButton(u"Visualizar"_s, window);
    btn_previa->setObjectName(u"btn_previa"_s);
    btn_previa->setToolTip(u"Mostra o post como o fórum o exibe e confere as tags"_s);
    btn_previa->setCheckable(true);
    btn_previa->setFocusPolicy(Qt::TabFocus);
    btn_previa->setGeometry(switchGeometry);
    connect(btn_previa, &QPushButton::toggled, this, &CodesPreview::switchView);

    m_countLater.setSingleShot(true);
    m_countLater.setInterval(countDelayMs);
    connect(&m_countLater, &QTimer::timeout, this, &CodesPreview::updateCounter);
    m_renderLater.setSingleShot(true);
    m_renderLater.setInterval(renderDelayMs);
    connect(&m_renderLater, &QTimer::timeout, this, &CodesPreview::renderPost);
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        // The mirror of each new document is made while the document is
        // still small (a big post comes in a piece at a time) and then
        // follows it edit by edit.
        MemoMirror::of(m_memo);
        m_countLater.start();
        if (btn_previa->isChecked())
            m_renderLater.start();
    });
    m_window->installEventFilter(this);
    m_memo->installEventFilter(this);
}

bool CodesPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()) {
        // Each showing opens on the text, as it always has, with the limit as
        // config.ini says now.
        m_limit = postLengthLimit();
        btn_previa->setChecked(false);
        m_countLater.start();
    } else if (watched == m_memo) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            followMemo();
        else if (event->type() == QEvent::FocusIn && btn_previa->isChecked())
            btn_previa->setChecked(false);
    }
    return QObject::eventFilter(watched, event);
}

void CodesPreview::switchView(bool showPreview)
{
    btn_previa->setText(showPreview ? u"Ver texto"_s : u"Visualizar"_s);
    if (!showPreview) {
        if (m_preview)
            m_preview->hide();
        m_renderLater.stop();
        return;
    }
    if (!m_preview) {
        m_preview = new PostPreview(m_window);
        connect(m_preview, &PostPreview::findingChosen, this, &CodesPreview::selectInText);
    }
    followMemo();
    m_preview->show();
    m_preview->raise();
    // Keys typed now must not edit the text hidden underneath.
    if (m_memo->hasFocus())
        m_preview->setFocus(Qt::OtherFocusReason);
    renderPost();
}

void CodesPreview::followMemo()
{
    if (m_preview)
        m_preview->setGeometry(m_memo->geometry());
}

void CodesPreview::renderPost()
{
    if (m_preview && btn_previa->isChecked())
        m_preview->showPost(m_wholeText());
}

// Measuring a 64 MB post takes a quarter of a second: the text's pieces,
// shared from the memo's mirror, are measured on another thread, and the
// count shown when it is done. One measure at a time; changes meanwhile ask
// for one more after it.
void CodesPreview::updateCounter()
{
    if (m_measuring) {
        m_measureAgain = true;
        return;
    }
    m_measuring = true;
    const QStringList pieces = MemoMirror::of(m_memo).pieces();
    auto promise = std::make_shared<QPromise<PostLength>>();
    QFuture<PostLength> measured = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, pieces] {
        promise->addResult(measurePostInPieces(pieces));
        promise->finish();
    });
    measured.then(this, [this](const PostLength &length) {
        m_measuring = false;
        showLength(length);
        if (std::exchange(m_measureAgain, false))
            updateCounter();
    });
}

void CodesPreview::showLength(const PostLength &length)
{
    if (m_limit <= 0)
        m_limit = postLengthLimit();
    // The full sentence is longer than the row holds once over the limit.
    lbl_tamanho->setText(describePostLengthBriefly(length, m_limit));
    lbl_tamanho->setToolTip(describePostLength(length, m_limit));
    const bool over = length.characters > m_limit;
    lbl_tamanho->setStyleSheet(over ? u"color: #c00000; font-weight: bold;"_s : QString());
    lbl_tamanho->setProperty("overLimit", over);
}

void CodesPreview::selectInText(qsizetype start, qsizetype length)
{
    btn_previa->setChecked(false);
    QTextCursor cursor(m_memo->document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
    m_memo->setTextCursor(cursor);
    m_memo->setFocus(Qt::OtherFocusReason);
}
