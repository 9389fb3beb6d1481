// The e-book post: title and edition, cover beside the synopsis, the book's
// and the file's data, optional further information and the four-mode
// Download block.
#include "core/tabs/tabs.h"

#include "core/post/data_lines.h"
#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/group_header.h"
#include "core/post/topic_buffer.h"

namespace {

using namespace Qt::StringLiterals;

// The "Dados do E-Book" column; the heading's "Genêro" is the post's own spelling.
void addBookData(const Form &form, TopicBuffer &buffer)
{
    using When = DataLine::When;
    // The leading tags close the synopsis cell that composeBook opened. The genre comes from a
    // free-text edit, not a combo.
    buffer.add(u"[/tdvtop][/tr][tr][tdkv]Dados do E-Book[/tdkv][tdkv]Dados do Arquivo[/tdkv][/tr][tr][tdvtop]"_s
               + dataLine(u"Genêro", form.text(u"edt_generoebook"_s)));
    // Idioma and Autor are always written; Editora, Ano de Lançamento and Número de Páginas carry
    // When::Filled.
    addDataLines(form, buffer,
                 {{u"Idioma", u"cbb_idiomaebook"_s},
                  {u"Autor", u"edt_autorebook"_s},
                  {u"Editora", u"edt_editoraebook"_s, When::Filled},
                  {u"Ano de Lançamento", u"edt_anoebook"_s, When::Filled},
                  {u"Número de Páginas", u"edt_paginasebook"_s, When::Filled}});
}

void addFileData(const Form &form, TopicBuffer &buffer)
{
    // Closes the left column and opens the right one with the file format.
    buffer.add(u"[/tdvtop][tdvtop]"_s + dataLine(u"Formato do Arquivo", form.text(u"edt_formatoebook"_s)));
    addDataLines(form, buffer,
                 {{u"Tamanho", u"edt_tamanhoebook"_s}, {u"Tipo de Compartilhamento", u"cbb_compartebook"_s}});
    // Closes the right column and the data row, so the optional section begins a new row.
    buffer.add(u"[/tdvtop][/tr]"_s);
}

void composeBook(const Form &form, TopicBuffer &buffer)
{
    // As in the other posts, each piece closes the cell the previous one opened; keep this order.
    buffer.add(groupHeader(form));
    // The space stays when there is no edition.
    buffer.add(u"[b][size=5]"_s + form.text(u"edt_nomeebook"_s) + u" "_s + form.text(u"edt_edicaoebook"_s)
               + u"[/size][/b]"_s);
    // Leaves the synopsis cell open for addBookData to close. There is no screenshot block between
    // them, unlike the game post.
    buffer.add(u"[/td2col][/tr][tr][tdkv]Poster[/tdkv][tdkv]Sinopse[/tdkv][/tr][tr][tdvtop][poster]"_s
               + form.text(u"edt_posterebook"_s) + u"[/poster][/tdvtop][tdvtop]"_s
               + form.text(u"mem_sinopseebook"_s));
    addBookData(form, buffer);
    addFileData(form, buffer);
    // Same first-line test the required list applies to the synopsis. If the first line is empty
    // the section is left out, even when later lines hold text.
    if (firstLineFilled(form, u"mem_informacoesebook"_s)) {
        buffer.add(u"[tr][td2kv]Outras Informações[/td2kv][/tr][tr][td2col]"_s
                   + form.text(u"mem_informacoesebook"_s) + u"[/td2col][/tr]"_s);
    }
}

QList<FieldDef> bookFields()
{
    // Each required field spells out requiredMark, its asterisk label and OnExit::Self. These
    // marks should agree with the required list in makeBookTab.
    return {
        {.name = u"edt_nomeebook"_s, .kind = FieldKind::BoldEdit, .caption = u"Nome do Livro:"_s,
         .labelName = u"lbl_nomeebook"_s, .requiredMark = true, .asteriskName = u"lbl_ast01ebook"_s,
         .geometry = {16, 24, 264, 22}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"edt_edicaoebook"_s, .caption = u"Edição:"_s, .labelName = u"lbl_edicaoebook"_s,
         .geometry = {287, 24, 264, 22}},
        {.name = u"edt_posterebook"_s, .caption = u"URL da Capa:"_s, .labelName = u"lbl_posterebook"_s,
         .initialText = defaultAddress.toString(), .requiredMark = true, .asteriskName = u"lbl_ast02ebook"_s,
         .geometry = {558, 24, 233, 22}, .uploadButton = u"btn_upplivro"_s, .onExit = OnExit::Self},
        {.name = u"mem_sinopseebook"_s, .kind = FieldKind::Memo, .caption = u"Sinopse:"_s,
         .labelName = u"lbl_sinopseebook"_s, .requiredMark = true, .asteriskName = u"lbl_ast03ebook"_s,
         .geometry = {16, 68, 400, 150}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"mem_informacoesebook"_s, .kind = FieldKind::Memo, .caption = u"Outras Informações:"_s,
         .labelName = u"lbl_informacoesebook"_s, .geometry = {422, 68, 400, 150}, .spellChecked = true},
        {.name = u"edt_anoebook"_s, .caption = u"Ano de Lançamento:"_s, .labelName = u"lbl_anoebook"_s,
         .geometry = {16, 240, 212, 22}, .maxLength = 10},
        {.name = u"edt_editoraebook"_s, .caption = u"Editora:"_s, .labelName = u"lbl_editoraebook"_s,
         .geometry = {244, 240, 212, 22}},
        {.name = u"edt_autorebook"_s, .caption = u"Autor:"_s, .labelName = u"lbl_autorebook"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast04ebook"_s, .geometry = {472, 240, 350, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_generoebook"_s, .caption = u"Gênero:"_s, .labelName = u"lbl_generoebook"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast05ebook"_s, .geometry = {16, 284, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"cbb_idiomaebook"_s, .kind = FieldKind::Combo, .caption = u"Idioma:"_s,
         .labelName = u"lbl_idiomaebook"_s,
         .items = {u"Português"_s, u"Inglês"_s, u"Espanhol"_s, u"Italiano"_s, u"Japonês"_s, u"Outro"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast06ebook"_s, .geometry = {244, 284, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_paginasebook"_s, .caption = u"Número de Páginas:"_s, .labelName = u"lbl_paginasebook"_s,
         .geometry = {472, 284, 170, 22}},
        {.name = u"edt_formatoebook"_s, .caption = u"Formato do Arquivo:"_s, .labelName = u"lbl_formatoebook"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast07ebook"_s, .geometry = {652, 284, 170, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_tamanhoebook"_s, .caption = u"Tamanho:"_s, .labelName = u"lbl_tamanhoebook"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast08ebook"_s, .geometry = {16, 328, 212, 22},
         .onExit = OnExit::Self},
    };
}

} // namespace

TabDef makeBookTab()
{
    TabDef tab;
    tab.generateButton = u"btn_gerarebook"_s;
    tab.clearButton = u"btn_limparebook"_s;
    tab.noteName = u"lbl_preenebook"_s;
    tab.fields = bookFields();
    // Selector top 328 matches the Tamanho row. The memo spans 404 to 404 + 106 = 510, just above
    // the button row at y 520.
    tab.sharing = sharing::Section{
        .suffix = u"ebook"_s,
        .family = sharing::Family::FourMode,
        .captionName = u"lbl_compartebook"_s,
        .placement = {.selectorTop = 328, .memoTop = 404, .memoHeight = 106},
    };
    // Nine entries: the eight marked fields plus cbb_compartebook, which is not among bookFields.
    // Edition, year, publisher, pages and the information memo are optional.
    tab.required = {
        {u"edt_nomeebook"_s, FieldTest::Filled},
        {u"edt_posterebook"_s, FieldTest::AddressFilled},
        {u"mem_sinopseebook"_s, FieldTest::FirstLineFilled},
        {u"edt_autorebook"_s, FieldTest::Filled},
        {u"edt_generoebook"_s, FieldTest::Filled},
        {u"cbb_idiomaebook"_s, FieldTest::Chosen},
        {u"edt_formatoebook"_s, FieldTest::Filled},
        {u"edt_tamanhoebook"_s, FieldTest::Filled},
        {u"cbb_compartebook"_s, FieldTest::Chosen},
    };
    // The lookup fills nine fields. Edition, file format, size and the information memo are always
    // typed by hand.
    tab.lookup = LookupDef{
        .source = u"googlebooks"_s,
        .fields = {{u"title"_s, u"edt_nomeebook"_s},
                   {u"cover"_s, u"edt_posterebook"_s},
                   {u"synopsis"_s, u"mem_sinopseebook"_s},
                   {u"year"_s, u"edt_anoebook"_s},
                   {u"publisher"_s, u"edt_editoraebook"_s},
                   {u"authors"_s, u"edt_autorebook"_s},
                   {u"genre"_s, u"edt_generoebook"_s},
                   {u"language"_s, u"cbb_idiomaebook"_s},
                   {u"pages"_s, u"edt_paginasebook"_s}},
        // In the button row, left of "Gerar Códigos": nothing else stands there.
        .button = u"btn_buscarebook"_s,
        .buttonGeometry = {440, 520, 148, 28},
    };
    // The book tab sets no precheck, reaction or reset hook.
    tab.compose = composeBook;
    return tab;
}
