// The software post: title and version, poster and description, four
// screenshots, the program's and the file's data, the minimum configuration,
// the optional notes and the Download block.
#include "core/tabs/tabs.h"

#include "core/post/data_lines.h"
#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/group_header.h"
#include "core/post/official_site.h"
#include "core/post/topic_buffer.h"

namespace {

using namespace Qt::StringLiterals;

// Reads a control's text by a plain UTF-16 name, so the callers below can pass u"..." literals
// without building a QString first.
QString text(const Form &form, const char16_t *name)
{
    return form.text(QString::fromUtf16(name));
}

// The first line first closes the description cell that composeSoftware leaves open. It then adds
// the ScreenShots heading row and the four shot2 tags, one space apart. The td2col cell stays open
// for the caption line and is closed by addProgramData.
void addScreenshots(const Form &form, TopicBuffer &buffer)
{
    // All four are written, whatever they hold.
    buffer.add(u"[/tdvtop][/tr][tr][td2kv]ScreenShots[/td2kv][/tr][tr][td2col][shot2]"_s
               + text(form, u"edt_screen01programa") + u"[/shot2] [shot2]"_s + text(form, u"edt_screen02programa")
               + u"[/shot2] [shot2]"_s + text(form, u"edt_screen03programa") + u"[/shot2] [shot2]"_s
               + text(form, u"edt_screen04programa") + u"[/shot2]"_s);
    // Still inside the open screenshot cell, so the caption sits under the four images.
    buffer.add(u"Clique na imagem para ver em tamanho real"_s);
}

// The left column of the data block.
void addProgramData(const Form &form, TopicBuffer &buffer)
{
    using When = DataLine::When;
    // Closes the screenshot cell and row, adds the two-column heading row and opens the left
    // tdvtop cell. The function line is added together with that markup because it always comes
    // first in the column.
    buffer.add(u"[/td2col][/tr][tr][tdkv]Dados do Programa[/tdkv][tdkv]Dados do Arquivo[/tdkv][/tr][tr][tdvtop]"_s
               + dataLine(u"Função", text(form, u"edt_funcaoprograma")));
    // Fabricante is marked When::Filled, while the system and language entries are not. Fabricante
    // is also missing from tab.required, so it may be left empty.
    addDataLines(form, buffer,
                 {{u"Sistema Operacional", u"cbb_sistemaprograma"_s},
                  {u"Idioma(s)", u"edt_idiomaprograma"_s},
                  {u"Fabricante", u"edt_fabricanteprograma"_s, When::Filled}});
    // The official-site line comes last in the left column, after the data lines and before
    // addFileData closes the cell.
    addOfficialSite(form, buffer, u"edt_siteprograma"_s);
}

// The right column: the media line opens it when a quantity is chosen,
// otherwise the size line does.
void addFileData(const Form &form, TopicBuffer &buffer)
{
    // Built once because it goes in both branches; only its place changes.
    const QString size = dataLine(u"Tamanho", text(form, u"edt_tamanhoprograma"));
    // The media list has no placeholder item and is not in tab.required. For example, with "2
    // CD's" chosen the column reads Quantidade de Mídias, then Tamanho; with nothing chosen it
    // starts at Tamanho.
    if (chosen(form, u"cbb_midiasprograma"_s)) {
        // The "[/tdvtop][tdvtop]" switch from the left column to the right must go in front of
        // whichever line comes first, so each branch carries it.
        buffer.add(u"[/tdvtop][tdvtop]"_s + dataLine(u"Quantidade de Mídias", text(form, u"cbb_midiasprograma")));
        buffer.add(size);
    } else {
        buffer.add(u"[/tdvtop][tdvtop]"_s + size);
    }
    // cbb_compartprograma is not declared in softwareFields; this line reads it by name all the
    // same.
    buffer.add(dataLine(u"Tipo de Compartilhamento", text(form, u"cbb_compartprograma")));
    // Closes the right column and its row, so that the Configuração Mínima row in composeSoftware
    // can open a fresh [tr].
    buffer.add(u"[/tdvtop][/tr]"_s);
}

// Each add closes the cell that the previous step left open. Moving a step breaks the table
// nesting: poster row, then screenshots, then program data, then file data, then configuration and
// notes.
void composeSoftware(const Form &form, TopicBuffer &buffer)
{
    buffer.add(groupHeader(form));
    // Name in bold at size 5, then a space and the version at size 3. Both fields are required, so
    // neither part should be empty.
    buffer.add(u"[b][size=5]"_s + text(form, u"edt_nomeprograma") + u"[/size][/b] [size=3]"_s
               + text(form, u"edt_versaoprograma") + u"[/size]"_s);
    // Leaves the description's tdvtop cell open; addScreenshots closes it.
    buffer.add(u"[/td2col][/tr][tr][tdkv]Poster[/tdkv][tdkv]Descrição[/tdkv][/tr][tr][tdvtop][poster]"_s
               + text(form, u"edt_posterprograma") + u"[/poster][/tdvtop][tdvtop]"_s
               + text(form, u"mem_descricaoprograma"));
    addScreenshots(form, buffer);
    addProgramData(form, buffer);
    addFileData(form, buffer);
    // The configuration row opens and closes itself, with its text aligned left.
    buffer.add(u"[tr][td2kv]Configuração Mínima[/td2kv][/tr][tr][td2col][left]"_s
               + text(form, u"mem_configuracaoprograma") + u"[/left][/td2col][/tr]"_s);
    // The notes memo is optional. A blank first line drops the whole row, even when later lines
    // hold text.
    if (firstLineFilled(form, u"mem_informacoesprograma"_s))
        buffer.add(u"[tr][td2kv]Outras Informações[/td2kv][/tr][tr][td2col]"_s
                   + text(form, u"mem_informacoesprograma") + u"[/td2col][/tr]"_s);
}

// Used for the nine software fields that have an asterisk. Besides the mark and the asterisk
// label's name, it gives each of them an OnExit::Self handler.
FieldDef required(FieldDef field, const QString &asterisk)
{
    field.requiredMark = true;
    field.asteriskName = asterisk;
    field.onExit = OnExit::Self;
    return field;
}

QList<FieldDef> softwareFields()
{
    // Read once and used as the starting text of the poster, official-site and four screenshot
    // fields.
    const QString address = defaultAddress.toString();
    // No "Selecione..." item, unlike the portal's lists.
    const QStringList media = {u"1 CD"_s, u"2 CD's"_s, u"3 CD's"_s, u"4 CD's"_s, u"1 DVD"_s, u"2 DVD's"_s, u"3 DVD's"_s};
    return {
        required({.name = u"edt_nomeprograma"_s, .kind = FieldKind::BoldEdit, .caption = u"Nome do Programa:"_s,
                  .labelName = u"lbl_nomeprograma"_s, .geometry = {16, 24, 264, 22}, .spellChecked = true},
                 u"lbl_ast01programa"_s),
        required({.name = u"edt_versaoprograma"_s, .caption = u"Versão:"_s, .labelName = u"lbl_versaoprograma"_s,
                  .geometry = {288, 24, 168, 22}},
                 u"lbl_ast02programa"_s),
        required({.name = u"edt_posterprograma"_s, .caption = u"URL do Poster:"_s,
                  .labelName = u"lbl_posterprograma"_s, .initialText = address, .geometry = {16, 68, 409, 22},
                  .uploadButton = u"btn_uppprorama"_s},
                 u"lbl_ast03programa"_s),
        required({.name = u"mem_descricaoprograma"_s, .kind = FieldKind::Memo, .caption = u"Descrição:"_s,
                  .labelName = u"lbl_descricaoprograma"_s, .geometry = {16, 112, 440, 76}, .spellChecked = true},
                 u"lbl_ast04programa"_s),
        required({.name = u"mem_configuracaoprograma"_s, .kind = FieldKind::Memo,
                  .caption = u"Configuração Mínima:"_s, .labelName = u"lbl_configuracaoprograma"_s,
                  .geometry = {16, 210, 212, 76}},
                 u"lbl_ast05programa"_s),
        {.name = u"mem_informacoesprograma"_s, .kind = FieldKind::Memo, .caption = u"Outras Informações:"_s,
         .labelName = u"lbl_informacoesprograma"_s, .geometry = {244, 210, 212, 76}, .spellChecked = true},
        required({.name = u"edt_idiomaprograma"_s, .caption = u"Idioma:"_s, .labelName = u"lbl_idiomaprograma"_s,
                  .geometry = {16, 308, 136, 22}},
                 u"lbl_ast06programa"_s),
        required({.name = u"edt_tamanhoprograma"_s, .caption = u"Tamanho:"_s, .labelName = u"lbl_tamanhoprograma"_s,
                  .geometry = {168, 308, 136, 22}},
                 u"lbl_ast07programa"_s),
        {.name = u"cbb_midiasprograma"_s, .kind = FieldKind::Combo, .caption = u"Midias:"_s,
         .labelName = u"lbl_midiasprograma"_s, .items = media, .geometry = {320, 308, 136, 22},
         .onExit = OnExit::Self},
        required({.name = u"edt_funcaoprograma"_s, .caption = u"Função:"_s, .labelName = u"lbl_funcaoprograma"_s,
                  .geometry = {16, 352, 136, 22}},
                 u"lbl_ast08programa"_s),
        required({.name = u"cbb_sistemaprograma"_s, .kind = FieldKind::Combo, .caption = u"Sistema Operacional:"_s,
                  .labelName = u"lbl_sistemaprograma"_s,
                  .items = {u"Windows"_s, u"Linux"_s, u"Mac"_s, u"Outro"_s}, .geometry = {168, 352, 136, 22}},
                 u"lbl_ast09programa"_s),
        {.name = u"edt_fabricanteprograma"_s, .caption = u"Fabricante:"_s, .labelName = u"lbl_fabricanteprograma"_s,
         .geometry = {320, 352, 136, 22}},
        {.name = u"edt_siteprograma"_s, .caption = u"Site Oficial:"_s, .labelName = u"lbl_siteprograma"_s,
         .initialText = address, .geometry = {16, 396, 440, 22}},
        {.name = u"edt_screen01programa"_s, .caption = u"ScreenShot 1"_s, .labelName = u"lbl_screen01programa"_s,
         .initialText = address, .geometry = {16, 440, 181, 22}, .uploadButton = u"BitBtn11"_s},
        {.name = u"edt_screen02programa"_s, .caption = u"ScreenShot 2"_s, .labelName = u"lbl_screen02programa"_s,
         .initialText = address, .geometry = {244, 440, 181, 22}, .uploadButton = u"BitBtn12"_s},
        {.name = u"edt_screen03programa"_s, .caption = u"ScreenShot 3"_s, .labelName = u"lbl_screen03programa"_s,
         .initialText = address, .geometry = {16, 484, 181, 22}, .uploadButton = u"BitBtn13"_s},
        {.name = u"edt_screen04programa"_s, .caption = u"ScreenShot 4"_s, .labelName = u"lbl_screen04programa"_s,
         .initialText = address, .geometry = {244, 484, 181, 22}, .uploadButton = u"BitBtn14"_s},
    };
}

} // namespace

// Joins the fields, the five-mode sharing section, the required checks and composeSoftware into
// one tab definition.
TabDef makeSoftwareTab()
{
    TabDef tab;
    tab.generateButton = u"btn_gerarprograma"_s;
    tab.clearButton = u"btn_limparprograma"_s;
    tab.noteName = u"lbl_preenprograma"_s;
    tab.fields = softwareFields();
    // The memo spans from 112 to 112 + 394 = 506, which matches the bottom of the last screenshot
    // row (484 + 22).
    tab.sharing = sharing::Section{
        .suffix = u"programa"_s,
        .family = sharing::Family::FiveMode,
        .captionName = u"lbl_compartprograma"_s,
        .placement = {.selectorTop = 24, .memoTop = 112, .memoHeight = 394},
    };
    // The poster uses AddressFilled because it starts with the default address. The two memos need
    // only their first line. The two lists, system and sharing, must be Chosen. Fabricante, site,
    // media, notes and screenshots are not checked.
    tab.required = {
        {u"edt_nomeprograma"_s, FieldTest::Filled},
        {u"edt_versaoprograma"_s, FieldTest::Filled},
        {u"edt_posterprograma"_s, FieldTest::AddressFilled},
        {u"mem_descricaoprograma"_s, FieldTest::FirstLineFilled},
        {u"mem_configuracaoprograma"_s, FieldTest::FirstLineFilled},
        {u"edt_idiomaprograma"_s, FieldTest::Filled},
        {u"edt_tamanhoprograma"_s, FieldTest::Filled},
        {u"edt_funcaoprograma"_s, FieldTest::Filled},
        {u"cbb_sistemaprograma"_s, FieldTest::Chosen},
        {u"cbb_compartprograma"_s, FieldTest::Chosen},
    };
    // The Download block is not written by composeSoftware.
    tab.compose = composeSoftware;
    return tab;
}
