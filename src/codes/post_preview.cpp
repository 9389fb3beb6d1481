/*
 * Shows a post as rich text built on a worker thread, with the tag findings listed below it.
 * showPost keeps only the latest text and starts a build when no worker is running. startBuild's
 * thread parses and renders the post, stopping on cancellation or the deadline, and moves the
 * finished document to the window's thread. On the thread's finished signal, takeResult starts
 * over for a newer text, drops a cancelled result, or puts the document in the view and lists the
 * findings. The shared Result carries the hand-over and the window's cancel flag; arriving images
 * are batched by a single-shot timer.
 */
#include "codes/post_preview.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QVBoxLayout>

#include "codes/preview_images.h"

#include <atomic>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

QString grouped(qsizetype n)
{
    // Puts a dot before every third digit from the right: for 1234567 the loop inserts at 4,
    // giving "1234.567", then at 1, giving "1.234.567", and stops at -2.
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    return digits;
}

QString cutNote(qsizetype total)
{
    return u"<table width=\"100%\" cellpadding=\"6\" bgcolor=\"#fff3c4\"><tr><td>O post tem %1 caracteres; "
           "a visualização mostra os primeiros %2. As tags são conferidas no post inteiro.</td></tr></table>"_s
        .arg(grouped(total), grouped(preview::shownCharacters));
}

// A post that takes longer than this to read and lay out is shown as far as
// it got: the worker must not go on for minutes after the member looked away.
constexpr std::chrono::seconds buildDeadline{10};

QString stoppedNote()
{
    return u"<table width=\"100%\" cellpadding=\"6\" bgcolor=\"#fff3c4\"><tr><td>A visualização levou mais de "
           "%1 segundos e mostra só o começo do post. As tags são conferidas no post inteiro.</td></tr></table>"_s
        .arg(buildDeadline.count());
}

} // namespace

// The rich text of one post. Its images come from the preview's image store
// once the document belongs to the window's thread.
class PreviewDocument : public QTextDocument
{
public:
    QList<preview::Image> images;
    PreviewImages *store = nullptr;

    // Gives loaded and broken pictures to the document for good; a picture
    // still loading is asked for again after the relayout.
    void settle(const QString &address)
    {
        // The same address can appear at several image indexes, so each matching index gets the
        // store's picture as a lasting resource.
        for (qsizetype i = 0; i < images.size(); ++i) {
            if (images[i].address == address)
                addResource(ImageResource, QUrl(preview::imageName(i)), store->image(address, images[i].role));
        }
    }

protected:
    // The layout asks for "preview-image:N" names. Any other name or type, an index out of range,
    // or a missing store goes to the base class. A picture that is no longer loading is stored so
    // it is not asked for again, while one still loading is returned but not stored.
    QVariant loadResource(int type, const QUrl &name) override
    {
        const qsizetype index = preview::imageIndex(name.toString());
        if (type != ImageResource || index < 0 || index >= images.size() || !store)
            return QTextDocument::loadResource(type, name);
        const preview::Image &image = images[index];
        const QImage picture = store->image(image.address, image.role);
        if (store->state(image.address) != PreviewImages::State::Loading)
            addResource(ImageResource, name, picture);
        return picture;
    }
};

// What the worker thread hands over.
struct PostPreview::Result
{
    QList<bbcode::Finding> findings;
    PreviewDocument *document = nullptr; // none when cancelled
    // Atomic because the window's thread sets it while the worker reads it through the render's
    // stop check.
    std::atomic_bool cancelled = false;  // the window no longer wants it
};

PostPreview::PostPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"pnl_previa"_s);
    // It covers the text area: nothing of the text may show through.
    setAutoFillBackground(true);
    m_view = new QTextBrowser(this);
    m_view->setObjectName(u"brw_previa"_s);
    // Links are shown, not followed: the preview sends nothing anywhere.
    m_view->setOpenLinks(false);
    m_view->setOpenExternalLinks(false);
    m_summary = new QLabel(this);
    m_summary->setObjectName(u"lbl_achados"_s);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"lst_achados"_s);
    m_list->setUniformItemSizes(true);
    m_list->hide();
    setFocusProxy(m_view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_view, 4);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);

    m_images = new PreviewImages(this);
    connect(m_images, &PreviewImages::arrived, this, &PostPreview::imageArrived);
    m_relayout.setSingleShot(true);
    m_relayout.setInterval(50);
    connect(&m_relayout, &QTimer::timeout, this, &PostPreview::refreshImages);
    connect(m_list, &QListWidget::itemClicked, this, &PostPreview::chooseFinding);
    connect(m_list, &QListWidget::itemActivated, this, &PostPreview::chooseFinding);
}

PostPreview::~PostPreview()
{
    // Disconnecting keeps takeResult from running on a half-destroyed object. The cancel flag
    // makes the render's stop check return true, so wait() ends soon; the document is deleted here
    // because takeResult will not take it.
    if (m_worker) {
        m_worker->disconnect(this);
        m_result->cancelled = true;
        m_worker->wait();
        delete m_worker;
        if (m_result)
            delete m_result->document;
    }
}

void PostPreview::showPost(const QString &text)
{
    // A later call overwrites an earlier one that has not started, so only the newest text is ever
    // built.
    m_pending = text;
    m_hasPending = true;
    m_summary->setText(u"Conferindo as tags…"_s);
    if (!m_worker)
        startBuild();
}

void PostPreview::startBuild()
{
    m_hasPending = false;
    // Both the worker lambda and the window hold the Result, so the cancel flag and the hand-over
    // stay valid whichever side finishes first.
    auto result = std::make_shared<Result>();
    m_result = result;
    QThread *mainThread = thread();
    m_worker = QThread::create([text = std::move(m_pending), result, mainThread] {
        const QDeadlineTimer deadline(buildDeadline);
        const bbcode::Document doc = bbcode::parse(text);
        preview::Html html = preview::render(doc, preview::shownCharacters, [&] {
            return result->cancelled || deadline.hasExpired();
        });
        if (result->cancelled)
            return;
        // The render output begins with "<html><body>", so indexOf gives 6 and the note goes at
        // 12, right after the tag.
        const qsizetype bodyStart = html.html.indexOf(u"<body>") + 6;
        if (html.stopped)
            html.html.insert(bodyStart, stoppedNote());
        else if (html.cut)
            html.html.insert(bodyStart, cutNote(text.size()));
        auto *document = new PreviewDocument;
        document->images = std::move(html.images);
        document->setHtml(html.html);
        // Checked again because setHtml on a large post can take long enough for the window to
        // lose interest.
        if (result->cancelled) {
            delete document;
            return;
        }
        // The document must belong to the window's thread before takeResult can give it m_view as
        // its parent there.
        document->moveToThread(mainThread);
        result->findings = bbcode::mergedFindings(doc.findings, bbcode::controlCharacters(doc.source));
        result->document = document;
    });
    m_pending.clear();
    connect(m_worker, &QThread::finished, this, &PostPreview::takeResult);
    m_worker->start(QThread::LowPriority);
}

void PostPreview::takeResult()
{
    // finished can be emitted before the thread has fully ended; waiting first makes the delete
    // safe.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    const std::shared_ptr<Result> result = std::move(m_result);
    // A pending text means showPost ran during the build, and hideEvent clears the flag, so this
    // result is stale and the newest text is built instead.
    if (m_hasPending) {
        // A newer post came meanwhile: this one would only be replaced.
        delete result->document;
        startBuild();
        return;
    }
    if (result->cancelled) {
        delete result->document; // the view keeps what it showed
        return;
    }
    // The old document is deleted only after the view has switched to the new one, so the view
    // never points at a deleted document.
    PreviewDocument *old = m_document;
    result->document->setParent(m_view);
    result->document->store = m_images;
    m_document = result->document;
    m_view->setDocument(m_document);
    delete old;
    m_findings = result->findings;
    showFindings();
    emit shown();
}

void PostPreview::hideEvent(QHideEvent *event)
{
    // The window closed or went back to the text: what is being built for
    // it is not wanted any more.
    m_hasPending = false;
    m_pending.clear();
    if (m_result)
        m_result->cancelled = true;
    QWidget::hideEvent(event);
}

void PostPreview::showFindings()
{
    m_list->clear();
    if (m_findings.isEmpty()) {
        m_summary->setText(u"Tags: nenhum problema encontrado."_s);
        m_list->hide();
        return;
    }
    m_summary->setText(m_findings.size() == 1
                           ? u"Tags: 1 problema (clique para vê-lo no texto):"_s
                           : u"Tags: %1 problemas (clique em um para vê-lo no texto):"_s.arg(m_findings.size()));
    // Only preview::shownFindings items are listed. The "… e mais" line gets no UserRole data, so
    // chooseFinding ignores a click on it.
    const qsizetype shown = std::min<qsizetype>(m_findings.size(), preview::shownFindings);
    for (qsizetype i = 0; i < shown; ++i) {
        const bbcode::Finding &f = m_findings[i];
        auto *item = new QListWidgetItem(u"Linha %1, coluna %2: %3"_s.arg(f.line).arg(f.column).arg(f.message()));
        item->setData(Qt::UserRole, int(i));
        m_list->addItem(item);
    }
    if (m_findings.size() > shown)
        m_list->addItem(u"… e mais %1"_s.arg(m_findings.size() - shown));
    m_list->show();
}

void PostPreview::chooseFinding(QListWidgetItem *item)
{
    const QVariant index = item->data(Qt::UserRole);
    if (!index.isValid())
        return;
    const bbcode::Finding &f = m_findings.at(index.toInt());
    emit findingChosen(f.start, f.length);
}

void PostPreview::imageArrived(const QString &address)
{
    m_arrived.append(address);
    // Each arrival restarts the 50 ms single-shot timer, so a burst of images leads to one
    // relayout after the last of them.
    m_relayout.start();
}

void PostPreview::refreshImages()
{
    // Without a document the addresses stay in m_arrived until a later refresh.
    if (!m_document)
        return;
    for (const QString &address : std::as_const(m_arrived))
        m_document->settle(address);
    m_arrived.clear();
    // Marking the whole document dirty makes the layout ask loadResource again for pictures still
    // loading, while settled pictures come from their stored resource.
    m_document->markContentsDirty(0, m_document->characterCount());
}
