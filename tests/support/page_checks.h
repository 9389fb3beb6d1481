#pragma once

// Checks of a tab page as the member sees it: nothing leaves the page,
// nothing visible overlaps, no caption is cut off; and a screenshot of the
// window when ROZEVUZ_SHOTS names a directory.

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include "ui/colors.h"

namespace testsupport {

inline QString clippedText(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                            : label->sizeHint().width() <= label->width();
        return fits ? QString() : label->objectName() + QStringLiteral(" is clipped");
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        if (qobject_cast<QPushButton *>(w)) {
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            return textWidth + 8 <= button->width() ? QString() : button->objectName() + QStringLiteral(" is clipped");
        }
        // Boxes and radios: the mark and the caption.
        return button->sizeHint().width() <= button->width()
            ? QString()
            : button->objectName() + QStringLiteral(" is clipped: %1 wide, needs %2")
                                         .arg(button->width())
                                         .arg(button->sizeHint().width());
    }
    return {};
}

// Empty when every visible control of the page stands inside it, uncut and
// apart from the others; otherwise what is wrong.
inline QString pageLayoutProblem(QWidget *page)
{
    QList<QWidget *> shown;
    for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible())
            continue;
        if (!page->rect().contains(w->geometry()))
            return w->objectName() + QStringLiteral(" leaves the page");
        const QString clipped = clippedText(w);
        if (!clipped.isEmpty())
            return clipped;
        shown.append(w);
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            if (shown.at(i)->geometry().intersects(shown.at(j)->geometry()))
                return shown.at(i)->objectName() + QStringLiteral(" overlaps ") + shown.at(j)->objectName();
        }
    }
    return {};
}

// Whether the control, as it draws itself, shows sky blue over most of its
// face: what the member sees, whatever the style makes of the palette.
inline bool paintedSkyBlue(QWidget *w)
{
    const QImage image = w->grab().toImage();
    qsizetype blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgb() == skyBlue.rgb())
                ++blue;
        }
    }
    return blue * 2 > qsizetype(image.width()) * image.height();
}

inline bool saveShot(QWidget *window, const QString &prefix)
{
    const QString shots = qEnvironmentVariable("ROZEVUZ_SHOTS");
    if (shots.isEmpty())
        return true;
    QString file = shots + u'/' + prefix + u'-' + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png");
    file.remove(u',').replace(u' ', u'-');
    return window->grab().save(file);
}

} // namespace testsupport
