#pragma once

// Helpers shared by the core tests of one tab: its golden forms, a field made
// to fail its check, and a snapshot of what the member sees.

#include <QFile>
#include <QStringList>

#include "core/field_def.h"
#include "core/form_file.h"
#include "core/memory_form.h"
#include "test_support.h"

namespace tabchecks {

using namespace Qt::StringLiterals;

// tests/data/<dir>/<name>.json, parsed; a bad file stops the test run.
inline FormFile loadForm(const QString &dir, const QString &name)
{
    FormFile file;
    QString error;
    const QString path = testsupport::dataPath(dir + u'/' + name + u".json"_s);
    if (!parseFormFile(testsupport::readBytes(path), file, error))
        qFatal("%s: %s", qPrintable(path), qPrintable(error));
    return file;
}

inline QByteArray expectedPost(const QString &dir, const QString &name)
{
    return testsupport::readBytes(testsupport::dataPath(dir + u'/' + name + u".txt"_s));
}

// Makes a field fail its check in the way a member most easily gets wrong.
inline void breakField(MemoryForm &form, const QString &name, FieldTest test)
{
    switch (test) {
    case FieldTest::Chosen:
        // An item's text typed by hand is not a choice.
        form.setComboState(name, form.items(name).first(), -1);
        break;
    case FieldTest::FirstLineFilled:
        form.setText(name, u"\r\nTexto só na segunda linha"_s);
        break;
    case FieldTest::AddressFilled:
        form.setText(name, u"http://"_s);
        break;
    default:
        form.setText(name, {});
    }
}

inline QStringList inputFieldNames(const TabDef &tab)
{
    QStringList names;
    for (const FieldDef &f : tab.fields) {
        if (isInputKind(f.kind))
            names.append(f.name);
    }
    return names;
}

// The fields whose exit handler paints themselves back.
inline QStringList fieldsPaintingThemselves(const TabDef &tab)
{
    QStringList names;
    for (const FieldDef &f : tab.fields) {
        const QStringList targets = tab.exitTargets(f.name);
        if (targets == QStringList{f.name})
            names.append(f.name);
        else if (!targets.isEmpty())
            names.append(f.name + u" paints others"_s);
    }
    return names;
}

// Everything of the form a test compares: values, choices, boxes, visibility.
inline QStringList snapshot(const TabDef &tab, const MemoryForm &form)
{
    QStringList values;
    for (const FieldDef &f : tab.fields) {
        values.append(f.name + u'=' + form.text(f.name) + u'#' + QString::number(form.selectedIndex(f.name))
                      + (form.isChecked(f.name) ? u" on"_s : u" off"_s)
                      + (form.isVisible(f.name) ? u" shown"_s : u" hidden"_s));
    }
    return values;
}

} // namespace tabchecks
