/*
 * Splits a field's text into lines through memo::lines; firstLine is its first, or empty.
 */
#include "core/form.h"

#include "core/memo_text.h"

QStringList Form::lines(const QString &name) const
{
    return memo::lines(text(name));
}

QString Form::firstLine(const QString &name) const
{
    const QStringList all = lines(name);
    return all.isEmpty() ? QString() : all.first();
}
