// The news post: a red headline, the text, an optional picture and author's
// comments, and the reporter's signature. No group header, no table around it.
#include "core/tabs/tabs.h"

#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/topic_buffer.h"

namespace {

using namespace Qt::StringLiterals;

void composeNews(const Form &form, TopicBuffer &buffer)
{
    // The headline is written centred, red, bold and size 5, outside any table.
    buffer.add(u"[center][color=\"#FF0000\"][b][size=5]"_s + form.text(u"edt_nomenot"_s)
               + u"[/size][/b][/color][/center]"_s);
    buffer.addEmpty();
    // The content memo goes in line by line, and blank lines pass through with the rest.
    buffer.addAllLines(form.text(u"mem_conteudonot"_s));
    buffer.addEmpty();
    if (addressFilled(form, u"edt_imagemnot"_s)) {
        buffer.add(u"[table][tr][td2kv]Imagem[/td2kv][/tr][/table][center][img]"_s
                   + form.text(u"edt_imagemnot"_s) + u"[/img][/center]"_s);
    }
    // Uses memoFilled, unlike the first-line test the required list applies to the content memo.
    if (memoFilled(form, u"mem_comentariosnot"_s)) {
        buffer.add(u"[table][tr][td2kv]Comentários do Autor do tópico[/td2kv][/tr][/table]"_s);
        buffer.addAllLines(form.text(u"mem_comentariosnot"_s));
    }
    // Two blank lines separate the body from the signature.
    buffer.addEmpty();
    buffer.addEmpty();
    // The signature reads edt_nick, which is not among this tab's fields, and is always written.
    buffer.add(u"[i]Notícia por Reporter:[/i] "_s + form.text(u"edt_nick"_s));
    if (filled(form, u"edt_fontenot"_s))
        buffer.add(u"[b]Fonte da notícia:[/b] "_s + form.text(u"edt_fontenot"_s));
    if (filled(form, u"edt_datanot"_s))
        buffer.add(u"[b]Data da notícia:[/b] "_s + form.text(u"edt_datanot"_s));
    if (addressFilled(form, u"edt_linknot"_s))
        buffer.add(u"[b]Link da notícia:[/b] "_s + form.text(u"edt_linknot"_s));
}

} // namespace

TabDef makeNewsTab()
{
    TabDef tab;
    tab.generateButton = u"btn_gerarnot"_s;
    tab.clearButton = u"btn_limparnot"_s;
    tab.noteName = u"Label18"_s;
    tab.fields = {
        {.name = u"edt_nomenot"_s, .kind = FieldKind::BoldEdit, .caption = u"Nome da Notícia:"_s,
         .labelName = u"lbl_nomenot"_s, .requiredMark = true, .asteriskName = u"lbl_ast35"_s,
         .geometry = {16, 28, 520, 22}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"edt_datanot"_s, .caption = u"Data da Notícia:"_s, .labelName = u"lbl_datanot"_s,
         .geometry = {556, 28, 264, 22}},
        {.name = u"edt_imagemnot"_s, .caption = u"URL de Imagem:"_s, .labelName = u"Label5"_s,
         .initialText = u"http://"_s, .geometry = {16, 76, 490, 22}, .uploadButton = u"btn_uppnot"_s,
         // Shares the magazine's poster exit handler: it clears that highlight, never its own.
         .onExit = OnExit::Others, .exitRepaints = {u"edt_posterrev"_s}},
        {.name = u"mem_conteudonot"_s, .kind = FieldKind::Memo, .caption = u"Conteúdo:"_s,
         .labelName = u"lbl_conteudonot"_s, .requiredMark = true, .asteriskName = u"Label15"_s,
         .geometry = {16, 124, 804, 190}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"mem_comentariosnot"_s, .kind = FieldKind::Memo,
         .caption = u"Comentários do autor do Tópico:"_s, .labelName = u"lbl_comentariosnot"_s,
         .geometry = {16, 340, 804, 110},
         // Shares the magazine's description exit handler, as the image field does.
         .onExit = OnExit::Others, .exitRepaints = {u"mem_descricaorev"_s}, .spellChecked = true},
        {.name = u"edt_fontenot"_s, .caption = u"Fonte da Notícia:"_s, .labelName = u"lbl_fonte"_s,
         .geometry = {16, 476, 390, 22}},
        {.name = u"edt_linknot"_s, .caption = u"Link da Notícia:"_s, .labelName = u"lbl_linknot"_s,
         .initialText = u"http://"_s, .geometry = {430, 476, 390, 22}},
    };
    // Only the headline and the content are required. This tab sets no sharing section, lookup,
    // precheck or reset hook.
    tab.required = {
        {u"edt_nomenot"_s, FieldTest::Filled},
        {u"mem_conteudonot"_s, FieldTest::FirstLineFilled},
    };
    tab.compose = composeNews;
    return tab;
}

