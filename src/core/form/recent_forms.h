#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class Form;
struct TabDef;

// The forms of the last successful generations, kept as form files in a
// folder of the member's data (one sub-folder per tab), so the next episode
// is one pick and one edit away.
namespace recent {

inline constexpr int keptPerTab = 20;

struct Entry
{
    QString path;
    QString sheetName;
    QString title;  // the tab's first text field, as it was generated
    QString detail; // the radio chosen (the game's platform), if any
    QDateTime when;
};

// The folder in the member's data that holds the recent forms.
QString defaultFolder();

// Keeps a copy of `form` and drops the oldest beyond `keptPerTab` for that
// tab. Returns an empty string or the reason the copy was not written.
QString remember(const QString &folder, const TabDef &tab, const Form &form, const QDateTime &when);

// A tab's recent forms, newest first.
QList<Entry> entries(const QString &folder, const TabDef &tab);

// How the "Recentes" menu names an entry: the tab, the title as typed, the
// detail where there is one, the date and time.
QString describe(const Entry &entry, const TabDef &tab);

} // namespace recent
