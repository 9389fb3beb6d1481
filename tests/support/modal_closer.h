#pragma once

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// Watches for modal windows while a test clicks something that may open one
// (a codes window after a generation, say): each one that opens is recorded,
// handed to `drive` if given, and closed, so no exec() blocks the test.
class ModalCloser : public QObject
{
public:
    explicit ModalCloser(std::function<void(QWidget *)> drive = {})
        : m_drive(std::move(drive))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalCloser::poll);
        m_timer.start(5);
    }

    QStringList seen; // objectNames of the modal windows, in order

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_last)
            return;
        m_last = modal;
        seen.append(modal->objectName());
        if (m_drive)
            m_drive(modal);
        modal->close();
        m_last = nullptr;
    }

    std::function<void(QWidget *)> m_drive;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

} // namespace testsupport
