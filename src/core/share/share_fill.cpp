/*
 * Links a tab's sharing section to the job. defaultsFor reads the mode selector, and in
 * "Múltiplos" its two boxes, to say what to make. shareFieldValues turns what was made back into
 * ordered field values. sizeField finds the size input those values may fill.
 */
#include "core/share/share_fill.h"

#include "core/form/field_def.h"
#include "core/form/form.h"
#include "core/lookup/lookup_fill.h"

using namespace Qt::StringLiterals;

namespace {

QString on()
{
    return lookup::radioOn.toString();
}

} // namespace

QString sizeField(const TabDef &tab)
{
    // The first field whose caption starts with "Tamanho" and that is a one-line input; a memo is
    // skipped even if its caption matches.
    for (const FieldDef &def : tab.fields)
        if (def.caption.startsWith(u"Tamanho") && isInputKind(def.kind) && def.kind != FieldKind::Memo)
            return def.name;
    return {};
}

WhatToMake defaultsFor(const TabDef &tab, const Form &form)
{
    if (!tab.sharing)
        return {};
    const sharing::Section &section = *tab.sharing;
    // Nothing chosen makes both; an index the switch does not know makes neither.
    switch (form.selectedIndex(section.selector())) {
    case sharing::Torrent:
        return {true, false};
    case sharing::Ed2k:
        return {false, true};
    case sharing::Multiple:
        return {form.isChecked(section.torrentBox()), form.isChecked(section.ed2kBox())};
    case sharing::NoMode:
        return {true, true};
    default:
        return {false, false};
    }
}

QList<QPair<QString, QString>> shareFieldValues(const TabDef &tab, const Form &form, bool madeTorrent,
                                                const QStringList &ed2kLinks, const QString &totalSizeText)
{
    QList<QPair<QString, QString>> values;
    if (!tab.sharing)
        return values;
    const sharing::Section &section = *tab.sharing;
    const bool madeLinks = !ed2kLinks.isEmpty();
    int mode = form.selectedIndex(section.selector());
    // With no mode chosen, the mode is picked from what was made. Both made gives Multiple on a
    // five-mode section and Ed2k otherwise. Links alone give Ed2k. A torrent alone, or nothing,
    // gives Torrent.
    if (mode == sharing::NoMode) {
        if (madeTorrent && madeLinks)
            mode = section.isFiveMode() ? sharing::Multiple : sharing::Ed2k;
        else
            mode = madeLinks ? sharing::Ed2k : sharing::Torrent;
        // Takes the item text at the mode's index, so the section's items must stand in the same
        // order as the mode values.
        values.append({section.selector(), section.items().at(mode)});
    }
    const QString links = ed2kLinks.join(u'\n');
    // In Multiple the boxes are ticked only for what was made, and the links go to the ed2k memo.
    // In Ed2k they go to the link memo. Torrent mode gets no links.
    if (mode == sharing::Multiple) {
        if (madeTorrent)
            values.append({section.torrentBox(), on()});
        if (madeLinks) {
            values.append({section.ed2kBox(), on()});
            values.append({section.ed2kMemo(), links});
        }
    } else if (mode == sharing::Ed2k && madeLinks) {
        values.append({section.linkMemo(), links});
    }
    // The size is filled only when the field exists and holds nothing but spaces, so a size the
    // member typed is kept.
    if (const QString size = sizeField(tab); !size.isEmpty() && form.text(size).trimmed().isEmpty())
        values.append({size, totalSizeText});
    return values;
}
