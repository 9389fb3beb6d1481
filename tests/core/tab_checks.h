#pragma once

// Helpers shared by the core tests of one tab: its golden forms, its
// validation order as its documented field table gives it, and a field made
// to fail its check.

#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "core/form/form_file.h"
#include "core/form/memory_form.h"
#include "field_table.h"
#include "test_support.h"

namespace tabchecks {

using namespace Qt::StringLiterals;

// tests/data/<sheet>/<name>.json, parsed; a bad file stops the test run.
inline FormFile loadForm(const QString &sheet, const QString &name)
{
    FormFile file;
    QString error;
    const QString path = testsupport::dataPath(sheet + u'/' + name + u".json"_s);
    if (!parseFormFile(testsupport::readBytes(path), file, error))
        qFatal("%s: %s", qPrintable(path), qPrintable(error));
    return file;
}

inline QByteArray expectedPost(const QString &sheet, const QString &name)
{
    return testsupport::readBytes(testsupport::dataPath(sheet + u'/' + name + u".txt"_s));
}

// The required fields in validation order, with their documented test.
inline QList<testsupport::DocumentedField> validationOrder(const QString &sheet)
{
    QMap<int, testsupport::DocumentedField> byPlace;
    for (const testsupport::DocumentedField &f : testsupport::readFieldTable(testsupport::dataPath(sheet + u"/fields.md"_s))) {
        if (f.requiredPlace > 0)
            byPlace.insert(f.requiredPlace, f);
    }
    return byPlace.values();
}

// Makes a field fail its check in the way a member most easily gets wrong.
inline void breakField(MemoryForm &form, const testsupport::DocumentedField &field)
{
    if (field.requiredTest == u"chosen") {
        // An item's text typed by hand is not a choice.
        form.setComboState(field.name, form.items(field.name).first(), -1);
    } else if (field.requiredTest == u"first line filled") {
        form.setText(field.name, u"\r\nTexto só na segunda linha"_s);
    } else if (field.requiredTest == u"selected index not 0") {
        form.setSelectedIndex(field.name, 0);
    } else if (field.requiredTest == u"address filled") {
        form.setText(field.name, u"http://"_s);
    } else {
        form.setText(field.name, {});
    }
}

// `rozevuz compose` on tests/data/<sheet>/<name>.json: its exit code and output.
inline std::pair<int, QByteArray> composeCommand(const QString &sheet, const QString &name)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"post.txt"_s);
    QProcess rozevuz;
    rozevuz.setWorkingDirectory(dir.path());
    rozevuz.start(QStringLiteral(ROZEVUZ_BINARY),
                  {u"compose"_s, testsupport::dataPath(sheet + u'/' + name + u".json"_s), u"-o"_s, out});
    if (!rozevuz.waitForFinished())
        return {-1, {}};
    return {rozevuz.exitCode(), testsupport::readBytes(out)};
}

} // namespace tabchecks
