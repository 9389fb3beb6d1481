#pragma once

#include <QMap>
#include <QString>

#include "core/release/release_fields.h"
#include "core/tabs/tabs.h"

namespace testsupport {

// The values a release's files give the tab `sheet`, by field.
inline QMap<QString, QString> releaseFieldsOn(const QString &sheet, const release::ReleaseFacts &facts)
{
    QMap<QString, QString> fields;
    for (const release::FieldValue &value : release::releaseFieldValues(*findTab(sheet), facts))
        fields.insert(value.field, value.value);
    return fields;
}

} // namespace testsupport
