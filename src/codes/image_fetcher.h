#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "core/modules/module_table.h"

// What the preview needs of the network: the bytes at an address, in the
// background. The implementation lives in the module rozevuz_imagefetch,
// which alone links QtNetwork and is opened the first time an image is
// needed, so the program's start-up never loads the network library.
class ImageFetcher
{
public:
    // Called on the thread that asked, once; `error` is empty on success.
    using Done = std::function<void(const QByteArray &bytes, const QString &error)>;

    virtual ~ImageFetcher() = default;
    // Returns at once; never waits for the network.
    virtual void fetch(const QString &address, Done done) = 0;
};

using CreateImageFetcherFunction = ImageFetcher *(*)(int timeoutMs);
inline constexpr char createImageFetcherSymbol[] = "rozevuz_create_image_fetcher";
