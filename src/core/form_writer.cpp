#include "core/form_writer.h"

#include <QJsonDocument>

#include "core/field_def.h"
#include "core/form.h"

namespace {

using namespace Qt::StringLiterals;

QJsonValue comboValue(const FieldDef &field, const Form &form)
{
    const QString text = form.text(field.name);
    const int index = form.selectedIndex(field.name);
    // A list whose items a reaction replaced: its index means nothing to the
    // table's items, and the reaction will fill the list again on opening,
    // where the text chooses its item.
    if (index >= 0 && form.items(field.name) != field.items)
        return text;
    return QJsonObject{{u"text"_s, text}, {u"index"_s, index}};
}

QJsonValue fieldValue(const FieldDef &field, const Form &form)
{
    switch (field.kind) {
    case FieldKind::Check:
    case FieldKind::Radio:
        return form.isChecked(field.name);
    case FieldKind::Combo:
        return comboValue(field, form);
    case FieldKind::Memo: {
        QString text = form.text(field.name);
        text.replace(u"\r\n"_s, u"\n"_s);
        return text;
    }
    default:
        return form.text(field.name);
    }
}

} // namespace

QJsonObject formFields(const TabDef &tab, const Form &form)
{
    QJsonObject fields;
    for (const FieldDef &field : tab.fields) {
        if (isInputKind(field.kind))
            fields.insert(field.name, fieldValue(field, form));
    }
    return fields;
}

QByteArray formFileJson(const TabDef &tab, const Form &form)
{
    const QJsonObject root{{u"tab"_s, tab.sheetName}, {u"fields"_s, formFields(tab, form)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
