#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "core/lookup/lookup.h"

class Form;
struct TabDef;

// Putting fetched values into a tab's fields, as the tab's table maps them,
// only where the member says so, and taking them back out.
namespace lookup {

// One field that a lookup would change.
struct FieldChoice
{
    QString field;
    QString caption;   // the field's caption, as the tab shows it
    QString current;   // as the field holds it now (memos: lines joined by "\n")
    QString fetched;   // memos: lines joined by "\n"
    bool proposed = false; // the field is still at its opening state: ticked by default
    // Why the member should look before taking it ("contém o código do fórum
    // [/td2col]"): such a value is never ticked by default.
    QString warning;
};

// The fields the fetched values would change, in the tab's mapping order. A
// value that matches the field already, or that the source did not give, is
// left out: such a field stays as it is. A drop-down list takes only a value
// that one of its items names (no case, no accents), and then that item; a
// radio or a check box takes the value "sim" and is checked, with its
// reaction.
QList<FieldChoice> choicesFor(const TabDef &tab, const Form &form, const Fetched &fetched);

// The same for values meant for named fields (field, value), in that order:
// an upload's addresses for the screenshot fields.
QList<FieldChoice> choicesForFields(const TabDef &tab, const Form &form,
                                    const QList<QPair<QString, QString>> &fieldValues);

// The tab's screenshot fields, "ScreenShot 1", "ScreenShot 2"... in order;
// empty for a tab without them.
QStringList screenshotFields(const TabDef &tab);

// What one field held before a fill.
struct PreviousState
{
    QString field;
    QString text;   // as the form gave it; radios: the radio of the group that was checked, or empty
    int index = -1; // drop-down lists: the item chosen
};

// What the fields held before a fill, to put back.
struct FillUndo
{
    QList<PreviousState> previous;
    bool isEmpty() const { return previous.isEmpty(); }
};

// The value a source gives for a radio it would check.
inline constexpr QStringView radioOn = u"sim";

// Writes the chosen values into the form, with the reactions of the lists and
// radios they choose, and returns what they replaced.
FillUndo applyChoices(Form &form, const TabDef &tab, const QList<FieldChoice> &chosen);
void undoFill(Form &form, const TabDef &tab, const FillUndo &undo);

// The tab's fields that a lookup fills, as a form file's "fields" holds them.
// A value holding forum tags is left out and its field named in `leftOut`.
QJsonObject fetchedFormFields(const TabDef &tab, const Fetched &fetched, QStringList *leftOut = nullptr);

// The warning for a value that holds forum tags, or empty.
QString forumTagWarning(const QString &value);

} // namespace lookup
