/*
 * A single watcher, created on first use and owned by the application, follows the application's
 * focus changes and keeps one handler per watched control. When focus moves from a watched
 * control, or a widget inside it, to a widget of the same window outside it, that control's
 * handler runs. A destroyed control drops its entry.
 */
#include "ui/focus_exit.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

class FocusExitWatcher : public QObject
{
public:
    FocusExitWatcher()
        : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this, &FocusExitWatcher::focusChanged);
    }

    void watch(QWidget *control, std::function<void()> handler)
    {
        // Watching the same control again replaces its handler.
        m_handlers.insert(control, std::move(handler));
        connect(control, &QObject::destroyed, this, [this, control] { m_handlers.remove(control); });
    }

private:
    // The watched control that holds `widget` (a combo box's own line edit,
    // say), or nullptr.
    QWidget *watchedOwner(QWidget *widget) const
    {
        for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (m_handlers.contains(w))
                return w;
        }
        return nullptr;
    }

    void focusChanged(QWidget *old, QWidget *now)
    {
        // A null side means focus came from or went to no widget, as when the window loses
        // activation, so nothing runs.
        if (!old || !now)
            return;
        QWidget *control = watchedOwner(old);
        if (!control || control == now || control->isAncestorOf(now))
            return;
        // A popup is a window of its own, so focus moving into one stops here.
        if (now->window() != control->window())
            return;
        // A copy: the handler may watch or unwatch controls.
        const std::function<void()> handler = m_handlers.value(control);
        handler();
    }

    QHash<QWidget *, std::function<void()>> m_handlers;
};

FocusExitWatcher &watcher()
{
    static QPointer<FocusExitWatcher> instance;
    if (!instance)
        instance = new FocusExitWatcher;
    return *instance;
}

} // namespace

void onFocusExit(QWidget *control, std::function<void()> handler)
{
    watcher().watch(control, std::move(handler));
}
