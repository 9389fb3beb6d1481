#include "core/form/recent_forms.h"

#include <QDir>

#include "core/files/places.h"
#include "core/form/field_def.h"
#include "core/form/form.h"
#include "core/form/form_writer.h"
#include "core/files/text_file.h"

namespace recent {

namespace {

using namespace Qt::StringLiterals;

// File names sort by time: "20260115-103000123-<title>~<detail>.json"; the
// title (and the chosen platform or type, if any) is kept in the name, its
// unsafe characters escaped as "%XX", so the menu lists entries as typed
// without reading the files.
const QString stampFormat = u"yyyyMMdd-HHmmsszzz"_s;
const QString unsafe = u"\\/:*?\"<>|%~"_s;
constexpr QChar detailMark = u'~';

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

// The caption of the radio chosen (the game's platform, the topic's type).
QString detailOf(const TabDef &tab, const Form &form)
{
    for (const FieldDef &field : tab.fields) {
        if (field.kind == FieldKind::Radio && form.isChecked(field.name))
            return field.caption;
    }
    return {};
}

// Only what a file name may hold on every system; the rest as "%XX".
QString fileSafe(const QString &text)
{
    QString safe;
    for (const QChar c : text.left(80)) {
        if (unsafe.contains(c) || c.unicode() < 32)
            safe += u'%' + QString::number(int(c.unicode()), 16).rightJustified(2, u'0').toUpper();
        else
            safe += c;
    }
    return safe;
}

QString unescaped(QStringView name)
{
    QString text;
    for (qsizetype i = 0; i < name.size(); ++i) {
        bool hex = false;
        const int code = i + 2 < name.size() && name[i] == u'%' ? name.sliced(i + 1, 2).toInt(&hex, 16) : 0;
        if (hex) {
            text += QChar(code);
            i += 2;
        } else {
            text += name[i];
        }
    }
    return text;
}

QStringList fileNames(const QDir &dir)
{
    return dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name);
}

} // namespace

QString defaultFolder()
{
    return userDataFolder() + u"/recentes"_s;
}

QString remember(const QString &folder, const TabDef &tab, const Form &form, const QDateTime &when)
{
    // The member's forms are theirs alone: folders 0700, files 0600.
    QDir dir(folder + u'/' + tab.sheetName);
    for (const QString &path : {folder, dir.path()}) {
        if (QString error = makePrivateFolder(path); !error.isEmpty())
            return error;
    }
    const QString detail = detailOf(tab, form);
    const QString name = when.toString(stampFormat) + u'-' + fileSafe(titleOf(tab, form))
        + (detail.isEmpty() ? QString() : detailMark + fileSafe(detail)) + u".json"_s;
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
        const QStringView rest = QStringView(*it).sliced(stampFormat.size() + 1).chopped(5);
        const qsizetype mark = rest.lastIndexOf(detailMark);
        const QString title = unescaped(mark < 0 ? rest : rest.first(mark));
        const QString detail = mark < 0 ? QString() : unescaped(rest.sliced(mark + 1));
        list.append({dir.filePath(*it), tab.sheetName, title, detail, QDateTime::fromString(stamp, stampFormat)});
    }
    return list;
}

QString describe(const Entry &entry, const TabDef &tab)
{
    return tab.caption + u": "_s + entry.title + (entry.detail.isEmpty() ? QString() : u" ("_s + entry.detail + u')')
        + u" \u2014 "_s + entry.when.toString(u"dd/MM/yyyy HH:mm"_s);
}

} // namespace recent
