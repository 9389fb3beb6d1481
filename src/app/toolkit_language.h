#pragma once

#include <QString>

class QCoreApplication;

// The toolkit's own texts (file dialogs, standard buttons, the edits' menus,
// the reasons in its errors) in Brazilian Portuguese, whatever the machine's
// language: the interface is Portuguese throughout.
//
// Loads Qt's "qtbase_pt_BR" from `folder` (Qt's translations folder when
// empty) and makes Brazilian Portuguese the default locale. A missing or
// unreadable translation leaves the toolkit in English and returns false; the
// program starts all the same.
bool installToolkitLanguage(QCoreApplication &app, const QString &folder = QString());
