// The game post, for computer and console games: the PC / Console radios
// decide which platform field is shown, checked and posted, and whether the
// minimum configuration is. Then poster and description, four screenshots,
// the game's and the file's data, the optional notes and the Download block.
#include "core/tabs/tabs.h"

#include "core/post/data_lines.h"
#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/group_header.h"
#include "core/post/official_site.h"
#include "core/post/topic_buffer.h"
#include "core/post/video_release.h"

namespace {

using namespace Qt::StringLiterals;

// The two platform radios share the radio group "plataformajogo", so checking one unchecks the
// other; the field table, the precheck, the required tests, the reaction and the lookup all refer
// to them through these names.
const QString pcRadio = u"rbt_jogopc"_s;
const QString consoleRadio = u"rbt_jogoc"_s;
// The system edit and the console combo both sit at {16, 68, 212, 22}, and the visibility calls
// keep at most one of them shown.
const QString systemField = u"edt_sistemajogo"_s;
const QString consoleField = u"cbb_consolejogo"_s;
// The minimum-configuration memo is shown, checked and posted only for a PC game.
const QString configurationMemo = u"mem_configuracaojogo"_s;
const QString informationMemo = u"mem_informacoesjogo"_s;

// The information memo fills the row alone, or leaves half of it to the
// minimum configuration on a PC game.
constexpr int informationFullWidth = 433;
// Half width leaves room for the configuration memo: it starts at x = 16 + 209 + 15 = 240 and ends
// at 240 + 209 = 449, the same right edge as the full-width information memo (16 + 433 = 449).
constexpr int informationHalfWidth = 209;

// Reads a field whose name is given as a UTF-16 literal rather than one of the constants above;
// the literal's closing null marks where the name ends.
QString text(const Form &form, const char16_t *name)
{
    return form.text(QString::fromUtf16(name));
}

// Used as a predicate by the required list, and by the composer to choose the platform line and
// the configuration section.
bool isPc(const Form &form)
{
    return checked(form, pcRadio);
}

bool isConsole(const Form &form)
{
    return checked(form, consoleRadio);
}

// No platform chosen: both radios are marked and nothing gets the focus,
// since neither alone is the answer.
QString checkPlatform(Form &form)
{
    // With either radio checked the precheck changes nothing and returns an empty string.
    if (isPc(form) || isConsole(form))
        return {};
    for (const QString &radio : {pcRadio, consoleRadio}) {
        form.paintSkyBlue(radio);
        form.setChecked(radio, false);
    }
    // The result names both radios, joined by ", ".
    return pcRadio + u", "_s + consoleRadio;
}

void showPlatform(Form &form, bool pc, bool console)
{
    // Example: pc = true shows the system edit and the configuration memo, hides the console combo
    // and narrows the information memo to 209; console = true shows only the combo and keeps the
    // memo at 433; both false hides all three platform fields.
    form.setVisible(systemField, pc);
    form.setVisible(consoleField, console);
    form.setVisible(configurationMemo, pc);
    // The information memo stays visible whatever the platform.
    form.setVisible(informationMemo, true);
    form.setWidth(informationMemo, pc ? informationHalfWidth : informationFullWidth);
}

// Shows what the checked radio asks for; a radio left unchecked (a fill
// taken back) shows neither platform, as at the start.
void reactToPlatform(Form &form, const QString &control)
{
    // Any other control is ignored. Both radio states are read afresh, so the layout follows the
    // current state and not the control that changed.
    if (control == pcRadio || control == consoleRadio)
        showPlatform(form, isPc(form), isConsole(form));
}

// After the fields are back to their start: no platform, so neither
// platform field shows, and the information memo takes the whole row.
void resetPlatform(Form &form)
{
    // The same call as an unchecked platform in the reaction: all three platform fields are hidden
    // and the memo is widened to 433.
    showPlatform(form, false, false);
}

void addScreenshots(const Form &form, TopicBuffer &buffer)
{
    // The leading tags close the description cell that composeGame opened. All four screenshot
    // fields are written, including 3 and 4, which are not required and start with the default
    // address.
    buffer.add(u"[/tdvtop][/tr][tr][td2kv]ScreenShots[/td2kv][/tr][tr][td2col][shot2]"_s
               + text(form, u"edt_screen01jogo") + u"[/shot2] [shot2]"_s + text(form, u"edt_screen02jogo")
               + u"[/shot2] [shot2]"_s + text(form, u"edt_screen03jogo") + u"[/shot2] [shot2]"_s
               + text(form, u"edt_screen04jogo") + u"[/shot2]"_s);
    buffer.add(u"Clique na imagem para ver em tamanho real"_s);
}

// The left column of the data block; its heading reads "Dados do Programa"
// in the game post too.
void addGameData(const Form &form, TopicBuffer &buffer)
{
    // Closes the screenshot cell, writes both column headings, and opens the left cell that
    // addFileData closes.
    buffer.add(u"[/td2col][/tr][tr][tdkv]Dados do Programa[/tdkv][tdkv]Dados do Arquivo[/tdkv][/tr][tr][tdvtop]"_s
               + dataLine(u"Gênero", text(form, u"cbb_generojogo")));
    // Any state other than PC gets the Console line. The precheck asks that one radio be chosen
    // before this runs.
    if (isPc(form))
        buffer.add(dataLine(u"Sistema Operacional", form.text(systemField)));
    else
        buffer.add(dataLine(u"Console", form.text(consoleField)));
    using When = DataLine::When;
    // Idioma is always written; Fabricante and Ano de Lançamento carry When::Filled.
    addDataLines(form, buffer,
                 {{u"Idioma(s)", u"edt_idiomajogo"_s},
                  {u"Fabricante", u"edt_fabricantejogo"_s, When::Filled},
                  {u"Ano de Lançamento", u"edt_anojogo"_s, When::Filled}});
    // The site field starts with the default address, like the poster and screenshots.
    addOfficialSite(form, buffer, u"edt_sitejogo"_s);
}

void addFileData(const Form &form, TopicBuffer &buffer)
{
    // Closes the left column and opens the right one with the media count.
    buffer.add(u"[/tdvtop][tdvtop]"_s + dataLine(u"Quantidade de Mídias", text(form, u"cbb_midiasjogo")));
    addDataLines(form, buffer,
                 {{u"Tamanho", u"edt_tamanhojogo"_s}, {u"Tipo de Compartilhamento", u"cbb_compartjogo"_s}});
    // Closes the right column and the data row, so the optional sections start a new row.
    buffer.add(u"[/tdvtop][/tr]"_s);
}

void composeGame(const Form &form, TopicBuffer &buffer)
{
    // The order of these calls matters: each piece opens a table cell that the next one closes, so
    // moving or dropping one leaves the table's tags unbalanced.
    buffer.add(groupHeader(form));
    buffer.add(u"[b][size=5]"_s + text(form, u"edt_nomejogo") + u"[/size][/b]"_s);
    // Leaves the description cell open; addScreenshots closes it.
    buffer.add(u"[/td2col][/tr][tr][tdkv]Poster[/tdkv][tdkv]Descrição[/tdkv][/tr][tr][tdvtop][poster]"_s
               + text(form, u"edt_posterjogo") + u"[/poster][/tdvtop][tdvtop]"_s + text(form, u"mem_descricaojogo"));
    addScreenshots(form, buffer);
    addGameData(form, buffer);
    addFileData(form, buffer);
    // The same isPc condition guards the configuration memo's required test and its visibility, so
    // a console post neither asks for the memo nor prints it.
    if (isPc(form))
        buffer.add(u"[tr][td2kv]Configuração Mínima[/td2kv][/tr][tr][td2col][left]"_s
                   + form.text(configurationMemo) + u"[/left][/td2col][/tr]"_s);
    // The same information-and-trailer section as the video posts.
    video_release::addInformationAndTrailer(form, buffer, u"jogo"_s);
}

// Takes the definition by value and returns the changed copy. It sets the required mark, the
// asterisk label's name, and an exit handler that repaints only the field itself.
FieldDef required(FieldDef field, const QString &asterisk)
{
    field.requiredMark = true;
    field.asteriskName = asterisk;
    field.onExit = OnExit::Self;
    return field;
}

QList<FieldDef> platformFields()
{
    // The type label, its red asterisk and the two radios share the top row (y 24–25), to the left
    // of the game name at x 196.
    return {
        {.name = u"lbl_tipojogo"_s, .kind = FieldKind::Label, .caption = u"Tipo:"_s, .geometry = {16, 25, 33, 18}},
        // Choosing a platform is required, as the other marked fields are.
        {.name = u"lbl_asttipojogo"_s, .kind = FieldKind::Label, .caption = u"*"_s, .geometry = {49, 25, 10, 18},
         .redText = true},
        // Leaving "PC" paints both radios back, leaving "Console" only itself.
        {.name = pcRadio, .kind = FieldKind::Radio, .caption = u"PC"_s, .geometry = {60, 24, 50, 22},
         .hint = u"Jogos para computador"_s, .onExit = OnExit::Others, .exitRepaints = {pcRadio, consoleRadio},
         .radioGroup = u"plataformajogo"_s},
        {.name = consoleRadio, .kind = FieldKind::Radio, .caption = u"Console"_s, .geometry = {112, 24, 82, 22},
         .hint = u"Jogos PS2, Xbox, PSP, Nintendo Wii..."_s, .onExit = OnExit::Self,
         .radioGroup = u"plataformajogo"_s},
    };
}

QList<FieldDef> gameFields()
{
    // Converted once and given as the initial text of the poster, the site and all four screenshot
    // fields.
    const QString address = defaultAddress.toString();
    // The platform controls come first in the returned list, ahead of the game fields.
    QList<FieldDef> fields = platformFields();
    fields += {
        required({.name = u"edt_nomejogo"_s, .kind = FieldKind::BoldEdit, .caption = u"Nome do Jogo:"_s,
                  .labelName = u"lbl_nomejogo"_s, .geometry = {196, 24, 260, 22}, .spellChecked = true},
                 u"lbl_ast01jogo"_s),
        // The two platform fields share one place: one shows at a time.
        required({.name = systemField, .caption = u"Sistema Operacional:"_s, .labelName = u"lbl_sistemajogo"_s,
                  .geometry = {16, 68, 212, 22}, .hidden = true},
                 u"lbl_ast38"_s),
        required({.name = consoleField, .kind = FieldKind::Combo, .caption = u"Console:"_s,
                  .labelName = u"lbl_consolejogo"_s,
                  .items = {u"PlayStation 1"_s, u"PlayStation 2"_s, u"PSP"_s, u"XBox"_s, u"Nintendo Wii"_s, u"Roms"_s},
                  .geometry = {16, 68, 212, 22}, .hidden = true, .resetText = u"Selecione"_s},
                 u"lbl_ast48"_s),
        required({.name = u"edt_posterjogo"_s, .caption = u"URL do Poster:"_s, .labelName = u"lbl_posterjogo"_s,
                  .initialText = address, .geometry = {244, 68, 181, 22}, .uploadButton = u"btn_uppjogo"_s},
                 u"lbl_ast02jogo"_s),
        required({.name = u"mem_descricaojogo"_s, .kind = FieldKind::Memo, .caption = u"Descrição:"_s,
                  .labelName = u"lbl_descricaojogo"_s, .geometry = {16, 112, 433, 76}, .spellChecked = true},
                 u"lbl_ast03jogo"_s),
        required({.name = configurationMemo, .kind = FieldKind::Memo, .caption = u"Configuração Mínima:"_s,
                  .labelName = u"lbl_configuracaojogo"_s,
                  .geometry = {16 + informationHalfWidth + 15, 210, informationHalfWidth, 76}, .hidden = true},
                 u"lbl_ast41"_s),
        {.name = informationMemo, .kind = FieldKind::Memo, .caption = u"Outras Informações:"_s,
         .labelName = u"lbl_informacoesjogo"_s, .geometry = {16, 210, informationFullWidth, 76}},
        required({.name = u"edt_idiomajogo"_s, .caption = u"Idioma:"_s, .labelName = u"lbl_idiomajogo"_s,
                  .geometry = {16, 308, 136, 22}},
                 u"lbl_ast04jogo"_s),
        required({.name = u"edt_tamanhojogo"_s, .caption = u"Tamanho:"_s, .labelName = u"lbl_tamanhojogo"_s,
                  .geometry = {164, 308, 136, 22}},
                 u"lbl_ast05jogo"_s),
        required({.name = u"cbb_midiasjogo"_s, .kind = FieldKind::Combo, .caption = u"Midias:"_s,
                  .labelName = u"lbl_midiasjogo"_s,
                  .items = {u"1 CD"_s, u"2 CD's"_s, u"3 CD's"_s, u"4 CD's"_s, u"1 DVD"_s, u"2 DVD's"_s, u"3 DVD's"_s},
                  .geometry = {312, 308, 137, 22}},
                 u"lbl_ast06jogo"_s),
        required({.name = u"cbb_generojogo"_s, .kind = FieldKind::Combo, .caption = u"Gênero:"_s,
                  .labelName = u"lbl_generojogo"_s,
                  .items = {u"Ação"_s, u"Aventura"_s, u"Corrida"_s, u"Esporte"_s, u"Estratégia"_s, u"Infântil"_s,
                            u"Luta"_s, u"RPG"_s, u"Simulação"_s, u"Tiro"_s, u"Tabuleiro"_s, u"Outro"_s},
                  .geometry = {16, 352, 136, 22}},
                 u"lbl_ast07jogo"_s),
        {.name = u"edt_anojogo"_s, .caption = u"Ano de Lançamento:"_s, .labelName = u"lbl_anojogo"_s,
         .geometry = {164, 352, 136, 22}, .maxLength = 10},
        {.name = u"edt_fabricantejogo"_s, .caption = u"Fabricante:"_s, .labelName = u"lbl_fabricantejogo"_s,
         .geometry = {312, 352, 137, 22}},
        {.name = u"edt_trailerjogo"_s, .caption = u"Trailer:"_s, .labelName = u"lbl_trailerjogo"_s,
         .geometry = {16, 396, 212, 22}, .hint = u"Exemplo: [youtube]ID do Video[/youtube]"_s},
        {.name = u"edt_sitejogo"_s, .caption = u"Site Oficial:"_s, .labelName = u"lbl_sitejogo"_s,
         .initialText = address, .geometry = {244, 396, 205, 22}},
        required({.name = u"edt_screen01jogo"_s, .caption = u"ScreenShot 1"_s, .labelName = u"lbl_screen01jogo"_s,
                  .initialText = address, .geometry = {16, 440, 181, 22}, .uploadButton = u"BitBtn16"_s},
                 u"lbl_ast08jogo"_s),
        required({.name = u"edt_screen02jogo"_s, .caption = u"ScreenShot 2"_s, .labelName = u"lbl_screen02jogo"_s,
                  .initialText = address, .geometry = {244, 440, 181, 22}, .uploadButton = u"BitBtn17"_s},
                 u"lbl_ast09jogo"_s),
        {.name = u"edt_screen03jogo"_s, .caption = u"ScreenShot 3"_s, .labelName = u"lbl_screen03jogo"_s,
         .initialText = address, .geometry = {16, 484, 181, 22}, .uploadButton = u"BitBtn18"_s},
        {.name = u"edt_screen04jogo"_s, .caption = u"ScreenShot 4"_s, .labelName = u"lbl_screen04jogo"_s,
         .initialText = address, .geometry = {244, 484, 181, 22}, .uploadButton = u"BitBtn19"_s},
    };
    return fields;
}

} // namespace

TabDef makeGameTab()
{
    TabDef tab;
    tab.generateButton = u"btn_gerarjogo"_s;
    tab.clearButton = u"btn_limparjogo"_s;
    tab.noteName = u"lbl_preenjogo"_s;
    tab.fields = gameFields();
    // The sharing memo runs from 112 to 112 + 394 = 506, above the button row at y 520.
    tab.sharing = sharing::Section{
        .suffix = u"jogo"_s,
        .family = sharing::Family::FiveMode,
        .captionName = u"lbl_compartjogo"_s,
        .placement = {.selectorTop = 24, .memoTop = 112, .memoHeight = 394},
    };
    // The precheck adds the no-platform case to the checks; the rule is described on
    // checkPlatform.
    tab.precheck = checkPlatform;
    // Entries with a third element are conditional: the system edit and the configuration memo
    // carry isPc, and the console combo carries isConsole. The information memo, trailer, site,
    // year, maker and screenshots 3–4 are not listed. cbb_compartjogo is not among gameFields.
    tab.required = {
        {u"edt_nomejogo"_s, FieldTest::Filled},
        {systemField, FieldTest::Filled, isPc},
        {consoleField, FieldTest::Chosen, isConsole},
        {u"edt_posterjogo"_s, FieldTest::AddressFilled},
        {u"mem_descricaojogo"_s, FieldTest::FirstLineFilled},
        {configurationMemo, FieldTest::FirstLineFilled, isPc},
        {u"edt_idiomajogo"_s, FieldTest::Filled},
        {u"edt_tamanhojogo"_s, FieldTest::Filled},
        {u"cbb_midiasjogo"_s, FieldTest::Chosen},
        {u"cbb_generojogo"_s, FieldTest::Chosen},
        {u"edt_screen01jogo"_s, FieldTest::AddressFilled},
        {u"edt_screen02jogo"_s, FieldTest::AddressFilled},
        {u"cbb_compartjogo"_s, FieldTest::Chosen},
    };
    // Runs for every control and acts only on the two radios; see reactToPlatform.
    tab.react = reactToPlatform;
    // The platform first: its reaction shows the PC's fields.
    tab.lookup = LookupDef{
        .source = u"steam"_s,
        .fields = {{u"pc"_s, pcRadio},
                   {u"title"_s, u"edt_nomejogo"_s},
                   {u"system"_s, systemField},
                   {u"header"_s, u"edt_posterjogo"_s},
                   {u"description"_s, u"mem_descricaojogo"_s},
                   {u"requirements"_s, configurationMemo},
                   {u"languages"_s, u"edt_idiomajogo"_s},
                   {u"genres"_s, u"cbb_generojogo"_s},
                   {u"year"_s, u"edt_anojogo"_s},
                   {u"developer"_s, u"edt_fabricantejogo"_s},
                   {u"site"_s, u"edt_sitejogo"_s},
                   {u"screenshot1"_s, u"edt_screen01jogo"_s},
                   {u"screenshot2"_s, u"edt_screen02jogo"_s},
                   {u"screenshot3"_s, u"edt_screen03jogo"_s},
                   {u"screenshot4"_s, u"edt_screen04jogo"_s}},
        // In the button row, left of "Gerar Códigos": nothing else stands there.
        .button = u"btn_buscarjogo"_s,
        .buttonGeometry = {440, 520, 148, 28},
    };
    // The lookup maps only the PC radio and the system field, with no console key, so a filled
    // lookup sets up the PC layout.
    tab.compose = composeGame;
    // Runs after the fields are reset, so the hidden platform fields and the information memo's
    // width match the unchecked radios.
    tab.resetHook = resetPlatform;
    tab.resetFocus = u"edt_nomejogo"_s;
    return tab;
}
