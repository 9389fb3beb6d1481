/*
 * Turns Return or the keypad's Enter on a focused, enabled, non-checkable push or tool button into
 * an animated click, and swallows the key so the window does not also act on it. The filter sits
 * on the application, so it sees key presses for every widget first.
 */
#include "ui/button_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

class EnterPressesButtons : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only the keypad flag may be set, so Ctrl+Enter or Shift+Return still reach the window.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto *button = pressable(watched);
        if (!button)
            return false;
        // Held down, it presses once, as Space does.
        if (!key->isAutoRepeat())
            button->animateClick();
        // An auto-repeat is swallowed too, so held Enter neither clicks again nor falls through to
        // the window.
        return true;
    }

private:
    // A focused, enabled push or tool button; boxes and radios keep Enter for the window.
    static QAbstractButton *pressable(QObject *watched)
    {
        QAbstractButton *button = qobject_cast<QPushButton *>(watched);
        if (!button)
            button = qobject_cast<QToolButton *>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled() || button->isCheckable())
            return nullptr;
        return button;
    }
};

} // namespace

void pressButtonsOnEnter(QObject *owner)
{
    qApp->installEventFilter(new EnterPressesButtons(owner));
}
