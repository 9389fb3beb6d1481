/*
 * Turns a tab's form into the JSON of a form file in two steps. captureForm() copies each input
 * field's state out of a Form, and formFields() and formFileJson() turn that copy into JSON. The
 * CapturedForm overloads let the two steps run on different threads, while the TabDef and Form
 * overloads do both at once. openingFields() captures a MemoryForm that resetTab() has set, so no
 * window is needed.
 */
#include "core/form/form_writer.h"

#include <QJsonDocument>

#include "core/form/form.h"
#include "core/post/generation.h"
#include "core/form/memory_form.h"

namespace {

using namespace Qt::StringLiterals;

CapturedInput captureInput(const FieldDef &field, const Form &form)
{
    // Only the members the kind uses are filled; the rest keep their defaults.
    CapturedInput input{.name = field.name, .kind = field.kind};
    switch (field.kind) {
    case FieldKind::Check:
    case FieldKind::Radio:
        input.checked = form.isChecked(field.name);
        break;
    case FieldKind::Combo:
        input.text = form.text(field.name);
        input.index = form.selectedIndex(field.name);
        // True when the list now differs from the field definition's items.
        input.itemsReplaced = form.items(field.name) != field.items;
        break;
    case FieldKind::Memo:
        input.memoPieces = form.memoPieces(field.name);
        break;
    default:
        input.text = form.text(field.name);
    }
    return input;
}

QJsonValue comboValue(const CapturedInput &input)
{
    // A list whose items a reaction replaced: its index means nothing to the
    // table's items, and the reaction will fill the list again on opening,
    // where the text chooses its item.
    if (input.index >= 0 && input.itemsReplaced)
        return input.text;
    return QJsonObject{{u"text"_s, input.text}, {u"index"_s, input.index}};
}

QJsonValue inputValue(const CapturedInput &input)
{
    switch (input.kind) {
    case FieldKind::Check:
    case FieldKind::Radio:
        return input.checked;
    case FieldKind::Combo:
        return comboValue(input);
    case FieldKind::Memo:
        // Pieces are joined with nothing between them.
        return input.memoPieces.join(QString());
    default:
        return input.text;
    }
}

} // namespace

CapturedForm captureForm(const TabDef &tab, const Form &form)
{
    CapturedForm captured{.tab = &tab};
    for (const FieldDef &field : tab.fields) {
        // Fields isInputKind() rejects are not written.
        if (isInputKind(field.kind))
            captured.inputs.append(captureInput(field, form));
    }
    return captured;
}

QJsonObject formFields(const CapturedForm &captured)
{
    QJsonObject fields;
    for (const CapturedInput &input : captured.inputs)
        fields.insert(input.name, inputValue(input));
    return fields;
}

QJsonObject openingFields(const TabDef &tab)
{
    MemoryForm form(tab.fields);
    resetTab(tab, form);
    return formFields(tab, form);
}

QJsonObject formFields(const TabDef &tab, const Form &form)
{
    return formFields(captureForm(tab, form));
}

QByteArray formFileJson(const CapturedForm &captured)
{
    // captured.tab is dereferenced, so a CapturedForm must carry a tab.
    const QJsonObject root{{u"tab"_s, captured.tab->sheetName}, {u"fields"_s, formFields(captured)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray formFileJson(const TabDef &tab, const Form &form)
{
    return formFileJson(captureForm(tab, form));
}
