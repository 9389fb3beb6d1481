// Filling a release tab from the release's own files: a "Ler arquivos..."
// button in the foot row of each release tab, left of the lookup and
// captures buttons, items after the form menu's others, and a file or folder
// dropped on the tab. The values go through the lookups' per-field choice.
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

#include "app/gerador.h"
#include "app/menu_items.h"
#include "app/release_reading.h"
#include "core/lookup/lookup.h"
#include "core/lookup/sources.h"
#include "core/lookup/lookup_fill.h"
#include "core/release/release_fields.h"
#include "core/files/atomic_file.h"
#include "core/tabs/tabs.h"
#include "services/fill_choice_dialog.h"
#include "services/lookup_window.h"
#include "services/upload_window.h"
#include "ui/effects.h"

using namespace Qt::StringLiterals;

namespace {

const QString readCaption = u"Ler arquivos..."_s;

// The foot row: left of "Buscar dados..." (x 440) and "Capturas do vídeo..."
// (x 454), right of the red note, which keeps only the width of its text.
QRect readButtonGeometry(const TabDef &tab)
{
    // It ends at x 434 (300 + 134), leaving a 6 px gap before "Buscar dados..." at x 440; it takes
    // the foot row's top and a 28 px height.
    return {300, tab.footTop, 134, 28};
}

bool isReleaseTab(const TabDef &tab)
{
    // The one test for a release tab: it decides who gets the button, the drop target and the menu
    // items' tab, and which captions the refusal message lists.
    return release::releaseKindOf(tab) != release::ReleaseKind::None;
}

// The first local file or folder a drag carries.
QString droppedPath(const QMimeData *mime)
{
    // A null or URL-less drag gives an empty path, which the filter treats as not its own; remote
    // URLs are skipped.
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

// A release tab's page takes a file or folder dropped on it.
class ReleaseDrop : public QObject
{
public:
    // Parented to the page, so the filter lives and dies with it; without setAcceptDrops the page
    // would get no drag events.
    ReleaseDrop(QWidget *page, std::function<void(const QString &)> read) : QObject(page), m_read(std::move(read))
    {
        page->setAcceptDrops(true);
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so this cast holds for both types.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            // Refused drags return false and go on to the page as usual.
            if (droppedPath(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            const QString path = droppedPath(drop->mimeData());
            if (path.isEmpty())
                return false;
            drop->acceptProposedAction();
            m_read(path);
            return true;
        }
        // Every other event passes through untouched.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QString &)> m_read;
};

} // namespace

void Tfrm_principal::addReleaseItems(QMenu *menu)
{
    menu->addSeparator();
    addNamedAction(menu, u"mnu_lerpasta"_s, u"Ler pasta do release..."_s, this, &Tfrm_principal::mnu_lerpastaClick);
    addNamedAction(menu, u"mnu_lerarquivo"_s, u"Ler arquivo do release..."_s, this,
                   &Tfrm_principal::mnu_lerarquivoClick);
}

void Tfrm_principal::addReleaseButton(const TabDef &tab, QWidget *page)
{
    if (!isReleaseTab(tab))
        return;
    // The note shrinks to its text so it ends before the button at x 300.
    if (auto *note = page->findChild<QLabel *>(tab.noteName, Qt::FindDirectChildrenOnly))
        note->resize(note->sizeHint().width(), note->height());
    auto *button = new QPushButton(readCaption, page);
    // The suffix from the sheet name's fifth character on keeps each tab's button and items apart
    // by name.
    button->setObjectName(u"btn_lerarquivos"_s + tab.sheetName.mid(4));
    button->setGeometry(readButtonGeometry(tab));
    button->setToolTip(u"Preencher o formulário com o que os arquivos do release dizem"_s);
    auto *choices = new QMenu(button);
    addNamedAction(choices, u"mnu_lerpasta"_s + tab.sheetName.mid(4), u"Uma pasta..."_s, this,
                   &Tfrm_principal::mnu_lerpastaClick);
    addNamedAction(choices, u"mnu_lerarquivo"_s + tab.sheetName.mid(4), u"Um arquivo..."_s, this,
                   &Tfrm_principal::mnu_lerarquivoClick);
    // Pops the items up at the button's lower-left corner, in screen coordinates.
    connect(button, &QPushButton::clicked, this, [button, choices] {
        choices->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    button->show();
    // `tab` is captured by reference, so the TabDef must outlive the page. A drop reads into this
    // tab directly, without releaseTab's check of the current tab.
    new ReleaseDrop(page, [this, &tab](const QString &path) { readReleaseInto(tab, path); });
}

const TabDef *Tfrm_principal::releaseTab()
{
    const TabDef *tab = currentTab();
    if (tab && isReleaseTab(*tab))
        return tab;
    // Null means the current tab is no release tab, and the member has been told which tabs are.
    effects::messages().show(MessageIcon::Information, windowTitle(),
                             u"A leitura dos arquivos do release serve às abas "_s + tabCaptionsWhere(isReleaseTab)
                                 + u'.');
    return nullptr;
}

void Tfrm_principal::mnu_lerpastaClick()
{
    if (const TabDef *tab = releaseTab()) {
        // An empty folder means the dialog was cancelled; nothing is read.
        const QString folder = effects::files().existingFolder(this, u"Pasta do release"_s, QString());
        if (!folder.isEmpty())
            readReleaseInto(*tab, folder);
    }
}

void Tfrm_principal::mnu_lerarquivoClick()
{
    if (const TabDef *tab = releaseTab()) {
        const QString file = effects::files().openFileName(this, u"Arquivo do release"_s, QString(),
                                                           u"Todos os arquivos (*)"_s);
        if (!file.isEmpty())
            readReleaseInto(*tab, file);
    }
}

void Tfrm_principal::readReleaseInto(const TabDef &tab, const QString &path)
{
    // Made once on first use, parented to the window and reused for every later reading.
    if (!m_releaseReading) {
        m_releaseReading = new ReleaseReading(this, [this](const TabDef &readTab, const release::ReleaseFacts &facts) {
            offerReleaseFill(readTab, facts);
        });
    }
    // While a reading runs, start ignores this call, so a second drop or choice then is dropped.
    m_releaseReading->start(tab, path);
}

void Tfrm_principal::offerReleaseFill(const TabDef &tab, const release::ReleaseFacts &facts)
{
    // A listing error stops everything, even the hand-over to sharing.
    if (!facts.listing.error.isEmpty()) {
        showErrorBox(facts.listing.error);
        return;
    }
    // The sharing window gets the root before any choice, so it changes even if the member later
    // cancels the dialog.
    handReleaseToSharing(tab, facts.listing.root);
    QList<QPair<QString, QString>> values;
    QStringList offerOnly;
    for (const release::FieldValue &value : release::releaseFieldValues(tab, facts)) {
        values.append({value.field, value.value});
        if (value.offerOnly)
            offerOnly.append(value.field);
    }
    QList<lookup::FieldChoice> choices = lookup::choicesForFields(tab, m_form, values);
    // Offer-only fields stay in the dialog but are never preselected.
    for (lookup::FieldChoice &choice : choices)
        choice.proposed = choice.proposed && !offerOnly.contains(choice.field);
    const QStringList notes = facts.missingModules + facts.notes;
    // With nothing to change, the notes go out in a plain message and no dialog opens.
    if (choices.isEmpty()) {
        effects::messages().show(MessageIcon::Information, windowTitle(),
                                 (notes + QStringList{u"Os arquivos não dizem nada que mude esta aba."_s}).join(u'\n'));
        return;
    }
    FillChoiceDialog dialog(choices, notes, u"release"_s, this);
    // Cancelling applies nothing and offers neither the cover nor the lookup.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only the latest fill's undo is kept per tab; the reading is marked the tab's last filler.
    m_releaseUndo[&tab] = lookup::applyChoices(m_form, tab, dialog.chosen());
    m_lastFiller[&tab] = m_releaseReading;
    // Each offer asks first; the cover comes before the lookup.
    offerCoverUpload(tab, facts);
    offerLookupWith(tab, release::lookupQueryOf(tab, facts));
}

// The cover the files hold, offered to the image hosts: the picture goes
// through the upload window, whose address check decides what fills the
// poster or cover field. The picture waits in a folder of its own, private
// to the member, removed once the upload is over.
void Tfrm_principal::offerCoverUpload(const TabDef &tab, const release::ReleaseFacts &facts)
{
    const release::ReleaseCover cover = release::releaseCoverOf(tab, facts);
    if (cover.bytes.isEmpty())
        return;
    // `cover.field` must name a field of the tab, since its definition is dereferenced unchecked.
    const QString caption = tab.field(cover.field)->caption.chopped(1);
    const QString question = u"Os arquivos trazem uma capa. Enviá-la ao serviço de imagens e preencher \u201c"_s
                             + caption + u"\u201d com o endereço?"_s;
    if (!effects::messages().confirmOrCancel(windowTitle(), question, u"Enviar capa"_s))
        return;
    // Held by a shared pointer so the folder outlives this function inside the idle handler; on
    // any early return it is freed and removed at once.
    auto folder = std::make_shared<QTemporaryDir>(QDir::temp().filePath(u"rozevuz-capa-XXXXXX"_s));
    if (!folder->isValid()) {
        showErrorBox(u"Não foi possível criar uma pasta temporária para a capa: "_s + folder->errorString() + u'.');
        return;
    }
    const QString file = folder->filePath(u"capa."_s + cover.suffix);
    if (const Done written = writeFileAtomically(file, cover.bytes, FileAccess::Private); !written) {
        showErrorBox(written.error());
        return;
    }
    UploadWindow *window = uploadWindow(tab);
    // Single-shot: the first idle removes the folder and the connection goes with it.
    connect(window, &UploadWindow::idle, this, [folder] { folder->remove(); }, Qt::SingleShotConnection);
    window->show();
    window->raise();
    window->activateWindow();
    window->upload({file}, {cover.field});
}

// The tab's lookup, offered with what the files said; it searches only when
// the member presses its button.
void Tfrm_principal::offerLookupWith(const TabDef &tab, const QString &query)
{
    // A tab without a lookup, a source name that finds none, or an empty query offers nothing.
    const lookup::Source *source = tab.lookup ? lookup::findSource(tab.lookup->source) : nullptr;
    if (!source || query.isEmpty())
        return;
    const QString question = u"Buscar dados do "_s + source->serviceName() + u" com \u201c"_s + query + u"\u201d?"_s;
    if (!effects::messages().confirmOrCancel(windowTitle(), question, u"Buscar dados..."_s))
        return;
    LookupWindow *window = lookupWindow(tab);
    window->setQuery(query);
    window->show();
    window->raise();
    window->activateWindow();
}

bool Tfrm_principal::undoReleaseFill(const TabDef &tab)
{
    // operator[] makes an empty entry for a tab never filled, which then returns false.
    lookup::FillUndo &undo = m_releaseUndo[&tab];
    if (undo.isEmpty())
        return false;
    lookup::undoFill(m_form, tab, undo);
    // Cleared after use, so a second undo returns false.
    undo = {};
    return true;
}
