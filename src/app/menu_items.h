#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

// A menu item under the name the window's tests and its other code find it
// by, doing `slot` of `receiver` when chosen.
template <typename Receiver, typename Slot>
QAction *addNamedAction(QMenu *menu, const QString &name, const QString &caption, const Receiver *receiver, Slot slot,
                        const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, receiver, slot);
    return action;
}
