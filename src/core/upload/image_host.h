#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "core/lookup/lookup.h"
#include "core/upload/multipart.h"

class QFile;

// An image host turns a picture file into an address. Like a lookup's
// source, it is QtCore: the upload request it needs and the reading of its
// reply; the network module only carries them. Its base address is a
// setting (config.ini's [fontes]) so tests and mirrors can point elsewhere.
namespace upload {

// What a host's reply gave: an address, or why not (Portuguese, without the
// host's name, which the caller adds).
struct HostAnswer
{
    QUrl address;
    QString problem;
};

// One upload: where it goes and the multipart form it sends, the file's
// bytes read from the file as they go out.
struct UploadRequest
{
    lookup::Request request;
    MultipartForm form;
};

// The picture an upload sends, as the request is built: its name as the
// host is told it, its first bytes (for its type) and the open file (read
// only for the form's boundary; the body reads it again as it goes out).
struct PictureFile
{
    QString name;
    QByteArray head;
    QFile *file = nullptr;
};

class ImageHost
{
public:
    virtual ~ImageHost() = default;
    // "imgbb": its name in [imagens] ordem and its key in [fontes].
    virtual QString id() const = 0;
    // "ImgBB": how the member reads it.
    virtual QString name() const = 0;
    // The member's key's name in the keyring (servicekey); empty for an
    // anonymous host.
    virtual QString keyName() const { return {}; }
    // Where the member gets the key ("api.imgbb.com"), for the settings
    // window's caption.
    virtual QString keySite() const { return {}; }
    virtual QUrl defaultBase() const = 0;
    // Safe on any thread: the queue prepares uploads away from the window's.
    // Nothing when the file cannot be read.
    virtual std::optional<UploadRequest> request(const QUrl &base, const QString &key,
                                                 const PictureFile &picture) const = 0;
    virtual HostAnswer read(const lookup::Reply &reply) const = 0;
};

// The hosts in the member's order ([imagens] ordem, the known hosts' order
// when missing): unknown names and repeats are left out, and a known host the
// setting leaves out is not used.
QList<const ImageHost *> hostsInOrder();
QStringList hostOrderSetting();
// Writes the order to config.ini; empty on success, else why.
QString writeHostOrder(const QList<const ImageHost *> &hosts);

// The host's base address: [fontes] <id>, else its default.
QUrl hostBase(const ImageHost &host);

// Seconds an upload may take before its host counts as not answering
// ([imagens] prazo, 60 by default).
int uploadTimeoutMs();

// "RozevuzIdArurora/<version> (envio de imagens)".
QByteArray uploadUserAgent();

// Bytes at the start of a picture enough to tell its type.
inline constexpr qsizetype pictureHeadLength = 16 * 1024;
// The picture's type as sent ("image/png"), from its name and first bytes.
QByteArray imageContentType(const QString &fileName, const QByteArray &head);

} // namespace upload
