/*
 * Makes an editable combo box report each change the user types or picks. Typed text selects the
 * item that matches it exactly, or no item, without emitting the combo's own signals. Return and
 * Enter key presses are swallowed on both the combo and its line edit.
 */
#include "typed_combo.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

void chooseTypedItem(QComboBox *combo, const QString &text)
{
    // findText gives -1 when nothing matches exactly, so unmatched text clears the selection while
    // the typed text stays.
    const int match = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (match == combo->currentIndex())
        return;
    QLineEdit *edit = combo->lineEdit();
    const int cursor = edit->cursorPosition();
    // setCurrentIndex replaces the edit's text and emits nothing while blocked; the typed text and
    // the user's cursor position are then put back.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(match);
    combo->setEditText(text);
    edit->setCursorPosition(cursor);
}

class SwallowEnter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

} // namespace

void watchTypedCombo(QComboBox *combo, std::function<void()> changed)
{
    // Without a completer, typing never fills in an item's text by itself.
    combo->setCompleter(nullptr);
    auto *swallow = new SwallowEnter(combo);
    combo->installEventFilter(swallow);
    combo->lineEdit()->installEventFilter(swallow);
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo, changed](const QString &text) {
        chooseTypedItem(combo, text);
        changed();
    });
    QObject::connect(combo, &QComboBox::activated, combo, [changed] { changed(); });
}
