#pragma once

#include <QString>
#include <QUrl>

#include <optional>

#include "core/upload/image_host.h"

// What the image hosts share: the request they send and the reading of the
// parts of a reply that every host words alike.
namespace upload {

// A server's own words, one line, cut short: enough to say why.
QString serverWords(const QByteArray &body);

// "recusou o envio: pedido inválido (HTTP 400; o servidor disse: ...)":
// what the status means in Portuguese, then the host's own words.
QString refusal(int status, const QString &words);

// Why no HTTP answer came, or none when one did.
std::optional<QString> transportProblem(const lookup::Reply &reply);

// Only a web address can go into a post.
HostAnswer addressAnswer(const QString &text);

// A POST to `path` under the host's base, naming the program.
lookup::Request postTo(const QUrl &base, const QString &path);

UploadRequest finished(lookup::Request request, MultipartForm form);

// The form's boundary for `picture`, in none of `fields`; none when the file
// cannot be read.
std::optional<QByteArray> boundaryOf(const PictureFile &picture, const QList<QByteArray> &fields);

} // namespace upload
