#pragma once

#include <QObject>
#include <QPixmap>
#include <QQueue>
#include <QUrl>

#include <memory>

namespace lookup {
class HttpTransport;
}

// Fetches the results' small posters one after another through the network
// module and hands each over as it comes; a new list drops the old one.
class ThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    explicit ThumbnailLoader(QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    // Thumbnails of rows 0..n-1; an empty address is skipped.
    void load(const QList<QUrl> &addresses);
    void cancel();

signals:
    void loaded(int row, const QPixmap &thumbnail);

private:
    void next();

    std::unique_ptr<lookup::HttpTransport> m_transport;
    QQueue<QPair<int, QUrl>> m_waiting;
    bool m_busy = false;
};
