/*
 * Looks up a tab's fields by name, runs its required-field checks in table order, and resolves
 * which controls an exit handler paints back.
 */
#include "core/form/field_def.h"

#include "core/form/form.h"

bool isInputKind(FieldKind kind)
{
    return kind != FieldKind::Label && kind != FieldKind::Button && kind != FieldKind::GroupBox;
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
    for (const RequiredField &r : required) {
        // A conditional field whose condition does not hold is skipped rather than failed.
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
        if (!failed.isEmpty())
            return failed;
    }
    const QString failed = firstFailure(form);
    if (failed.isEmpty())
        return {};
    // The reveal comes first so that a hidden control is on view when it is highlighted and
    // focused.
    if (revealFailure)
        revealFailure(form, failed);
    form.highlight(failed);
    return failed;
}

QStringList TabDef::exitTargets(const QString &name) const
{
    const FieldDef *f = field(name);
    if (!f)
        return {};
    switch (f->onExit) {
    case OnExit::None: return {};
    case OnExit::Self: return {f->name};
    case OnExit::Others: return f->exitRepaints;
    }
    // Reached only for a value outside the three OnExit cases.
    return {};
}

QStringList TabDef::foreignExitTargets() const
{
    QStringList foreign;
    for (const FieldDef &f : fields) {
        for (const QString &target : f.exitRepaints) {
            // Keeps only targets not on this tab, each once, in the order first met.
            if (!field(target) && !foreign.contains(target))
                foreign.append(target);
        }
    }
    return foreign;
}
