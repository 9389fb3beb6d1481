#include "core/tabs/tabs.h"

namespace {

using namespace Qt::StringLiterals;

QList<FieldDef> makeGeneralFields()
{
    return {
        {.name = u"edt_grupo"_s, .caption = u"Grupo:"_s, .labelName = u"lbl_grupo"_s,
         .geometry = {470, 330, 330, 22}},
        {.name = u"edt_imggrupo"_s, .caption = u"Imagem do Grupo:"_s, .labelName = u"lbl_imggrupo"_s,
         .geometry = {470, 380, 330, 22}},
        {.name = u"edt_nick"_s, .caption = u"Nick:"_s, .labelName = u"lbl_nick"_s,
         .geometry = {470, 430, 330, 22}},
    };
}

} // namespace

const QList<FieldDef> &generalFields()
{
    static const QList<FieldDef> fields = makeGeneralFields();
    return fields;
}

const QList<const TabDef *> &contentTabs()
{
    static const QList<const TabDef *> tabs = {&movieTab(), &newsTab()};
    return tabs;
}

const TabDef *findTab(const QString &sheetName)
{
    for (const TabDef *tab : contentTabs()) {
        if (tab->sheetName == sheetName)
            return tab;
    }
    return nullptr;
}
