#include "core/form/form.h"

#include "core/text/memo_text.h"

QStringList Form::lines(const QString &name) const
{
    return memo::lines(text(name));
}

// The first of lines(): only it is cut out, so a big memo is not split whole
// to test its first line.
QString Form::firstLine(const QString &name) const
{
    const QString all = text(name);
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i) == u'\r' || all.at(i) == u'\n')
            return all.left(i);
    }
    return all;
}

QStringList Form::memoPieces(const QString &name) const
{
    return {memo::withLf(text(name))};
}
