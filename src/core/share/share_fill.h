#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Form;
struct TabDef;

// What a finished job puts into a release tab, as (field, value) pairs in the
// order they must be applied (the lookups' per-field choice and undo take
// them from there): the sharing selector first where none is chosen, set to
// what was made ("torrent", "ed2k", or "Múltiplos" with its boxes ticked),
// since its reaction empties the link memo; then the boxes; then the links,
// in the link memo in mode "ed2k" or the ed2k memo in "Múltiplos"; then the
// size field when it is empty.
QList<QPair<QString, QString>> shareFieldValues(const TabDef &tab, const Form &form, bool madeTorrent,
                                                const QStringList &ed2kLinks, const QString &totalSizeText);

// The sharing mode's defaults for the window: what to make.
struct WhatToMake
{
    bool torrent = true;
    bool ed2k = true;
};
WhatToMake defaultsFor(const TabDef &tab, const Form &form);

// The tab's size field ("Tamanho:"), or empty.
QString sizeField(const TabDef &tab);
