#include "core/files/config_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/files/ini_file.h"
#include "core/files/text_file.h"

namespace {

using namespace Qt::StringLiterals;

const QString fileName = u"config.ini"_s;

bool isWritable(const QFileInfo &info)
{
    constexpr auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isWritable() && (info.permissions() & writeBits);
}

// A failed copy leaves the member without a file, which the program then
// reports as a missing config.ini: nothing is lost, nothing is half written.
void seedFrom(const QString &systemFile, const QString &userFile)
{
    if (!QDir().mkpath(QFileInfo(userFile).absolutePath()))
        return;
    QString error;
    const QByteArray bytes = readWholeFile(systemFile, &error, IniFile::sizeLimit);
    if (error.isEmpty())
        writeFileAtomically(userFile, bytes);
}

} // namespace

QString locateConfigFile(const ConfigPlaces &places)
{
    const QString besideExecutable = QDir(places.executableDir).filePath(fileName);
    const QFileInfo beside(besideExecutable);
    if (isWritable(QFileInfo(places.executableDir)) || (beside.exists() && isWritable(beside)))
        return besideExecutable;

    const QString userFile = QDir(places.userConfigDir).filePath(fileName);
    if (!QFileInfo::exists(userFile) && beside.isFile())
        seedFrom(besideExecutable, userFile);
    return userFile;
}
