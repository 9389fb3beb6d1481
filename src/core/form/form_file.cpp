#include "core/form/form_file.h"

#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <cmath>
#include <vector>

#include "core/form/field_def.h"
#include "core/post/generation.h"
#include "core/form/json_long_strings.h"
#include "core/text/printable_text.h"
#include "core/tabs/tabs.h"

namespace {

using namespace Qt::StringLiterals;

const FieldDef *findField(const TabDef &tab, const QString &name)
{
    if (const FieldDef *f = tab.field(name))
        return f;
    for (const FieldDef &f : generalFields()) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

// A whole number as the member wrote it ("2147483647", not "2.14748e+09").
QString shownNumber(double value)
{
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 17);
}

bool isToggle(FieldKind kind)
{
    return kind == FieldKind::Check || kind == FieldKind::Radio;
}

QString typeProblem(const FieldDef &field, const QJsonValue &value)
{
    if (!isInputKind(field.kind))
        return u"o controle "_s + field.name + u" não é um campo do formulário"_s;
    if (isToggle(field.kind))
        return value.isBool() ? QString() : u"o campo "_s + field.name + u" espera true ou false"_s;
    if (field.kind == FieldKind::Combo) {
        if (value.isString())
            return {};
        const QJsonObject o = value.toObject();
        const bool shaped = value.isObject() && o.value(u"text").isString() && o.value(u"index").isDouble()
            && o.size() == 2;
        if (!shaped)
            return u"o campo "_s + field.name + u" espera um texto ou {\"text\": ..., \"index\": N}"_s;
        // Range first: converting a double beyond int's range is undefined.
        const double index = o.value(u"index").toDouble();
        // A list that a reaction fills has no items to check against yet;
        // the range is checked before anything is converted.
        const double upperBound = field.items.isEmpty() ? double(std::numeric_limits<int>::max())
                                                        : double(field.items.size());
        if (!(index >= -1 && index < upperBound) || index != std::trunc(index))
            return u"o campo "_s + field.name + u" não tem o item de índice "_s + shownNumber(index);
        return {};
    }
    return value.isString() ? QString() : u"o campo "_s + field.name + u" espera um texto"_s;
}

void applyToggle(const TabDef &tab, Form &form, const QString &name, FieldKind kind, bool on)
{
    form.setChecked(name, on);
    if (on || kind == FieldKind::Check)
        reactToControl(tab, form, name);
}

void applyCombo(const TabDef &tab, Form &form, const FieldDef &field, const QJsonValue &value,
                const LongJsonStrings &strings)
{
    if (value.isString()) {
        // The items the list holds now: a radio applied before may have
        // filled it (the portal's type lists).
        const QString text = strings.text(value);
        const qsizetype item = form.items(field.name).indexOf(text);
        if (item >= 0)
            form.setSelectedIndex(field.name, static_cast<int>(item));
        else
            form.setText(field.name, text);
    } else {
        const QJsonObject o = value.toObject();
        const int index = o.value(u"index").toInt();
        const QString text = strings.text(o.value(u"text"));
        if (index >= 0) {
            form.setSelectedIndex(field.name, index);
            form.setShownText(field.name, text);
        } else {
            form.setText(field.name, text);
        }
    }
    reactToControl(tab, form, field.name);
}

// The order in which the fields are applied: radios, then lists and boxes,
// then texts and memos.
int applyStage(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Radio: return 0;
    case FieldKind::Combo:
    case FieldKind::Check: return 1;
    default: return 2;
    }
}

void apply(const TabDef &tab, Form &form, const FieldDef &field, const QJsonValue &value,
           const LongJsonStrings &strings)
{
    if (isToggle(field.kind))
        applyToggle(tab, form, field.name, field.kind, value.toBool());
    else if (field.kind == FieldKind::Combo)
        applyCombo(tab, form, field, value, strings);
    else
        form.setText(field.name, strings.text(value));
}

// Index of the quote that closes the string opening at `open`; the text is
// known to be valid JSON, so the quote is there.
qsizetype stringEnd(QByteArrayView json, qsizetype open)
{
    const qsizetype close = closingQuote(json, open);
    return close < 0 ? json.size() - 1 : close;
}

// A key as the JSON reader reads it, escapes and all.
QString decodedKey(QByteArrayView quoted)
{
    const QByteArrayView inner = quoted.sliced(1, quoted.size() - 2);
    if (!inner.contains('\\'))
        return QString::fromUtf8(inner);
    const QByteArray array = '[' + quoted.toByteArray() + ']';
    return QJsonDocument::fromJson(array).array().at(0).toString();
}

// The JSON reader keeps the last of two equal keys without a word; a form file
// that gives a key twice is ambiguous, so it is found here, in any object.
// `json` is known to be valid JSON. Returns a null string when no key repeats.
QString firstRepeatedKey(QByteArrayView json)
{
    struct Level
    {
        bool isObject;
        bool expectsKey;
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    for (qsizetype i = 0; i < json.size(); ++i) {
        switch (json[i]) {
        case '{': levels.push_back({true, true, {}}); break;
        case '[': levels.push_back({false, false, {}}); break;
        case '}':
        case ']': levels.pop_back(); break;
        case ',': levels.back().expectsKey = levels.back().isObject; break;
        case ':': levels.back().expectsKey = false; break;
        case '"': {
            const qsizetype end = stringEnd(json, i);
            if (!levels.empty() && levels.back().expectsKey) {
                const QString key = decodedKey(json.sliced(i, end - i + 1));
                if (levels.back().keys.contains(key))
                    return key;
                levels.back().keys.insert(key);
            }
            i = end;
            break;
        }
        default: break;
        }
    }
    return {};
}

void applyFields(const TabDef &tab, Form &form, const QJsonObject &fields, const LongJsonStrings &strings)
{
    for (int stage = 0; stage <= 2; ++stage) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldDef *field = findField(tab, it.key());
            if (field && applyStage(field->kind) == stage)
                apply(tab, form, *field, it.value(), strings);
        }
    }
}

// Parses the bytes and lets go of them as soon as they are read: with a big
// memo every copy counts.
bool readRootObject(QByteArray &&json, const LongJsonStrings &strings, QJsonObject &root, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = u"não é um JSON válido: "_s + parseError.errorString() + u" (posição "_s
            + QString::number(strings.originalPosition(parseError.offset)) + u')';
        return false;
    }
    if (const QString key = firstRepeatedKey(json); !key.isNull()) {
        error = u"chave repetida no arquivo: "_s + printableExcerpt(key);
        return false;
    }
    json = QByteArray();
    if (!doc.isObject()) {
        error = u"o arquivo deve conter um objeto JSON"_s;
        return false;
    }
    root = doc.object();
    return true;
}

bool parseObject(QByteArray &&json, const LongJsonStrings &strings, FormFile &out, QString &error)
{
    QJsonObject root;
    if (!readRootObject(std::move(json), strings, root, error))
        return false;
    const QJsonValue tabValue = root.value(u"tab");
    const TabDef *tab = tabValue.isString() ? findTab(strings.text(tabValue)) : nullptr;
    if (!tab) {
        error = tabValue.isString() ? u"aba desconhecida: "_s + printableExcerpt(strings.text(tabValue))
                                    : u"falta o nome da aba em \"tab\""_s;
        return false;
    }
    const QJsonValue fieldsValue = root.value(u"fields");
    if (!fieldsValue.isUndefined() && !fieldsValue.isObject()) {
        error = u"\"fields\" deve ser um objeto"_s;
        return false;
    }
    for (const QString &key : root.keys()) {
        if (key != u"tab" && key != u"fields") {
            error = u"chave desconhecida no arquivo: "_s + printableExcerpt(key);
            return false;
        }
    }
    const QJsonObject fields = fieldsValue.toObject();

    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldDef *field = findField(*tab, it.key());
        if (!field) {
            error = u"a aba "_s + tab->sheetName + u" não tem o controle "_s + printableExcerpt(it.key());
            return false;
        }
        const QString problem = typeProblem(*field, it.value());
        if (!problem.isEmpty()) {
            error = problem;
            return false;
        }
    }

    out.tab = tab;
    out.form = MemoryForm(tab->fields);
    for (const FieldDef &f : generalFields())
        out.form.declare(f);
    applyFields(*tab, out.form, fields, strings);
    for (int i = 0; i < 3; ++i)
        out.setsGeneral[i] = fields.contains(generalFields().at(i).name);
    return true;
}

} // namespace

bool parseFormFile(const QByteArray &json, FormFile &out, QString &error)
{
    if (const QString problem = jsonStringProblem(json); !problem.isEmpty()) {
        error = u"não é um JSON válido: "_s + problem;
        return false;
    }
    // No value is long beside the whole; only those that start with U+FEFF
    // are taken, so that they read as in the other forms.
    LongJsonStrings strings;
    QByteArray left = strings.takeFrom(json, json.size());
    return parseObject(std::move(left), strings, out, error);
}

namespace {

// What is left of a document once its long strings are taken out.
bool parseLeft(QByteArray &&left, const LongJsonStrings &strings, FormFile &out, QString &error)
{
    if (const QString problem = jsonStringProblem(left, strings); !problem.isEmpty()) {
        error = u"não é um JSON válido: "_s + problem;
        return false;
    }
    return parseObject(std::move(left), strings, out, error);
}

} // namespace

bool parseFormFile(QByteArray &&json, FormFile &out, QString &error)
{
    LongJsonStrings strings;
    QByteArray left = strings.takeFrom(json);
    json = QByteArray();
    return parseLeft(std::move(left), strings, out, error);
}

bool parseFormFile(QByteArrayView json, FormFile &out, QString &error, const LongJsonStrings::Progress &passed)
{
    LongJsonStrings strings;
    return parseLeft(strings.takeFrom(json, LongJsonStrings::longFrom, passed), strings, out, error);
}

void applyFormFields(const TabDef &tab, Form &form, const QJsonObject &fields)
{
    applyFields(tab, form, fields, LongJsonStrings());
}
