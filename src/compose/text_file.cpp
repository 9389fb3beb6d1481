/*
 * File helpers that report a failure as one Portuguese sentence naming the absolute, native path
 * and ending in a full stop; an empty string means success. Writing goes through QSaveFile, so the
 * old file is replaced only by commit().
 */
#include "text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString failure(const QString &verb, const QString &path, const QString &reason)
{
    const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return withFullStop(u"Não foi possível " + verb + u" o arquivo \"" + full + u"\": " + reason);
}

} // namespace

QString withFullStop(const QString &message)
{
    return message.endsWith(u'.') ? message : message + u'.';
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    // A file that exists but cannot be written is refused up front with a fixed reason, before
    // QSaveFile creates anything.
    if (info.exists() && !info.isWritable())
        return failure(QStringLiteral("gravar"), path, QStringLiteral("Permission denied"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("criar"), path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // The reason is kept before cancelling so the message reports the write's own error; after
        // cancelWriting, commit() is never reached and the old file stays.
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(QStringLiteral("gravar"), path, reason);
    }
    if (!file.commit())
        return failure(QStringLiteral("gravar"), path, file.errorString());
    return {};
}

QByteArray readWholeFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = failure(QStringLiteral("abrir"), path, file.errorString());
        return {};
    }
    QByteArray bytes = file.readAll();
    // Bytes read before a read error are still returned alongside the message; a null error
    // pointer only skips the message.
    if (file.error() != QFileDevice::NoError && error)
        *error = failure(QStringLiteral("ler"), path, file.errorString());
    return bytes;
}
