/*
 * Looks up a tab's fields by name and runs its checks. validate runs the optional precheck first
 * and then the required-field table in order, highlighting only the first field that fails.
 */
#include "core/form.h"
#include "core/field_def.h"

bool isInputKind(FieldKind kind)
{
    return kind != FieldKind::Label && kind != FieldKind::Button;
}

const FieldDef *TabDef::field(const QString &name) const
{
    for (const FieldDef &f : fields) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

QString TabDef::firstFailure(const Form &form) const
{
    // A check whose onlyIf is false is skipped; the order of `required` decides which failure is
    // reported.
    for (const RequiredField &r : required) {
        if (r.onlyIf && !r.onlyIf(form))
            continue;
        if (!passes(form, r.name, r.test))
            return r.name;
    }
    return {};
}

QString TabDef::validate(Form &form) const
{
    if (precheck) {
        const QString failed = precheck(form);
        // A precheck failure returns without highlight(), since the precheck marks the form its
        // own way.
        if (!failed.isEmpty())
            return failed;
    }
    const QString failed = firstFailure(form);
    if (!failed.isEmpty())
        form.highlight(failed);
    return failed;
}
