#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include "core/form/field_def.h"

class Form;
struct TabDef;

// The other half of the form file (form_file.h): a tab's whole form as the
// compose command reads it. Every input field of the tab is written: texts and
// memos as strings ("\n" between a memo's lines), lists as
// {"text": ..., "index": N}, boxes and radios as true or false. The Geral
// fields are left out, so a saved form takes the settings of the machine it
// is opened on.
QJsonObject formFields(const TabDef &tab, const Form &form);
QByteArray formFileJson(const TabDef &tab, const Form &form);
// The fields of the tab's opening state, as "Limpar Campos" leaves it.
QJsonObject openingFields(const TabDef &tab);

// A tab's inputs as they stand, copied out of the form. Taking one is quick
// (a memo's pieces are shared, not joined or converted), so the window takes
// it on its own thread and leaves turning it into JSON, which for a long memo
// takes far longer, to another thread.
struct CapturedInput
{
    QString name;
    FieldKind kind = FieldKind::Edit;
    QString text;
    QStringList memoPieces;   // memos: joined, the text with "\n" between lines
    int index = -1;           // lists: the chosen item
    bool checked = false;     // boxes and radios
    bool itemsReplaced = false; // lists whose items a reaction replaced
};

struct CapturedForm
{
    const TabDef *tab = nullptr;
    QList<CapturedInput> inputs;
};

CapturedForm captureForm(const TabDef &tab, const Form &form);
QJsonObject formFields(const CapturedForm &captured);
QByteArray formFileJson(const CapturedForm &captured);
