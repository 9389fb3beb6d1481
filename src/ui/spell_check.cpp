#include "ui/spell_check.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

#include "ui/spelling/spelling_menu.h"
#include "ui/spelling/spelling_service.h"

namespace {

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
