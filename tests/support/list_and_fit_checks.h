#pragma once

// Helpers for tests that drive a content tab's page in the real window: the
// member's way of choosing a list item, and (page_checks.h) the checks that a
// page's visible controls fit it.

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QWidget>

#include "page_checks.h"

namespace testsupport {

// Chooses an item the way the member does: opens the list and clicks it.
inline bool pickItem(QComboBox *combo, int index)
{
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        return false;
    // A long list shows only some items at a time.
    view->scrollTo(view->model()->index(index, 0));
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    return QTest::qWaitFor([view] { return !view->isVisible(); }) && combo->currentIndex() == index;
}

} // namespace testsupport
