/*
 * Makes an editable combo box's current item follow the typed text, matched exactly, and runs the
 * caller's callback after each edit or activation.
 */
#include "ui/typed_combo.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

void chooseTypedItem(QComboBox *combo, const QString &text)
{
    const int match = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (match == combo->currentIndex())
        return;
    QLineEdit *edit = combo->lineEdit();
    const int cursor = edit->cursorPosition();
    // With signals blocked, choosing the item emits nothing. setCurrentIndex replaces the edit's
    // text (with an empty one for -1, no match), so the typed text and the cursor are put back.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(match);
    combo->setEditText(text);
    edit->setCursorPosition(cursor);
}

} // namespace

void watchTypedCombo(QComboBox *combo, std::function<void()> changed)
{
    combo->setCompleter(nullptr);
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo, changed](const QString &text) {
        chooseTypedItem(combo, text);
        changed();
    });
    QObject::connect(combo, &QComboBox::activated, combo, [changed] { changed(); });
}
