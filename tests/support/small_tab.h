#pragma once

#include <QStringList>

#include "core/form/field_def.h"
#include "core/form/form.h"

namespace testsupport {

// The controls whose reaction ran, in order: the small tab's reaction
// records them.
inline QStringList reacted;

// A small tab of the tests' own: two radio groups (one of them inside a
// group box), a hidden field with caption and asterisk and a reset text, a
// list whose exit handler paints other controls, and a limited edit.
inline TabDef smallTab()
{
    using namespace Qt::StringLiterals;
    TabDef tab;
    tab.sheetName = u"tbs_teste"_s;
    tab.generateButton = u"btn_gerarteste"_s;
    tab.clearButton = u"btn_limparteste"_s;
    tab.noteName = u"lbl_preenteste"_s;
    tab.fields = {
        {.name = u"edt_titulo"_s, .caption = u"Título:"_s, .labelName = u"lbl_titulo"_s,
         .geometry = {16, 24, 200, 22}, .maxLength = 10},
        {.name = u"grb_tipo"_s, .kind = FieldKind::GroupBox, .caption = u"Tipo"_s, .geometry = {16, 60, 200, 80}},
        {.name = u"rdb_a"_s, .kind = FieldKind::Radio, .caption = u"A"_s, .geometry = {10, 20, 60, 20},
         .parent = u"grb_tipo"_s},
        {.name = u"rdb_b"_s, .kind = FieldKind::Radio, .caption = u"B"_s, .geometry = {10, 44, 60, 20},
         .parent = u"grb_tipo"_s},
        {.name = u"rbt_x"_s, .kind = FieldKind::Radio, .caption = u"X"_s, .geometry = {240, 60, 60, 20},
         .radioGroup = u"plataforma"_s},
        {.name = u"rbt_y"_s, .kind = FieldKind::Radio, .caption = u"Y"_s, .geometry = {240, 84, 60, 20},
         .radioGroup = u"plataforma"_s},
        {.name = u"edt_oculto"_s, .caption = u"Oculto:"_s, .labelName = u"lbl_oculto"_s, .requiredMark = true,
         .asteriskName = u"lbl_astoculto"_s, .geometry = {16, 180, 200, 22}, .hidden = true,
         .resetText = u"Selecione"_s},
        {.name = u"cbb_lista"_s, .kind = FieldKind::Combo, .caption = u"Lista:"_s, .labelName = u"lbl_lista"_s,
         .items = {u"um"_s, u"dois"_s}, .geometry = {16, 230, 200, 22}, .onExit = OnExit::Others,
         .exitRepaints = {u"edt_titulo"_s, u"edt_fora"_s}},
        {.name = u"mem_texto"_s, .kind = FieldKind::Memo, .caption = u"Texto:"_s, .labelName = u"lbl_texto"_s,
         .geometry = {16, 280, 300, 80}},
    };
    tab.react = [](Form &, const QString &control) { reacted.append(control); };
    return tab;
}

} // namespace testsupport
