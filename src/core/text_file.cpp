#include "core/text_file.h"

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

// A file that nobody may write is read-only even for root, whom the
// permission bits do not stop: its owner marked it so on purpose.
bool isReadOnly(const QFileInfo &info)
{
    constexpr auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & writeBits);
}

} // namespace

QString withFullStop(const QString &message)
{
    return message.endsWith(u'.') ? message : message + u'.';
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (info.exists() && isReadOnly(info))
        return failure(QStringLiteral("gravar"), path, QStringLiteral("Permission denied"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("criar"), path, file.errorString());
    // Qt's commit() overlooks an error that only shows when the buffer is
    // flushed (a full disk), and would put a cut file in place: flush first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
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
    if (file.error() != QFileDevice::NoError && error)
        *error = failure(QStringLiteral("ler"), path, file.errorString());
    return bytes;
}
