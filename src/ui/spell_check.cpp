#include "ui/spell_check.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QThread>
#include <QTimer>

#include "core/spelling/spell_words.h"
#include "core/spelling/spelling.h"
#include "ui/effects.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int suggestionsShown = 5;
// How long the dictionary may be asked in one turn of the event loop; words
// past it wait for the next turn, the visible ones first, so that typing
// never waits for a long memo.
constexpr qint64 lookupBudgetMs = 8;

QPointer<SpellingService> theService;

// One budget for every field: it starts with the first look-up of a turn of
// the event loop and is renewed when the loop comes round again.
bool lookupBudgetLeft()
{
    static QElapsedTimer clock;
    static bool turnOpen = false;
    if (!turnOpen) {
        turnOpen = true;
        clock.start();
        QTimer::singleShot(0, qApp, [] { turnOpen = false; });
    }
    return clock.elapsed() < lookupBudgetMs;
}

enum class Look { Correct, Misspelled, Later };

Look lookUp(spelling::Speller &speller, const QString &word)
{
    switch (speller.knownVerdict(word)) {
    case spelling::Speller::Verdict::Correct: return Look::Correct;
    case spelling::Speller::Verdict::Misspelled: return Look::Misspelled;
    case spelling::Speller::Verdict::NotChecked: break;
    }
    if (!lookupBudgetLeft())
        return Look::Later;
    return speller.isCorrect(word) ? Look::Correct : Look::Misspelled;
}

QTextCharFormat misspelledFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

// Marks a memo's line whose words were not all looked up yet.
class PendingMark : public QTextBlockUserData
{
};

// The memo's painter: each line on its own (no line depends on another), so
// typing repaints only the line typed in.
class MemoHighlighter : public QSyntaxHighlighter
{
public:
    explicit MemoHighlighter(QPlainTextEdit *memo)
        : QSyntaxHighlighter(memo->document()), m_memo(memo)
    {
        connect(SpellingService::instance(), &SpellingService::changed, this, &MemoHighlighter::repaintAll);
    }

protected:
    void highlightBlock(const QString &text) override
    {
        SpellingService *service = SpellingService::instance();
        if (!service->checking()) {
            if (currentBlockUserData())
                setCurrentBlockUserData(nullptr);
            return;
        }
        // Past the turn's budget a line is only marked, not even read: a pass
        // over a long memo (a paste, a form opened) costs little more than
        // the marks.
        bool pending = !lookupBudgetLeft();
        if (!pending) {
            for (const spelling::WordSpan &span : spelling::checkableWords(text)) {
                const Look look = lookUp(*service->speller(), text.sliced(span.start, span.length));
                if (look == Look::Misspelled)
                    setFormat(int(span.start), int(span.length), m_format);
                pending = pending || look == Look::Later;
            }
        }
        if (pending || currentBlockUserData())
            setCurrentBlockUserData(pending ? new PendingMark : nullptr);
        if (pending)
            scheduleCatchUp();
    }

private:
    // Every line again (the dictionary arrived, a word was accepted, the
    // switch moved), the visible ones first.
    void repaintAll()
    {
        for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
            block.setUserData(new PendingMark);
        catchUp();
    }

    void scheduleCatchUp()
    {
        if (m_catchUpQueued)
            return;
        m_catchUpQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_catchUpQueued = false;
            catchUp();
        });
    }

    // Paints the lines left for later, from the first visible one down, then
    // the ones above it, within the turn's budget.
    void catchUp()
    {
        const QTextBlock firstVisible = m_memo->cursorForPosition(QPoint(0, 0)).block();
        for (QTextBlock block = firstVisible; block.isValid(); block = block.next()) {
            if (!paintPending(block))
                return;
        }
        for (QTextBlock block = document()->firstBlock(); block.isValid() && block != firstVisible;
             block = block.next()) {
            if (!paintPending(block))
                return;
        }
    }

    // False when the budget ran out and the rest waits for the next turn.
    bool paintPending(const QTextBlock &block)
    {
        if (!block.userData())
            return true;
        if (!lookupBudgetLeft()) {
            scheduleCatchUp();
            return false;
        }
        rehighlightBlock(block);
        return true;
    }

    QPlainTextEdit *m_memo;
    const QTextCharFormat m_format = misspelledFormat();
    bool m_catchUpQueued = false;
};

// A single-line edit has no highlighter: its text layout takes formats
// through an input-method event that carries only formats (no text), which
// is how an input method colours its own text.
class LineEditPainter : public QObject
{
public:
    explicit LineEditPainter(QLineEdit *edit)
        : QObject(edit), m_edit(edit)
    {
        connect(edit, &QLineEdit::textChanged, this, &LineEditPainter::paint);
        connect(SpellingService::instance(), &SpellingService::changed, this, &LineEditPainter::paint);
        edit->installEventFilter(this);
        paint();
    }

    void paint()
    {
        if (m_composing)
            return;
        QList<QInputMethodEvent::Attribute> attributes;
        bool pending = false;
        SpellingService *service = SpellingService::instance();
        if (service->checking()) {
            const QString text = m_edit->text();
            for (const spelling::WordSpan &span : spelling::checkableWords(text)) {
                const Look look = lookUp(*service->speller(), text.sliced(span.start, span.length));
                if (look == Look::Misspelled)
                    attributes.append({QInputMethodEvent::TextFormat, int(span.start) - m_edit->cursorPosition(),
                                       int(span.length), m_format});
                pending = pending || look == Look::Later;
            }
        }
        m_painting = true;
        QInputMethodEvent event(QString(), attributes);
        QCoreApplication::sendEvent(m_edit, &event);
        m_painting = false;
        if (pending && !m_repaintQueued) {
            m_repaintQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_repaintQueued = false;
                paint();
            });
        }
    }

protected:
    // While an input method composes a character, its own formats stay.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod && !m_painting)
            m_composing = !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty();
        return false;
    }

private:
    QLineEdit *m_edit;
    const QTextCharFormat m_format = misspelledFormat();
    bool m_painting = false;
    bool m_composing = false;
    bool m_repaintQueued = false;
};

void attachPainter(QWidget *field)
{
    if (field->property("spellPainter").toBool())
        return;
    field->setProperty("spellPainter", true);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        new MemoHighlighter(memo);
    else if (auto *edit = qobject_cast<QLineEdit *>(field))
        new LineEditPainter(edit);
}

// The word under a point of the field: the line it is in and where.
struct WordAt
{
    QString word;
    qsizetype start = 0; // in the memo's document or the edit's text
};

WordAt wordIn(const QString &line, qsizetype offset, qsizetype position)
{
    for (const spelling::WordSpan &span : spelling::checkableWords(line)) {
        if (position >= span.start && position <= span.start + span.length)
            return {line.sliced(span.start, span.length), offset + span.start};
    }
    return {};
}

WordAt wordAt(QWidget *field, const QPoint &position)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        const QTextCursor cursor = memo->cursorForPosition(position);
        return wordIn(cursor.block().text(), cursor.block().position(), cursor.positionInBlock());
    }
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return wordIn(edit->text(), 0, edit->cursorPositionAt(position));
    return {};
}

void replaceWord(QWidget *field, const WordAt &at, const QString &replacement)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        QTextCursor cursor(memo->document());
        cursor.setPosition(int(at.start));
        cursor.setPosition(int(at.start + at.word.size()), QTextCursor::KeepAnchor);
        cursor.insertText(replacement);
    } else if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setSelection(int(at.start), int(at.word.size()));
        edit->insert(replacement);
    }
}

QMenu *standardMenu(QWidget *field, const QPoint &position)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        return memo->createStandardContextMenu(position);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->createStandardContextMenu();
    return new QMenu(field);
}

// The suggestions, "Ignorar" and "Adicionar ao dicionário", above the
// standard entries, for a word the dictionary does not know.
void addWordEntries(QMenu *menu, QAction *before, QWidget *field, const WordAt &at)
{
    SpellingService *service = SpellingService::instance();
    const QStringList suggestions = service->speller()->suggestions(at.word).mid(0, suggestionsShown);
    for (const QString &suggestion : suggestions) {
        auto *action = new QAction(suggestion, menu);
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
        QObject::connect(action, &QAction::triggered, field, [field, at, suggestion] { replaceWord(field, at, suggestion); });
        menu->insertAction(before, action);
    }
    if (suggestions.isEmpty()) {
        auto *none = new QAction(u"(sem sugestões)"_s, menu);
        none->setEnabled(false);
        menu->insertAction(before, none);
    }
    auto *ignore = new QAction(u"Ignorar"_s, menu);
    ignore->setObjectName(u"act_ignorarpalavra"_s);
    QObject::connect(ignore, &QAction::triggered, service, [service, word = at.word] { service->ignore(word); });
    menu->insertAction(before, ignore);
    auto *add = new QAction(u"Adicionar ao dicionário"_s, menu);
    add->setObjectName(u"act_adicionarpalavra"_s);
    QObject::connect(add, &QAction::triggered, service, [service, word = at.word] {
        const QString error = service->addToDictionary(word);
        if (!error.isEmpty())
            showErrorBox(error);
    });
    menu->insertAction(before, add);
    menu->insertSeparator(before);
}

QString switchCaption(const SpellingService &service)
{
    switch (service.state()) {
    case SpellingService::State::Unavailable:
        return service.unavailableReason();
    case SpellingService::State::Loading:
        return u"Verificar ortografia (carregando o dicionário...)"_s;
    default:
        return u"Verificar ortografia"_s;
    }
}

void addSwitch(QMenu *menu)
{
    SpellingService *service = SpellingService::instance();
    menu->addSeparator();
    auto *toggle = new QAction(switchCaption(*service), menu);
    toggle->setObjectName(u"act_verificarortografia"_s);
    toggle->setCheckable(true);
    toggle->setChecked(service->isOn() && service->state() != SpellingService::State::Unavailable);
    toggle->setEnabled(service->state() != SpellingService::State::Unavailable);
    QObject::connect(toggle, &QAction::toggled, service, [service](bool on) {
        const QString error = service->setOn(on);
        if (!error.isEmpty())
            showErrorBox(error);
    });
    menu->addAction(toggle);
}

// Loads the dictionary when the member first uses a checked field, and shows
// the field's context menu with the spelling entries.
class FieldWatcher : public QObject
{
public:
    explicit FieldWatcher(QWidget *field)
        : QObject(field), m_field(field)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            SpellingService::instance()->load();
            break;
        case QEvent::FocusIn:
            // The focus a window gives itself as it opens is not the member's.
            if (isMembersFocus(static_cast<QFocusEvent *>(event)->reason()))
                SpellingService::instance()->load();
            break;
        case QEvent::ContextMenu:
            showMenu(static_cast<QContextMenuEvent *>(event));
            return true;
        default: break;
        }
        return false;
    }

private:
    static bool isMembersFocus(Qt::FocusReason reason)
    {
        return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::ShortcutFocusReason;
    }

    void showMenu(QContextMenuEvent *event)
    {
        SpellingService::instance()->load();
        // The field (the menu's parent) may go while the menu is open.
        const QPointer<QMenu> menu = createSpellingContextMenu(m_field, event->pos());
        menu->exec(event->globalPos());
        delete menu;
    }

    QWidget *m_field;
};

} // namespace

void enableSpellCheck(QWidget *field)
{
    auto *watcher = new FieldWatcher(field);
    field->installEventFilter(watcher);
    // A memo's context menu is asked for on its viewport.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        memo->viewport()->installEventFilter(watcher);
    SpellingService::instance()->track(field);
}

QMenu *createSpellingContextMenu(QWidget *field, const QPoint &position)
{
    QMenu *menu = standardMenu(field, position);
    SpellingService *service = SpellingService::instance();
    if (service->checking()) {
        const WordAt at = wordAt(field, position);
        if (!at.word.isEmpty() && !service->speller()->isCorrect(at.word))
            addWordEntries(menu, menu->actions().value(0), field, at);
    }
    addSwitch(menu);
    return menu;
}

SpellingService *SpellingService::instance()
{
    if (!theService)
        theService = new SpellingService(qApp);
    return theService;
}

void SpellingService::resetForTests()
{
    delete theService;
}

SpellingService::SpellingService(QObject *parent)
    : QObject(parent)
{
}

SpellingService::~SpellingService()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool SpellingService::isOn() const
{
    if (!m_on)
        m_on = spelling::checkEnabled();
    return *m_on;
}

void SpellingService::load()
{
    if (m_state != State::NotLoaded || !isOn())
        return;
    m_state = State::Loading;
    m_thread = QThread::create([this] { m_loaded = spelling::Speller::open(&m_loadError); });
    connect(m_thread, &QThread::finished, this, &SpellingService::takeLoaded);
    m_thread->start(QThread::LowPriority);
}

void SpellingService::takeLoaded()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_speller = std::move(m_loaded);
    if (!m_speller) {
        m_state = State::Unavailable;
        m_unavailableReason = spelling::findDictionary().affix.isEmpty()
                                  ? u"Verificar ortografia (dicionário não instalado)"_s
                                  : u"Verificar ortografia (indisponível: "_s + m_loadError + u')';
        return;
    }
    m_state = State::Ready;
    for (const QPointer<QWidget> &field : std::as_const(m_fields)) {
        if (field)
            attachPainter(field);
    }
    emit changed();
}

QString SpellingService::setOn(bool on)
{
    const QString error = spelling::setCheckEnabled(on);
    m_on = on;
    if (on && m_state == State::NotLoaded)
        load();
    emit changed();
    return error;
}

void SpellingService::ignore(const QString &word)
{
    if (!m_speller)
        return;
    m_speller->ignore(word);
    emit changed();
}

QString SpellingService::addToDictionary(const QString &word)
{
    if (!m_speller)
        return {};
    const QString error = m_speller->addToDictionary(word);
    emit changed();
    return error;
}

void SpellingService::track(QWidget *field)
{
    m_fields.removeAll(nullptr);
    m_fields.append(field);
    if (m_state == State::Ready)
        attachPainter(field);
}
