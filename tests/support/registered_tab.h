#pragma once

#include <QString>
#include <QTest>

#include "core/tabs/tabs.h"

namespace testsupport {

// A tab of the registry by its sheet name; a missing one fails the caller at
// once instead of reading through a null pointer.
inline const TabDef &registeredTab(const QString &sheetName)
{
    const TabDef *tab = findTab(sheetName);
    if (!tab)
        qFatal("no tab registered as %s", qPrintable(sheetName));
    return *tab;
}

// One data row per content tab of the registry, in a column "sheet".
inline void addTabRows()
{
    QTest::addColumn<QString>("sheet");
    for (const TabDef *tab : contentTabs())
        QTest::newRow(qPrintable(tab->sheetName)) << tab->sheetName;
}

} // namespace testsupport
