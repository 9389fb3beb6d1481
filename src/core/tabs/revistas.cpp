// The magazine issue post: title and issue, cover beside the description,
// the magazine's and the file's data and the four-mode Download block.
#include "core/tabs/tabs.h"

#include "core/post/data_lines.h"
#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/group_header.h"
#include "core/post/topic_buffer.h"

namespace {

using namespace Qt::StringLiterals;

// The "Dados da Revista" column; the heading's "Genêro" is the post's own spelling.
void addMagazineData(const Form &form, TopicBuffer &buffer)
{
    using When = DataLine::When;
    // Opens the "Dados da Revista" heading row by first closing the description cell that
    // composeMagazine leaves open. The genre line comes first because it is always present.
    buffer.add(u"[/tdvtop][/tr][tr][tdkv]Dados da Revista[/tdkv][tdkv]Dados do Arquivo[/tdkv][/tr][tr][tdvtop]"_s
               + dataLine(u"Genêro", form.text(u"edt_generorev"_s)));
    // Only Idioma has no When value. Editora, Lançamento and Número de Páginas are When::Filled,
    // and none of them is in tab.required.
    addDataLines(form, buffer,
                 {{u"Idioma", u"cbb_idiomarev"_s},
                  {u"Editora", u"edt_editorarev"_s, When::Filled},
                  {u"Lançamento", u"edt_lancamentorev"_s, When::Filled},
                  {u"Número de Páginas", u"edt_paginasrev"_s, When::Filled}});
}

// The format line opens the right column, so it carries the column switch.
void addFileData(const Form &form, TopicBuffer &buffer)
{
    buffer.add(u"[/tdvtop][tdvtop]"_s + dataLine(u"Formato do Arquivo", form.text(u"edt_formatorev"_s)));
    // Both entries are required fields, and both are given without a When value.
    addDataLines(form, buffer,
                 {{u"Tamanho", u"edt_tamanhorev"_s}, {u"Tipo de Compartilhamento", u"cbb_compartrev"_s}});
    // The last markup composeMagazine writes. After this row closes, the post's table is not
    // continued here.
    buffer.add(u"[/tdvtop][/tr]"_s);
}

// The order follows the table: header, title line, poster and description row, then the two data
// columns. Each step closes the cell left open before it.
void composeMagazine(const Form &form, TopicBuffer &buffer)
{
    // The group header opens the post, as on the software tab.
    buffer.add(groupHeader(form));
    // " - Ed. " stays when there is no issue number.
    buffer.add(u"[b][size=5]"_s + form.text(u"edt_nomerev"_s) + u" - Ed. "_s + form.text(u"edt_edicaorev"_s)
               + u"[/size][/b]"_s);
    // The description's cell is headed "Sinopse", as on the book post.
    buffer.add(u"[/td2col][/tr][tr][tdkv]Poster[/tdkv][tdkv]Sinopse[/tdkv][/tr][tr][tdvtop][poster]"_s
               + form.text(u"edt_posterrev"_s) + u"[/poster][/tdvtop][tdvtop]"_s
               + form.text(u"mem_descricaorev"_s));
    addMagazineData(form, buffer);
    addFileData(form, buffer);
}

// Seven fields carry requiredMark, with asterisk labels lbl_ast01rev to lbl_ast07rev. Edição,
// Lançamento, Editora and Páginas have no mark and no exit handler. Lançamento is limited to 10
// characters.
QList<FieldDef> magazineFields()
{
    return {
        {.name = u"edt_nomerev"_s, .kind = FieldKind::BoldEdit, .caption = u"Nome da Revista:"_s,
         .labelName = u"lbl_nomerev"_s, .requiredMark = true, .asteriskName = u"lbl_ast01rev"_s,
         .geometry = {16, 24, 264, 22}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"edt_edicaorev"_s, .caption = u"Edição:"_s, .labelName = u"lbl_edicaorev"_s,
         .geometry = {287, 24, 264, 22}},
        // Its exit handler is also the news image field's.
        {.name = u"edt_posterrev"_s, .caption = u"URL da Capa:"_s, .labelName = u"lbl_posterrev"_s,
         .initialText = defaultAddress.toString(), .requiredMark = true, .asteriskName = u"lbl_ast02rev"_s,
         .geometry = {558, 24, 233, 22}, .uploadButton = u"btn_upprev"_s, .onExit = OnExit::Self},
        // Its exit handler is also the news comments field's.
        {.name = u"mem_descricaorev"_s, .kind = FieldKind::Memo, .caption = u"Descrição:"_s,
         .labelName = u"lbl_descricaorev"_s, .requiredMark = true, .asteriskName = u"lbl_ast03rev"_s,
         .geometry = {16, 68, 806, 150}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"edt_lancamentorev"_s, .caption = u"Lançamento:"_s, .labelName = u"lbl_lancamentorev"_s,
         .geometry = {16, 240, 212, 22}, .maxLength = 10},
        {.name = u"edt_editorarev"_s, .caption = u"Editora:"_s, .labelName = u"lbl_editorarev"_s,
         .geometry = {244, 240, 212, 22}},
        {.name = u"edt_generorev"_s, .caption = u"Gênero:"_s, .labelName = u"lbl_generorev"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast04rev"_s, .geometry = {472, 240, 170, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_paginasrev"_s, .caption = u"Número de Páginas:"_s, .labelName = u"lbl_paginasrev"_s,
         .geometry = {652, 240, 170, 22}},
        {.name = u"cbb_idiomarev"_s, .kind = FieldKind::Combo, .caption = u"Idioma:"_s,
         .labelName = u"lbl_idiomarev"_s,
         .items = {u"Português"_s, u"Inglês"_s, u"Espanhol"_s, u"Italiano"_s, u"Japonês"_s, u"Outro"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast05rev"_s, .geometry = {16, 284, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_formatorev"_s, .caption = u"Formato do Arquivo:"_s, .labelName = u"lbl_formatorev"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast06rev"_s, .geometry = {244, 284, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_tamanhorev"_s, .caption = u"Tamanho:"_s, .labelName = u"lbl_tamanhorev"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast07rev"_s, .geometry = {16, 328, 212, 22},
         .onExit = OnExit::Self},
    };
}

} // namespace

// Builds the magazine tab from its fields, the four-mode sharing section, the required checks and
// composeMagazine.
TabDef makeMagazineTab()
{
    TabDef tab;
    tab.generateButton = u"btn_gerarrev"_s;
    tab.clearButton = u"btn_limparrev"_s;
    tab.noteName = u"lbl_preenrev"_s;
    tab.fields = magazineFields();
    // selectorTop is 328, the same top as the Tamanho field. The memo runs from 404 to 404 + 106 =
    // 510.
    tab.sharing = sharing::Section{
        .suffix = u"rev"_s,
        .family = sharing::Family::FourMode,
        .captionName = u"lbl_compartrev"_s,
        .placement = {.selectorTop = 328, .memoTop = 404, .memoHeight = 106},
    };
    // The list holds the seven marked fields plus cbb_compartrev, which magazineFields does not
    // declare. Edição is absent, so the title may end in " - Ed. " with no number.
    tab.required = {
        {u"edt_nomerev"_s, FieldTest::Filled},
        {u"edt_posterrev"_s, FieldTest::AddressFilled},
        {u"mem_descricaorev"_s, FieldTest::FirstLineFilled},
        {u"edt_generorev"_s, FieldTest::Filled},
        {u"cbb_idiomarev"_s, FieldTest::Chosen},
        {u"edt_formatorev"_s, FieldTest::Filled},
        {u"edt_tamanhorev"_s, FieldTest::Filled},
        {u"cbb_compartrev"_s, FieldTest::Chosen},
    };
    // composeMagazine writes no Download block.
    tab.compose = composeMagazine;
    return tab;
}
