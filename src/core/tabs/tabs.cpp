#include "core/tabs/tabs.h"

#include "core/post/sharing.h"

#include <deque>

// Each tab's file makes its table; the registry below completes it.
TabDef makeMovieTab();
TabDef makeSoftwareTab();
TabDef makeGameTab();
TabDef makeNewsTab();
TabDef makePortalTab();
TabDef makeMusicTab();
TabDef makeBookTab();
TabDef makeMagazineTab();
TabDef makeSeriesTab();
TabDef makeConcertTab();

namespace {

using namespace Qt::StringLiterals;

struct RegistryLine
{
    QString sheetName;
    QString caption;
    TabDef (*make)();
};

// The main window's sheets after Geral, in order. A sheet whose form is not
// made yet has no maker.
const QList<RegistryLine> &registry()
{
    static const QList<RegistryLine> lines = {
        {u"tbs_filmes"_s, u"Filmes"_s, makeMovieTab},
        {u"tbs_programas"_s, u"Programas"_s, makeSoftwareTab},
        {u"tbs_jogospc"_s, u"Jogos"_s, makeGameTab},
        {u"tbs_musicas"_s, u"Músicas"_s, makeMusicTab},
        {u"tbs_shows"_s, u"Shows"_s, makeConcertTab},
        {u"tbs_seriados"_s, u"Seriados"_s, makeSeriesTab},
        {u"tbs_ebooks"_s, u"Livros"_s, makeBookTab},
        {u"tbs_revistas"_s, u"Revistas"_s, makeMagazineTab},
        {u"TabSheet1"_s, u"Notícias"_s, makeNewsTab},
        {u"tbs_portal"_s, u"Portal"_s, makePortalTab},
    };
    return lines;
}

// What every tab gets from the framework: its place, and its sharing
// section's controls after its own.
TabDef complete(TabDef tab, const RegistryLine &line, int index)
{
    tab.sheetName = line.sheetName;
    tab.caption = line.caption;
    tab.index = index;
    if (tab.sharing)
        tab.fields.append(sharing::fields(*tab.sharing));
    return tab;
}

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

// The tab tables, made once and kept until the program ends: the windows
// keep pointers to them. A deque never moves what it holds.
std::deque<TabDef> &tabTables()
{
    static std::deque<TabDef> tables;
    return tables;
}

QList<SheetEntry> makeSheets()
{
    QList<SheetEntry> sheets;
    int index = 1; // Geral comes first
    for (const RegistryLine &line : registry()) {
        const TabDef *tab = nullptr;
        if (line.make)
            tab = &tabTables().emplace_back(complete(line.make(), line, index));
        sheets.append({line.sheetName, line.caption, tab});
        ++index;
    }
    return sheets;
}

} // namespace

const QList<FieldDef> &generalFields()
{
    static const QList<FieldDef> fields = makeGeneralFields();
    return fields;
}

const QList<SheetEntry> &contentSheets()
{
    static const QList<SheetEntry> sheets = makeSheets();
    return sheets;
}

const QList<const TabDef *> &contentTabs()
{
    static const QList<const TabDef *> tabs = [] {
        QList<const TabDef *> list;
        for (const SheetEntry &sheet : contentSheets()) {
            if (sheet.tab)
                list.append(sheet.tab);
        }
        return list;
    }();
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

const TabDef *tabOfControl(const QString &control)
{
    for (const TabDef *tab : contentTabs()) {
        if (tab->field(control))
            return tab;
    }
    return nullptr;
}

QString tabCaptionsWhere(const std::function<bool(const TabDef &)> &wanted)
{
    QStringList captions;
    for (const TabDef *tab : contentTabs()) {
        if (wanted(*tab))
            captions.append(tab->caption);
    }
    const QString last = captions.isEmpty() ? QString() : captions.takeLast();
    return captions.isEmpty() ? last : captions.join(u", "_s) + u" e "_s + last;
}
