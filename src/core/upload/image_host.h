#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "core/lookup/lookup.h"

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

// One upload: where it goes and the multipart body it sends.
struct UploadRequest
{
    lookup::Request request;
    QByteArray body;
    QByteArray contentType;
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
    virtual UploadRequest request(const QUrl &base, const QString &key, const QString &fileName,
                                  const QByteArray &content) const = 0;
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

// The picture's type as sent ("image/png"), from its name and content.
QByteArray imageContentType(const QString &fileName, const QByteArray &content);

} // namespace upload
