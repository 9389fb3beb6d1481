#pragma once

// Helpers for tests that drive a content tab's page in the real window: the
// member's way of choosing a list item, and the checks that a page's visible
// controls fit it.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTest>
#include <QWidget>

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

// The first two of `shown` whose rectangles share a pixel, or empty.
inline QString overlapBetween(const QList<QWidget *> &shown)
{
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            if (shown.at(i)->geometry().intersects(shown.at(j)->geometry()))
                return shown.at(i)->objectName() + QStringLiteral(" overlaps ") + shown.at(j)->objectName();
        }
    }
    return {};
}

// A text that does not fit its control is cut off on screen.
inline QString clippedText(QWidget *w)
{
    const QString clipped = w->objectName() + QStringLiteral(" is clipped");
    if (auto *label = qobject_cast<QLabel *>(w)) {
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                            : label->sizeHint().width() <= label->width();
        return fits ? QString() : clipped;
    }
    if (auto *box = qobject_cast<QCheckBox *>(w))
        return box->sizeHint().width() <= box->width() ? QString() : clipped;
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        return textWidth + 8 <= button->width() ? QString() : clipped;
    }
    return {};
}

// What of the page's visible controls leaves it, is clipped or overlaps
// another; empty when the page is in order.
inline QString pageProblem(QWidget *page)
{
    QList<QWidget *> shown;
    for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible())
            continue;
        shown.append(w);
        if (!page->rect().contains(w->geometry()))
            return w->objectName() + QStringLiteral(" leaves the page");
        const QString clipped = clippedText(w);
        if (!clipped.isEmpty())
            return clipped;
    }
    return overlapBetween(shown);
}

} // namespace testsupport
