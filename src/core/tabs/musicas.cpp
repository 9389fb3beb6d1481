// The music album post: artist and album, cover beside the track list, the
// review, the CD's and the file's data, optional further information and the
// four-mode Download block.
#include "core/tabs/tabs.h"

#include "core/post/data_lines.h"
#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/group_header.h"
#include "core/post/official_site.h"
#include "core/post/topic_buffer.h"

namespace {

using namespace Qt::StringLiterals;

// The "Dados do CD" column: the genre, then what the member gave of the label,
// the year and the official site.
void addCdData(const Form &form, TopicBuffer &buffer)
{
    using When = DataLine::When;
    // The leading tags close the review cell opened in composeMusic. The genre is the combo's
    // text.
    buffer.add(u"[/td2col][/tr][tr][tdkv]Dados do CD[/tdkv][tdkv]Dados do Arquivo[/tdkv][/tr][tr][tdvtop]"_s
               + dataLine(u"Gênero", form.text(u"cbb_generomusica"_s)));
    // Both entries carry When::Filled; the official site follows them.
    addDataLines(form, buffer,
                 {{u"Gravadora", u"edt_gravadoramusica"_s, When::Filled},
                  {u"Ano de Lançamento", u"edt_anomusica"_s, When::Filled}});
    addOfficialSite(form, buffer, u"edt_sitemusica"_s);
}

void addFileData(const Form &form, TopicBuffer &buffer)
{
    using When = DataLine::When;
    // Closes the CD column and opens the file column with the media count.
    buffer.add(u"[/tdvtop][tdvtop]"_s + dataLine(u"Quantidade de Mídias", form.text(u"cbb_midiasmusica"_s)));
    // Tamanho, Áudio Codec and sharing type are always written; only Áudio Bitrate carries
    // When::Filled.
    addDataLines(form, buffer,
                 {{u"Tamanho", u"edt_tamanhomusica"_s},
                  {u"Áudio Codec", u"cbb_codecmusica"_s},
                  {u"Áudio Bitrate", u"edt_bitratemusica"_s, When::Filled},
                  {u"Tipo de Compartilhamento", u"cbb_compartmusica"_s}});
    // Closes the right column and the data row before the optional information section.
    buffer.add(u"[/tdvtop][/tr]"_s);
}

void composeMusic(const Form &form, TopicBuffer &buffer)
{
    // Each piece closes the cell the previous one opened; keep this order.
    buffer.add(groupHeader(form));
    // Written as "Artist - Album". Both fields are required, so the separator normally sits
    // between two names.
    buffer.add(u"[b][size=5]"_s + form.text(u"edt_nomemusica"_s) + u" - "_s + form.text(u"edt_albummusica"_s)
               + u"[/size][/b]"_s);
    // Leaves the track-list cell open; the review line closes it.
    buffer.add(u"[/td2col][/tr][tr][tdkv]Poster[/tdkv][tdkv]Faixas[/tdkv][/tr][tr][tdvtop][poster]"_s
               + form.text(u"edt_postermusica"_s) + u"[/poster][/tdvtop][tdvtop]"_s
               + form.text(u"mem_musicasmusica"_s));
    // Opens the full-width review cell, which addCdData closes with its leading [/td2col].
    buffer.add(u"[/tdvtop][/tr][tr][td2kv]Review[/td2kv][/tr][tr][td2col]"_s + form.text(u"mem_reviewmusica"_s));
    addCdData(form, buffer);
    addFileData(form, buffer);
    // Written only when the first line has text; a memo with a blank first line is dropped whole.
    if (firstLineFilled(form, u"mem_informacoesmusica"_s)) {
        buffer.add(u"[tr][td2kv]Outras Informações[/td2kv][/tr][tr][td2col]"_s
                   + form.text(u"mem_informacoesmusica"_s) + u"[/td2col][/tr]"_s);
    }
}

QList<FieldDef> musicFields()
{
    // Converted once and given as the initial text of the poster and the official site.
    const QString address = defaultAddress.toString();
    return {
        {.name = u"edt_nomemusica"_s, .kind = FieldKind::BoldEdit, .caption = u"Nome do Artista/Banda:"_s,
         .labelName = u"lbl_nomemusica"_s, .requiredMark = true, .asteriskName = u"lbl_ast01musica"_s,
         .geometry = {16, 24, 264, 22}, .onExit = OnExit::Self, .spellChecked = true},
        // The caption is written so on the form.
        {.name = u"edt_albummusica"_s, .caption = u"Ábum:"_s, .labelName = u"lbl_albummusica"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast02musica"_s, .geometry = {287, 24, 264, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_postermusica"_s, .caption = u"URL do Poster:"_s, .labelName = u"lbl_postermusica"_s,
         .initialText = address, .requiredMark = true, .asteriskName = u"lbl_ast03musica"_s,
         .geometry = {558, 24, 233, 22}, .uploadButton = u"btn_uppmusica"_s, .onExit = OnExit::Self},
        {.name = u"mem_reviewmusica"_s, .kind = FieldKind::Memo, .caption = u"Review:"_s,
         .labelName = u"lbl_reviewmusica"_s, .requiredMark = true, .asteriskName = u"lbl_ast04musica"_s,
         .geometry = {16, 68, 400, 140}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"mem_musicasmusica"_s, .kind = FieldKind::Memo, .caption = u"Músicas:"_s,
         .labelName = u"lbl_musicasmusica"_s, .requiredMark = true, .asteriskName = u"lbl_ast05musica"_s,
         .geometry = {422, 68, 400, 140}, .onExit = OnExit::Self},
        {.name = u"mem_informacoesmusica"_s, .kind = FieldKind::Memo, .caption = u"Outras Informações:"_s,
         .labelName = u"lbl_informacoesmusica"_s, .geometry = {16, 230, 806, 62}, .spellChecked = true},
        {.name = u"cbb_generomusica"_s, .kind = FieldKind::Combo, .caption = u"Gênero:"_s,
         .labelName = u"lbl_generomusica"_s,
         .items = {u"Axé"_s, u"Black Music"_s, u"Blues"_s, u"Forró"_s, u"Funk"_s, u"Jazz"_s, u"MPB"_s,
                   u"Música Eletrônica"_s, u"Pagode"_s, u"POP"_s, u"Reggae"_s, u"Religiosos"_s, u"Rock"_s,
                   u"Samba"_s, u"Sertanejo"_s, u"Trilha Sonora"_s, u"Outros"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast06musica"_s, .geometry = {16, 314, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_tamanhomusica"_s, .caption = u"Tamanho:"_s, .labelName = u"lbl_tamanhomusica"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast07musica"_s, .geometry = {244, 314, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"cbb_midiasmusica"_s, .kind = FieldKind::Combo, .caption = u"Midias:"_s,
         .labelName = u"lbl_midiasmusica"_s,
         .items = {u"1 CD"_s, u"2 CD's"_s, u"3 CD's"_s, u"4 CD's"_s, u"5 CD's"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast08musica"_s, .geometry = {472, 314, 170, 22},
         .onExit = OnExit::Self},
        {.name = u"cbb_codecmusica"_s, .kind = FieldKind::Combo, .caption = u"Áudio Codec:"_s,
         .labelName = u"lbl_codecmusica"_s, .items = {u"MP3"_s, u"AC3"_s, u"AAC"_s, u"Outro"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast09musica"_s, .geometry = {652, 314, 170, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_bitratemusica"_s, .caption = u"Áudio Bitrate:"_s, .labelName = u"lbl_bitratemusica"_s,
         .geometry = {16, 358, 212, 22}},
        {.name = u"edt_gravadoramusica"_s, .caption = u"Gravadora:"_s, .labelName = u"lbl_gravadoramusica"_s,
         .geometry = {244, 358, 212, 22}},
        {.name = u"edt_anomusica"_s, .caption = u"Ano de Lançamento:"_s, .labelName = u"lbl_anomusica"_s,
         .geometry = {16, 402, 212, 22}, .maxLength = 10},
        {.name = u"edt_sitemusica"_s, .caption = u"Site Oficial:"_s, .labelName = u"lbl_sitemusica"_s,
         .initialText = address, .geometry = {244, 402, 212, 22}},
    };
}

} // namespace

TabDef makeMusicTab()
{
    TabDef tab;
    tab.generateButton = u"btn_gerarmusica"_s;
    tab.clearButton = u"btn_limparmusica"_s;
    tab.noteName = u"lbl_preenmusica"_s;
    tab.fields = musicFields();
    // Selector top 358 matches the Bitrate/Gravadora row. The memo spans 436 to 436 + 74 = 510,
    // above the button row at y 520.
    tab.sharing = sharing::Section{
        .suffix = u"musica"_s,
        .family = sharing::Family::FourMode,
        .captionName = u"lbl_compartmusica"_s,
        .placement = {.selectorTop = 358, .memoTop = 436, .memoHeight = 74},
    };
    // Ten entries: the nine marked fields plus cbb_compartmusica, which is not among musicFields.
    // Bitrate, label, year, site and the information memo are optional.
    tab.required = {
        {u"edt_nomemusica"_s, FieldTest::Filled},
        {u"edt_albummusica"_s, FieldTest::Filled},
        {u"edt_postermusica"_s, FieldTest::AddressFilled},
        {u"mem_reviewmusica"_s, FieldTest::FirstLineFilled},
        {u"mem_musicasmusica"_s, FieldTest::FirstLineFilled},
        {u"cbb_generomusica"_s, FieldTest::Chosen},
        {u"edt_tamanhomusica"_s, FieldTest::Filled},
        {u"cbb_midiasmusica"_s, FieldTest::Chosen},
        {u"cbb_codecmusica"_s, FieldTest::Chosen},
        {u"cbb_compartmusica"_s, FieldTest::Chosen},
    };
    // Codec, bitrate, size, media count, review and the information memo are not filled by the
    // lookup.
    tab.lookup = LookupDef{
        .source = u"musicbrainz"_s,
        .fields = {{u"artist"_s, u"edt_nomemusica"_s},
                   {u"album"_s, u"edt_albummusica"_s},
                   {u"cover"_s, u"edt_postermusica"_s},
                   {u"tracks"_s, u"mem_musicasmusica"_s},
                   {u"genres"_s, u"cbb_generomusica"_s},
                   {u"label"_s, u"edt_gravadoramusica"_s},
                   {u"year"_s, u"edt_anomusica"_s},
                   {u"site"_s, u"edt_sitemusica"_s}},
        // In the button row, left of "Gerar Códigos": nothing else stands there.
        .button = u"btn_buscarmusica"_s,
        .buttonGeometry = {440, 520, 148, 28},
    };
    tab.compose = composeMusic;
    return tab;
}
