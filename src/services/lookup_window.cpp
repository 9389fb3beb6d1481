/*
 * Runs one tab's search in an outside source. A query first goes through a key lookup when the
 * source needs a key, then to a Session that searches, lists candidates with thumbnails, fetches
 * the chosen one and offers the changed fields in FillChoiceDialog before writing them to the
 * form. The window keeps the current session, the candidates in the same order as the result rows,
 * the pending query and the undo record of the last fill. setBusy holds all the busy-state
 * switching. Each path that ends a search, fill or cancel emits idle, and a request counter drops
 * key answers that arrive late or after a cancel.
 */
#include "services/lookup_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/form/field_def.h"
#include "core/lookup/lookup_session.h"
#include "core/lookup/service_key.h"
#include "core/lookup/sources.h"
#include "services/fill_choice_dialog.h"
#include "services/thumbnail_loader.h"
#include "ui/effects.h"

using namespace Qt::StringLiterals;

namespace {

// Each result row is given this icon size plus 4 pixels of height, so the poster thumbnails fit.
constexpr QSize thumbnailSize(46, 68);

QSpinBox *numberBox(const QString &name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 999);
    // The dash replaces the value 0, the bottom of the 0–999 range, so an unset season or episode
    // reads as empty rather than as zero.
    box->setSpecialValueText(u"—"_s);
    return box;
}

} // namespace

// The tab must carry a lookup whose source findSource recognises: the result is dereferenced at
// once and kept, like the tab and the form, as a reference for the window's whole life.
LookupWindow::LookupWindow(const TabDef &tab, Form &form, QWidget *parent)
    : QDialog(parent)
    , m_tab(tab)
    , m_form(form)
    , m_source(*lookup::findSource(tab.lookup->source))
{
    setObjectName(u"frm_buscardados"_s);
    setWindowTitle(u"Buscar dados - "_s + tab.caption);
    buildWindow();
}

LookupWindow::~LookupWindow() = default;

void LookupWindow::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(m_source.queryPrompt(), this);
    layout->addWidget(prompt);
    auto *searchRow = new QHBoxLayout;
    m_query = new QLineEdit(this);
    m_query->setObjectName(u"edt_busca"_s);
    m_query->setPlaceholderText(m_source.queryExample());
    m_search = namedButton(u"btn_buscar"_s, u"Buscar"_s, this);
    searchRow->addWidget(m_query, 1);
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);
    connect(m_query, &QLineEdit::returnPressed, this, &LookupWindow::btn_buscarClick);
    connect(m_search, &QPushButton::clicked, this, &LookupWindow::btn_buscarClick);

    // Only tabs whose lookup asks for a season get these boxes; elsewhere m_season stays null and
    // options() sends defaults.
    if (m_tab.lookup->asksSeason) {
        auto *seasonRow = new QHBoxLayout;
        m_season = numberBox(u"spn_temporada"_s, this);
        // Season starts at 1 and episode at 0 (the dash), so an untouched search asks for the
        // whole first season.
        m_season->setValue(1);
        m_episode = numberBox(u"spn_episodio"_s, this);
        seasonRow->addWidget(new QLabel(u"Temporada:"_s, this));
        seasonRow->addWidget(m_season);
        seasonRow->addWidget(new QLabel(u"Episódio (opcional):"_s, this));
        seasonRow->addWidget(m_episode);
        seasonRow->addStretch(1);
        layout->addLayout(seasonRow);
    }

    m_results = new QTreeWidget(this);
    m_results->setObjectName(u"lst_resultados"_s);
    m_results->setHeaderLabels({u"Título"_s, m_source.secondColumnCaption(), u"Ano"_s});
    // Sources with no second-column caption hide the column; the column still exists, so every row
    // keeps its three values in place.
    m_results->setColumnHidden(1, m_source.secondColumnCaption().isEmpty());
    m_results->setRootIsDecorated(false);
    m_results->setIconSize(thumbnailSize);
    m_results->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_results->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_results->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_results->header()->setStretchLastSection(false);
    // Enter or a double-click takes a result.
    connect(m_results, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { take(item); });
    layout->addWidget(m_results, 1);

    auto *progressRow = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"pbr_busca"_s);
    m_progress->setRange(0, 0); // it cannot know how long the service takes
    m_progress->setMaximumWidth(120);
    m_progress->setVisible(false);
    m_situation = new QLabel(this);
    m_situation->setObjectName(u"lbl_situacao"_s);
    m_situation->setWordWrap(true);
    progressRow->addWidget(m_progress);
    progressRow->addWidget(m_situation, 1);
    layout->addLayout(progressRow);

    auto *buttons = new QHBoxLayout;
    m_take = namedButton(u"btn_usar"_s, u"Usar este"_s, this);
    m_cancel = namedButton(u"btn_cancelarbusca"_s, u"Cancelar"_s, this);
    m_undoButton = namedButton(u"btn_desfazer"_s, u"Desfazer preenchimento"_s, this);
    QPushButton *close = namedButton(u"btn_fecharbusca"_s, u"Fechar"_s, this);
    m_cancel->setEnabled(false);
    m_undoButton->setEnabled(false);
    buttons->addWidget(m_take);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_undoButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_take, &QPushButton::clicked, this, &LookupWindow::btn_usarClick);
    connect(m_cancel, &QPushButton::clicked, this, &LookupWindow::btn_cancelarClick);
    connect(m_undoButton, &QPushButton::clicked, this, &LookupWindow::btn_desfazerClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    m_thumbnails = new ThumbnailLoader(this);
    // Thumbnails arrive by row number in any order; a row that no longer exists gives a null item
    // and is skipped.
    connect(m_thumbnails, &ThumbnailLoader::loaded, this, [this](int row, const QPixmap &thumbnail) {
        if (QTreeWidgetItem *item = m_results->topLevelItem(row))
            item->setIcon(0, QIcon(thumbnail.scaled(thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    });
    resize(620, 440);
}

void LookupWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows the program itself causes reset focus and status; a show coming from the window
    // system, such as restoring from minimised, leaves everything as it was.
    if (!event->spontaneous())
        readyForANewSearch();
}

// Each showing starts where a member starts: typing a query. Left as it
// was, the focus would come back to the old results, where typing goes
// nowhere and Enter fills the old title again.
void LookupWindow::readyForANewSearch()
{
    m_query->setFocus(Qt::OtherFocusReason);
    m_query->selectAll();
    // A search still running keeps its line; an earlier visit's does not.
    if (!m_cancel->isEnabled())
        m_situation->clear();
}

lookup::Options LookupWindow::options() const
{
    // Without the season box the default Options go out.
    if (!m_season)
        return {};
    // An episode counts only with a season above 0: season 0 (the dash) with episode 5 sends
    // episode 0.
    return {.season = m_season->value(), .episode = m_season->value() > 0 ? m_episode->value() : 0};
}

// While busy the progress bar shows, Cancel is on, and Search and Use are off; Cancel's enabled
// state is also what readyForANewSearch reads as "a search is running".
void LookupWindow::setBusy(bool busy, const QString &situation)
{
    m_progress->setVisible(busy);
    m_cancel->setEnabled(busy);
    m_search->setEnabled(!busy);
    m_take->setEnabled(!busy);
    m_situation->setText(situation);
}

void LookupWindow::btn_buscarClick()
{
    // simplified() trims and collapses inner whitespace, so "  The   Matrix " is searched as "The
    // Matrix"; a blank query only prompts.
    const QString query = m_query->text().simplified();
    if (query.isEmpty()) {
        m_situation->setText(u"Digite um título, um endereço ou um id."_s);
        return;
    }
    // Old rows, candidates and pending thumbnails are cleared together so row numbers and
    // m_candidates stay aligned for the new search.
    m_results->clear();
    m_candidates.clear();
    m_thumbnails->cancel();
    m_pendingQuery = query;
    // A source without a key name skips the key lookup and starts at once with an empty key.
    if (m_source.keyName().isEmpty()) {
        startSession({});
        return;
    }
    setBusy(true, u"Procurando a chave do "_s + m_source.serviceName() + u"..."_s);
    // The key may come from the keyring, which answers later.
    const quint64 request = ++m_keyRequest;
    QPointer<LookupWindow> self(this);
    servicekey::find(m_source.keyName(), [self, request](const QString &key) {
        if (self && request == self->m_keyRequest)
            self->startSession(key);
    });
}

void LookupWindow::startSession(const QString &key)
{
    // Addresses given through setAddresses win over the configured ones; the key is then set on
    // whichever was chosen.
    lookup::SourceSettings settings = m_addresses ? *m_addresses : lookup::sourceAddresses(m_source);
    settings.key = key;
    // Assigning a new session destroys the previous one, and its connections to this window end
    // with it.
    m_session = std::make_unique<lookup::Session>(m_source, settings);
    // A timeout of 0 or less keeps the session's own deadline.
    if (m_timeoutMs > 0)
        m_session->setTimeoutMs(m_timeoutMs);
    connect(m_session.get(), &lookup::Session::progress, this, [this](const QString &step) { setBusy(true, step); });
    connect(m_session.get(), &lookup::Session::searched, this, &LookupWindow::showCandidates);
    connect(m_session.get(), &lookup::Session::fetched, this, &LookupWindow::offerFill);
    connect(m_session.get(), &lookup::Session::failed, this, &LookupWindow::showFailure);
    m_session->search(m_pendingQuery, options());
}

void LookupWindow::showCandidates(const QList<lookup::Candidate> &candidates)
{
    m_candidates = candidates;
    QList<QUrl> thumbnails;
    for (const lookup::Candidate &c : candidates) {
        // The second column shows the original title only when it differs from the title, and
        // stays blank otherwise.
        auto *item = new QTreeWidgetItem(m_results, {c.title, c.originalTitle == c.title ? QString() : c.originalTitle,
                                                     c.year});
        item->setSizeHint(0, QSize(thumbnailSize.width(), thumbnailSize.height() + 4));
        thumbnails.append(c.thumbnail);
    }
    // The top result becomes current and the list takes focus, so Enter takes it at once; with no
    // candidates nothing is selected.
    m_results->setCurrentItem(m_results->topLevelItem(0));
    m_results->setFocus();
    // Only exactly one result uses the singular line; zero and many share the plural one.
    setBusy(false, candidates.size() == 1 ? u"1 resultado: Enter ou um duplo clique preenche."_s
                                          : QString::number(candidates.size())
                                                + u" resultados: escolha um com Enter ou um duplo clique."_s);
    // Thumbnail addresses go in row order, which is how the loaded row number maps back to an
    // item.
    m_thumbnails->load(thumbnails);
    emit idle();
}

void LookupWindow::btn_usarClick()
{
    take(m_results->currentItem());
}

void LookupWindow::take(QTreeWidgetItem *item)
{
    // A null item, a row outside the candidate list, no session or a session still running all
    // make the take do nothing, so a double-click during a fetch cannot start another.
    const int row = item ? m_results->indexOfTopLevelItem(item) : -1;
    if (row < 0 || row >= m_candidates.size() || !m_session || m_session->isRunning())
        return;
    m_session->fetch(m_candidates.at(row), options());
}

void LookupWindow::offerFill(const lookup::Fetched &fetched)
{
    setBusy(false, QString());
    // choicesFor yields only the fields whose value would change; with none, the member is told
    // and no dialog opens.
    const QList<lookup::FieldChoice> choices = lookup::choicesFor(m_tab, m_form, fetched);
    if (choices.isEmpty()) {
        m_situation->setText(u"Os campos já têm esses dados: nada a preencher."_s);
        emit idle();
        return;
    }
    FillChoiceDialog dialog(choices, fetched.notes, m_source.serviceName(), this);
    // Rejecting the dialog and accepting it with nothing ticked end alike: no field is touched and
    // the earlier undo record stays.
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty()) {
        m_situation->setText(u"Nenhum campo preenchido."_s);
        emit idle();
        return;
    }
    const QList<lookup::FieldChoice> chosen = dialog.chosen();
    // The new undo record replaces the old one, so undo reaches back only to the latest fill.
    m_undo = lookup::applyChoices(m_form, m_tab, chosen);
    m_undoButton->setEnabled(true);
    QString situation = chosen.size() == 1 ? u"1 campo preenchido."_s
                                           : QString::number(chosen.size()) + u" campos preenchidos."_s;
    // The source's notes follow the count, each after a space.
    for (const QString &note : fetched.notes)
        situation += u' ' + note;
    m_situation->setText(situation);
    emit filled();
    emit idle();
}

void LookupWindow::btn_desfazerClick()
{
    // filled goes out only when there was a fill to undo.
    if (undoShownFill(m_form, m_tab, m_undo, m_undoButton, m_situation))
        emit filled();
}

void LookupWindow::btn_cancelarClick()
{
    // Bumping the counter drops a key answer still on its way, so a cancel during the key lookup
    // keeps the session from starting.
    ++m_keyRequest;
    if (m_session)
        m_session->cancel();
    m_thumbnails->cancel();
    setBusy(false, u"Busca cancelada."_s);
    emit idle();
}

void LookupWindow::showFailure(const lookup::Failure &failure)
{
    setBusy(false, failure.message);
    // A failure shows both in the situation line and as a warning message under the window's
    // title.
    effects::messages().show(MessageIcon::Warning, windowTitle(), failure.message);
    emit idle();
}

void LookupWindow::setQuery(const QString &query)
{
    // Only the text is set; the search waits for Enter or the Search button.
    m_query->setText(query);
}
