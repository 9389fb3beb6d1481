/*
 * Builds a checked field's context menu from the field's standard menu. When the dictionary does
 * not know the word under the point, entries for that word go above the standard ones, and the
 * on/off switch is added at the end. The word is found among the checkable words of the memo's
 * line or the edit's text. Its start is kept in document or text positions, so a chosen suggestion
 * replaces exactly that span.
 */
#include "ui/spelling/spelling_menu.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "core/spelling/spell_words.h"
#include "core/spelling/spelling.h"
#include "ui/effects.h"
#include "ui/spelling/spelling_service.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int suggestionsShown = 5;

// The word under a point of the field: the line it is in and where.
struct WordAt
{
    QString word;
    qsizetype start = 0; // in the memo's document or the edit's text
};

WordAt wordIn(const QString &line, qsizetype offset, qsizetype position)
{
    for (const spelling::WordSpan &span : spelling::checkableWords(line)) {
        // The end is inclusive, so a point just after a word's last letter still gives that word:
        // in "casa bela", positions 0 to 4 give "casa".
        if (position >= span.start && position <= span.start + span.length)
            return {line.sliced(span.start, span.length), offset + span.start};
    }
    return {};
}

WordAt wordAt(QWidget *field, const QPoint &position)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        const QTextCursor cursor = memo->cursorForPosition(position);
        // The offset is the block's start in the document, so a word at 3 in a block starting at
        // 120 gets start 123.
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
        // A cursor of its own selects the stored span, so the memo's visible cursor and selection
        // play no part.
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
        // Everything is captured by value, and with the field as the context object the connection
        // goes when the field does.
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
        // While the dictionary is unavailable, the caption is the reason the service kept, such as
        // no dictionary installed.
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
    // Checked only when the switch is on and the dictionary is usable. While it is unavailable the
    // action is disabled and cannot be toggled.
    toggle->setChecked(service->isOn() && service->state() != SpellingService::State::Unavailable);
    toggle->setEnabled(service->state() != SpellingService::State::Unavailable);
    // The connection is made after setChecked, so building the menu does not call setOn.
    QObject::connect(toggle, &QAction::toggled, service, [service](bool on) {
        const QString error = service->setOn(on);
        if (!error.isEmpty())
            showErrorBox(error);
    });
    menu->addAction(toggle);
}

} // namespace

QMenu *createSpellingContextMenu(QWidget *field, const QPoint &position)
{
    QMenu *menu = standardMenu(field, position);
    SpellingService *service = SpellingService::instance();
    if (service->checking()) {
        const WordAt at = wordAt(field, position);
        // isCorrect is asked directly, outside the per-turn budget, so the entries appear even for
        // a word that was not yet looked up.
        if (!at.word.isEmpty() && !service->speller()->isCorrect(at.word))
            addWordEntries(menu, menu->actions().value(0), field, at);
    }
    addSwitch(menu);
    return menu;
}
