#pragma once

#include <QList>
#include <QString>

#include "core/upload/image_host.h"

// Every image host the program knows, in one list (hosts.cpp), in the
// default order: the settings window lists them and takes a key for each
// that wants one, and [imagens] ordem defaults to their order. A new host is
// its class and its line in that list.
namespace upload {

QList<const ImageHost *> knownHosts();

const ImageHost *findHost(const QString &id);

// The hosts that want a key, in the list's order.
QList<const ImageHost *> keyedHosts();

} // namespace upload
