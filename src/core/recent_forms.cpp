#include "core/recent_forms.h"

#include <QDir>
#include <QStandardPaths>

#include "core/field_def.h"
#include "core/form.h"
#include "core/form_writer.h"
#include "core/text_file.h"

namespace recent {

namespace {

using namespace Qt::StringLiterals;

// File names sort by time: "20260115-103000123-<title>.json"; the title is
// kept in the name so the menu lists entries without reading the files.
const QString stampFormat = u"yyyyMMdd-HHmmsszzz"_s;

QString titleOf(const TabDef &tab, const Form &form)
{
    for (const FieldDef &field : tab.fields) {
        if (field.kind == FieldKind::Edit || field.kind == FieldKind::BoldEdit) {
            const QString text = form.text(field.name).trimmed();
            if (!text.isEmpty() && text != u"http://")
                return text;
        }
    }
    return tab.caption;
}

// Only what a file name may hold on every system.
QString fileSafe(QString text)
{
    for (QChar &c : text) {
        if (u"\\/:*?\"<>|"_s.contains(c) || c.unicode() < 32)
            c = u'_';
    }
    return text.left(80);
}

QStringList fileNames(const QDir &dir)
{
    return dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name);
}

} // namespace

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/recentes"_s;
}

QString remember(const QString &folder, const TabDef &tab, const Form &form, const QDateTime &when)
{
    // The member's forms are theirs alone: folders 0700, files 0600.
    QDir dir(folder + u'/' + tab.sheetName);
    for (const QString &path : {folder, dir.path()}) {
        if (QString error = makePrivateFolder(path); !error.isEmpty())
            return error;
    }
    const QString name = when.toString(stampFormat) + u'-' + fileSafe(titleOf(tab, form)) + u".json"_s;
    const QString error = writeFileAtomically(dir.filePath(name), formFileJson(tab, form), FileAccess::Private);
    if (!error.isEmpty())
        return error;
    QStringList names = fileNames(dir);
    while (names.size() > keptPerTab)
        dir.remove(names.takeFirst());
    return {};
}

QList<Entry> entries(const QString &folder, const TabDef &tab)
{
    const QDir dir(folder + u'/' + tab.sheetName);
    QList<Entry> list;
    const QStringList names = fileNames(dir);
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        if (!isOwnRegularFile(dir.filePath(*it)))
            continue; // placed by another user in a shared data folder
        const QString stamp = it->left(stampFormat.size());
        const QString title = it->mid(stampFormat.size() + 1).chopped(5);
        list.append({dir.filePath(*it), tab.sheetName, title, QDateTime::fromString(stamp, stampFormat)});
    }
    return list;
}

} // namespace recent
