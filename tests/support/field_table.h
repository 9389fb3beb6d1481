#pragma once

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "core/form/field_def.h"

namespace testsupport {

// One row of a tab's field table as its documentation writes it: a Markdown
// table (tests/data/<sheet>/fields.md) whose rows are copied from the tab's
// description, so that a reviewer can hold the two side by side. The table
// in the code is compared with it, not typed a second time in a test.
struct DocumentedField
{
    QString name;
    FieldKind kind = FieldKind::Edit;
    QString caption;
    QString initialText;
    QStringList items;
    int requiredPlace = 0; // 0: not required
    QString requiredTest;  // "filled", "address filled", "first line filled", "chosen"
    bool asterisk = true;  // a required field's red "*"; "no asterisk" in its cell says otherwise
    QStringList exitRepaints; // what its exit handler paints back; empty when it has none
    QString uploadButton;     // the "..." button that uploads a picture into it, or empty
};

// The tab's own buttons, from the small table under the fields.
struct DocumentedButtons
{
    QString generate; // "Gerar Códigos"
    QString clear;    // "Limpar Campos"
};

inline QStringList quotedStrings(const QString &cell)
{
    QStringList found;
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    for (auto it = quoted.globalMatch(cell); it.hasNext();)
        found.append(it.next().captured(1));
    return found;
}

inline QStringList backticked(const QString &cell)
{
    QStringList found;
    static const QRegularExpression ticked(QStringLiteral("`([^`]*)`"));
    for (auto it = ticked.globalMatch(cell); it.hasNext();)
        found.append(it.next().captured(1));
    return found;
}

inline FieldKind kindOf(const QString &cell)
{
    const QString kind = cell.toLower();
    if (kind.startsWith(u"memo"))
        return FieldKind::Memo;
    if (kind.contains(u"list") || kind.contains(u"selector"))
        return FieldKind::Combo;
    if (kind.startsWith(u"check box"))
        return FieldKind::Check;
    if (kind.startsWith(u"radio"))
        return FieldKind::Radio;
    if (kind.contains(u"bold"))
        return FieldKind::BoldEdit;
    return FieldKind::Edit;
}

inline int columnOf(const QStringList &header, QStringView word)
{
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (header.at(i).contains(word, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

inline QStringList cellsOf(const QString &line)
{
    QStringList cells = line.split(u'|');
    if (cells.size() >= 2) {
        cells.removeFirst();
        cells.removeLast();
    }
    for (QString &c : cells)
        c = c.trimmed();
    return cells;
}

inline void readRequired(const QString &cell, DocumentedField &field)
{
    static const QRegularExpression place(QStringLiteral("^(\\d+)\\D*?[:,]\\s*(.*)$"));
    const QRegularExpressionMatch m = place.match(cell);
    if (!m.hasMatch())
        return;
    field.requiredPlace = m.captured(1).toInt();
    QString test = m.captured(2).toLower();
    field.asterisk = !test.contains(u"no asterisk");
    for (const char *known : {"first line filled", "address filled", "chosen", "selected index not 0", "filled"}) {
        if (test.contains(QLatin1StringView(known))) {
            field.requiredTest = QString::fromLatin1(known);
            break;
        }
    }
}

// "`nameExit`" repaints the field itself; "`nameExit`, paints `a` and `b`"
// names what it repaints.
inline void readExit(const QString &cell, DocumentedField &field)
{
    const qsizetype paints = cell.indexOf(u"paints");
    if (paints >= 0) {
        field.exitRepaints = backticked(cell.mid(paints));
        return;
    }
    for (const QString &handler : backticked(cell)) {
        if (handler.endsWith(u"Exit"))
            field.exitRepaints.append(handler.chopped(4));
    }
}

// The rows of one documented table, in their order. Rows naming several
// controls in one cell, and rows of controls that are not fields, are left out.
inline QList<DocumentedField> readFieldTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 3)
        return {};
    const QStringList header = cellsOf(lines.first());
    const int kindColumn = columnOf(header, u"Kind");
    const int captionColumn = columnOf(header, u"Caption");
    const int initialColumn = columnOf(header, u"Initial") >= 0 ? columnOf(header, u"Initial")
                                                                : columnOf(header, u"Default");
    const int itemsColumn = columnOf(header, u"items");
    const int requiredColumn = columnOf(header, u"Required");
    const int exitColumn = columnOf(header, u"Exit");
    const int uploadColumn = columnOf(header, u"Upload button");
    QList<DocumentedField> fields;
    for (const QString &line : lines.mid(2)) {
        const QStringList cells = cellsOf(line);
        const QStringList names = backticked(cells.value(0));
        if (names.size() != 1 || cells.size() != header.size())
            continue;
        DocumentedField f;
        f.name = names.first();
        f.kind = kindOf(cells.value(kindColumn));
        f.caption = quotedStrings(cells.value(captionColumn)).value(0);
        if (f.kind == FieldKind::Combo) {
            f.initialText = comboPlaceholder.toString();
            f.items = quotedStrings(cells.value(itemsColumn));
        } else if (f.kind != FieldKind::Check && f.kind != FieldKind::Radio) {
            f.initialText = quotedStrings(cells.value(initialColumn)).value(0);
        }
        readRequired(cells.value(requiredColumn), f);
        readExit(cells.value(exitColumn), f);
        f.uploadButton = backticked(cells.value(uploadColumn)).value(0);
        fields.append(f);
    }
    return fields;
}

// The rows `| "Gerar Códigos" | \`name\` |` and `| "Limpar Campos" | ... |`.
inline DocumentedButtons readButtons(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    DocumentedButtons buttons;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList cells = cellsOf(line);
        if (cells.size() != 2)
            continue;
        const QString caption = quotedStrings(cells.at(0)).value(0);
        const QString name = backticked(cells.at(1)).value(0);
        if (caption == u"Gerar Códigos")
            buttons.generate = name;
        else if (caption == u"Limpar Campos")
            buttons.clear = name;
    }
    return buttons;
}

} // namespace testsupport
