#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

#include "codes/preview_html.h"

class ImageFetcher;

// The preview's images, loaded from their addresses in the background and kept
// for the rest of the run. Asking for one never waits: until it has arrived
// the answer is a "loading" picture, and an image that cannot be loaded or
// read is a broken-image marker that names its address.
class PreviewImages : public QObject
{
    Q_OBJECT

public:
    enum class State { Loading, Loaded, Broken };

    explicit PreviewImages(QObject *parent = nullptr);
    ~PreviewImages() override;

    // The picture to show now, at the role's width; starts loading the
    // address the first time it is asked for.
    QImage image(const QString &address, preview::ImageRole role);
    State state(const QString &address) const;

signals:
    // The address has loaded or failed: its picture is final.
    void arrived(const QString &address);

private:
    struct Entry
    {
        State state = State::Loading;
        QImage image;
        QString error;
        // What image() gave for each role once final, so a layout does not
        // scale or paint it again.
        QHash<int, QImage> shown;
    };

    void start(const QString &address);
    void finish(const QString &address, const QByteArray &bytes, const QString &error);
    ImageFetcher *fetcher(QString *error);

    QHash<QString, Entry> m_entries;
    std::unique_ptr<ImageFetcher> m_fetcher;
    QString m_fetcherError;
};

// The time an address may take before it counts as broken.
void setImageTimeoutForTests(int milliseconds);
