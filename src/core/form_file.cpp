/*
 * Reads a form file into a MemoryForm, and applies a form file's fields to any Form. A form file
 * is a JSON object with a "tab" name and an optional "fields" object. parseFormFile checks the
 * tab, the keys, each field's name (looked up in the tab, then in the general fields) and the
 * shape of each value. Only after all of that passes does it build the form and hand the fields to
 * applyFormFields. That function applies them in three passes by kind, and each toggle or list it
 * sets runs the tab's reaction to that control.
 */
#include "core/form_file.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "core/field_def.h"
#include "core/generation.h"
#include "core/tabs/tabs.h"

namespace {

using namespace Qt::StringLiterals;

const FieldDef *findField(const TabDef &tab, const QString &name)
{
    // A tab's own field wins over a general field of the same name.
    if (const FieldDef *f = tab.field(name))
        return f;
    for (const FieldDef &f : generalFields()) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

bool isToggle(FieldKind kind)
{
    return kind == FieldKind::Check || kind == FieldKind::Radio;
}

QString typeProblem(const FieldDef &field, const QJsonValue &value)
{
    // Controls the tables declare that are not inputs are named but take no value.
    if (!isInputKind(field.kind))
        return u"o controle "_s + field.name + u" não é um campo do formulário"_s;
    if (isToggle(field.kind))
        return value.isBool() ? QString() : u"o campo "_s + field.name + u" espera true ou false"_s;
    if (field.kind == FieldKind::Combo) {
        if (value.isString())
            return {};
        const QJsonObject o = value.toObject();
        // The object must have exactly these two keys: {"text": "x", "index": 1, "extra": 0} is
        // rejected.
        const bool shaped = value.isObject() && o.value(u"text").isString() && o.value(u"index").isDouble()
            && o.size() == 2;
        if (!shaped)
            return u"o campo "_s + field.name + u" espera um texto ou {\"text\": ..., \"index\": N}"_s;
        const double index = o.value(u"index").toDouble();
        // The index must be whole and between -1 (no item) and the last table item: with three
        // items, 2 passes while 2.5, 3 and -2 fail.
        if (index != static_cast<int>(index) || index < -1 || index >= field.items.size())
            return u"o campo "_s + field.name + u" não tem o item de índice "_s + QString::number(index);
        return {};
    }
    return value.isString() ? QString() : u"o campo "_s + field.name + u" espera um texto"_s;
}

void applyToggle(const TabDef &tab, Form &form, const QString &name, FieldKind kind, bool on)
{
    form.setChecked(name, on);
    // Only a radio being turned on reacts; a check box reacts whether it is turned on or off.
    if (on || kind == FieldKind::Check)
        reactToControl(tab, form, name);
}

void applyCombo(const TabDef &tab, Form &form, const FieldDef &field, const QJsonValue &value)
{
    if (value.isString()) {
        // A string that names a table item selects that item; any other string is set as the
        // list's text.
        const qsizetype item = field.items.indexOf(value.toString());
        if (item >= 0)
            form.setSelectedIndex(field.name, static_cast<int>(item));
        else
            form.setText(field.name, value.toString());
    } else {
        const QJsonObject o = value.toObject();
        const int index = o.value(u"index").toInt();
        if (index >= 0) {
            form.setSelectedIndex(field.name, index);
            // The text is set after the index, so it is the file's text that is left shown, not
            // the item's.
            form.setShownText(field.name, o.value(u"text").toString());
        } else {
            form.setText(field.name, o.value(u"text").toString());
        }
    }
    reactToControl(tab, form, field.name);
}

// The order in which the fields are applied: radios, then lists and boxes,
// then texts and memos.
int applyStage(FieldKind kind)
{
    // Each stage's reactions run before the next stage is applied, so a value from a later stage
    // overwrites what an earlier reaction set on the same control.
    switch (kind) {
    case FieldKind::Radio: return 0;
    case FieldKind::Combo:
    case FieldKind::Check: return 1;
    default: return 2;
    }
}

void apply(const TabDef &tab, Form &form, const FieldDef &field, const QJsonValue &value)
{
    // Only values that come through parseFormFile have been type-checked; otherwise toBool and
    // toString turn a wrong type into false or an empty string.
    if (isToggle(field.kind))
        applyToggle(tab, form, field.name, field.kind, value.toBool());
    else if (field.kind == FieldKind::Combo)
        applyCombo(tab, form, field, value);
    else
        form.setText(field.name, value.toString());
}

} // namespace

bool parseFormFile(const QByteArray &json, FormFile &out, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // The offset is the position in `json` where parsing stopped.
    if (parseError.error != QJsonParseError::NoError) {
        error = u"não é um JSON válido: "_s + parseError.errorString() + u" (posição "_s
            + QString::number(parseError.offset) + u')';
        return false;
    }
    if (!doc.isObject()) {
        error = u"o arquivo deve conter um objeto JSON"_s;
        return false;
    }
    const QJsonObject root = doc.object();
    const QJsonValue tabValue = root.value(u"tab");
    // A missing or non-string "tab" and an unknown tab name both fail here, each with its own
    // message.
    const TabDef *tab = tabValue.isString() ? findTab(tabValue.toString()) : nullptr;
    if (!tab) {
        error = tabValue.isString() ? u"aba desconhecida: "_s + tabValue.toString()
                                    : u"falta o nome da aba em \"tab\""_s;
        return false;
    }
    const QJsonValue fieldsValue = root.value(u"fields");
    // A missing "fields" is allowed; it gives a form with every control at its default.
    if (!fieldsValue.isUndefined() && !fieldsValue.isObject()) {
        error = u"\"fields\" deve ser um objeto"_s;
        return false;
    }
    // Any other key fails, so a misspelt key is reported rather than ignored.
    for (const QString &key : root.keys()) {
        if (key != u"tab" && key != u"fields") {
            error = u"chave desconhecida no arquivo: "_s + key;
            return false;
        }
    }
    const QJsonObject fields = fieldsValue.toObject();

    // Every name and value is checked before `out` is touched, so on failure `out` keeps what it
    // had.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldDef *field = findField(*tab, it.key());
        if (!field) {
            error = u"a aba "_s + tab->sheetName + u" não tem o controle "_s + it.key();
            return false;
        }
        const QString problem = typeProblem(*field, it.value());
        if (!problem.isEmpty()) {
            error = problem;
            return false;
        }
    }

    out.tab = tab;
    // The general fields are declared too, so the file may set them even though they are not among
    // the tab's fields.
    out.form = MemoryForm(tab->fields);
    for (const FieldDef &f : generalFields())
        out.form.declare(f);
    applyFormFields(*tab, out.form, fields);
    // Records, for each of the first three general fields, whether the file set it;
    // generalFields() must hold at least three.
    for (int i = 0; i < 3; ++i)
        out.setsGeneral[i] = fields.contains(generalFields().at(i).name);
    return true;
}

void applyFormFields(const TabDef &tab, Form &form, const QJsonObject &fields)
{
    // Names with no field are skipped silently here. Within one stage, fields are applied in the
    // QJsonObject's sorted key order.
    for (int stage = 0; stage <= 2; ++stage) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldDef *field = findField(tab, it.key());
            if (field && applyStage(field->kind) == stage)
                apply(tab, form, *field, it.value());
        }
    }
}
