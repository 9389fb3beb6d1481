#pragma once

#include <QString>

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

} // namespace testsupport
