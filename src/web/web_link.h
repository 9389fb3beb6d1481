#pragma once

#include <QLabel>

// A label shown as a link: blue, underlined, a hand cursor; a click, or
// Enter or Space when it has the focus, activates it.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    LinkLabel(const QString &name, const QString &caption, const QString &hint, QWidget *parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A dotted frame while the link has the focus: Enter would open it.
    void paintEvent(QPaintEvent *event) override;
};
