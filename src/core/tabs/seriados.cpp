// The series post: a season or an episode. The movie post's layout, with the
// season in the title line where the movie has its original name.
#include "core/tabs/tabs.h"

#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/group_header.h"
#include "core/post/topic_buffer.h"
#include "core/post/video_release.h"

namespace {

using namespace Qt::StringLiterals;

// Every field name on this tab ends in this word. The shared video-release helpers, the sharing
// section and videoSuffix all receive it too, so renaming it means renaming every field below
// along with it.
const QString suffix = u"seriado"_s;

// Appends the post line by line, so the call order is the order of the text. Tags opened on one
// line are closed on a later one: the [tdvtop] opened at the end of the poster row is closed at
// the start of the screenshot row. Moving or dropping a call leaves a tag unbalanced.
void composeSeries(const Form &form, TopicBuffer &buffer)
{
    // The header goes in first. The [/td2col] that starts the poster row closes the cell that the
    // header and title lines are written into, so no line in between may close or open a cell.
    buffer.add(groupHeader(form));
    // The name comes first, then the season in smaller type inside parentheses: "Série X" and
    // "Temporada 2" give [b][size=5]Série X[/size][/b] [size=3](Temporada 2)[/size]. An empty
    // season would still write "()"; the Filled test on edt_temporadaseriado in the required list
    // demands it.
    buffer.add(u"[b][size=5]"_s + form.text(u"edt_nomeseriado"_s) + u"[/size][/b] [size=3]("_s
               + form.text(u"edt_temporadaseriado"_s) + u")[/size]"_s);
    // An empty release adds no line at all, not even a blank one, so the poster row follows the
    // title directly.
    if (filled(form, u"edt_releaseseriado"_s))
        buffer.add(u"[i]Release: "_s + form.text(u"edt_releaseseriado"_s) + u"[/i]"_s);
    // Closes the title cell and opens the poster and synopsis row. The synopsis memo's [tdvtop]
    // cell stays open for the next add to close.
    buffer.add(u"[/td2col][/tr][tr][tdkv]Poster[/tdkv][tdkv]Sinopse[/tdkv][/tr][tr][tdposter][poster]"_s
               + form.text(u"edt_posterseriado"_s) + u"[/poster][/tdposter][tdvtop]"_s
               + form.text(u"mem_sinopseseriado"_s));
    // Only the two required screenshots go here, with no check, because their AddressFilled tests
    // are in the required list. The [center] opened here stays open through the extra shots.
    buffer.add(u"[/tdvtop][/tr][tr][tdkv]ScreenShots[/tdkv][/tr][tr][tdvtop][center][shot]"_s
               + form.text(u"edt_screen01seriado"_s) + u"[/shot] [shot]"_s + form.text(u"edt_screen02seriado"_s)
               + u"[/shot]"_s);
    // Separates the first pair of shots from whatever the extra-screenshot helper adds.
    buffer.addEmpty();
    // Screenshots 3 and 4 are optional and not written by this function; the shared helper is
    // handed this tab's suffix instead of field names.
    video_release::addExtraScreenshots(form, buffer, suffix);
    // Closes the [center] opened with the first two shots, so this caption sits under every
    // screenshot written.
    buffer.add(u"Clique na imagem para ver em tamanho real[/center]"_s);
    // Opens the cast and credits row and leaves the cast cell open. The file data and then the
    // technical data are appended after it, in that order.
    buffer.add(u"[/tdvtop][/tr][tr][tdkv]Elenco[/tdkv][tdkv]Ficha Técnica[/tdkv][/tr][tr][tdvtop]"_s
               + form.text(u"mem_elencoseriado"_s));
    video_release::addFileData(form, buffer, suffix);
    video_release::addTechnicalData(form, buffer, suffix);
    // A blank line before the information, trailer and curiosities sections, whose fields are all
    // absent from the required list.
    buffer.addEmpty();
    video_release::addInformationAndTrailer(form, buffer, suffix);
    // The last call, so the curiosities end the post body. Swapping it with the line above would
    // reorder those sections in the post.
    video_release::addCuriosities(form, buffer, suffix);
}

// Only the fields the generator can highlight paint themselves back.
QList<FieldDef> seriesFields()
{
    // Converted once and used as the initial text of the poster edit and all four screenshot
    // edits. Of these five, the poster and the first two shots are tested with AddressFilled.
    const QString address = defaultAddress.toString();
    // The geometries form a grid. Rows start at y 24, 68 and 190, then step by 44 from 268 to 488.
    // Columns start at x 16, 244 or 287, 472 or 558, and 652. Every entry with requiredMark also
    // names an asterisk label and has a test in tab.required. The sharing section's controls are
    // not listed here; the registry appends them after these.
    return {
        {.name = u"edt_nomeseriado"_s, .kind = FieldKind::BoldEdit, .caption = u"Nome da Série:"_s,
         .labelName = u"lbl_nomeseriado"_s, .requiredMark = true, .asteriskName = u"lbl_ast01seriado"_s,
         .geometry = {16, 24, 264, 22}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"edt_temporadaseriado"_s, .caption = u"Temporada/Episódio:"_s,
         .labelName = u"lbl_temporadaseriado"_s, .requiredMark = true, .asteriskName = u"lbl_ast02seriado"_s,
         .geometry = {287, 24, 264, 22}, .onExit = OnExit::Self},
        {.name = u"edt_posterseriado"_s, .caption = u"URL do Poster:"_s, .labelName = u"lbl_posterseriado"_s,
         .initialText = address, .requiredMark = true, .asteriskName = u"lbl_ast03seriado"_s,
         .geometry = {558, 24, 233, 22}, .uploadButton = u"btn_uppseriado"_s, .onExit = OnExit::Self},
        {.name = u"mem_sinopseseriado"_s, .kind = FieldKind::Memo, .caption = u"Sinopse:"_s,
         .labelName = u"lbl_sinopseseriado"_s, .requiredMark = true, .asteriskName = u"lbl_ast04seriado"_s,
         .geometry = {16, 68, 264, 100}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"mem_elencoseriado"_s, .kind = FieldKind::Memo, .caption = u"Elenco:"_s,
         .labelName = u"lbl_elencoseriado"_s, .requiredMark = true, .asteriskName = u"lbl_ast05seriado"_s,
         .geometry = {287, 68, 264, 100}, .onExit = OnExit::Self},
        {.name = u"mem_fichaseriado"_s, .kind = FieldKind::Memo, .caption = u"Ficha Técnica:"_s,
         .labelName = u"lbl_fichaseriado"_s, .requiredMark = true, .asteriskName = u"lbl_ast06seriado"_s,
         .geometry = {558, 68, 264, 100}, .onExit = OnExit::Self},
        {.name = u"mem_informacoesseriado"_s, .kind = FieldKind::Memo, .caption = u"Outras Informações:"_s,
         .labelName = u"lbl_informacoesseriado"_s, .geometry = {16, 190, 440, 56}, .spellChecked = true},
        {.name = u"mem_curiosidadesseriado"_s, .kind = FieldKind::Memo, .caption = u"Curiosidades:"_s,
         .labelName = u"lbl_curiosidadesseriado"_s, .geometry = {472, 190, 350, 56}, .spellChecked = true},
        {.name = u"edt_releaseseriado"_s, .caption = u"Release:"_s, .labelName = u"lbl_releaseseriado"_s,
         .geometry = {16, 268, 212, 22}},
        {.name = u"cbb_qualidadeseriado"_s, .kind = FieldKind::Combo, .caption = u"Qualidade:"_s,
         .labelName = u"lbl_qualidadeseriado"_s,
         .items = {u"DVDRip"_s, u"HDTV"_s, u"DVD-R"_s, u"TVRip"_s, u"VHSRip"_s, u"Outro"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast07seriado"_s, .geometry = {244, 268, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"cbb_midiasseriado"_s, .kind = FieldKind::Combo, .caption = u"Midias:"_s,
         .labelName = u"lbl_midiasseriado"_s,
         .items = {u"1 CD"_s, u"2 CD's"_s, u"3 CD's"_s, u"1 DVD"_s, u"2 DVD's"_s, u"3 DVD's"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast08seriado"_s, .geometry = {472, 268, 170, 22},
         .onExit = OnExit::Self},
        {.name = u"cbb_idiomaseriado"_s, .kind = FieldKind::Combo, .caption = u"Idioma do Audio:"_s,
         .labelName = u"lbl_idiomaseriado"_s,
         .items = {u"Português"_s, u"Inglês"_s, u"Português / Inglês"_s, u"Espanhol"_s, u"Italiano"_s,
                   u"Japonês"_s, u"Sem Fala"_s, u"Outro"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast09seriado"_s, .geometry = {652, 268, 170, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_tamanhoseriado"_s, .caption = u"Tamanho:"_s, .labelName = u"lbl_tamanhoseriado"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast10seriado"_s, .geometry = {16, 312, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_frameseriado"_s, .caption = u"Frame Rate:"_s, .labelName = u"lbl_frameseriado"_s,
         .geometry = {244, 312, 212, 22}},
        {.name = u"cbb_videocodecseriado"_s, .kind = FieldKind::Combo, .caption = u"Video Codec:"_s,
         .labelName = u"lbl_videocodecseriado"_s,
         .items = {u"XviD"_s, u"DivX"_s, u"RMVB"_s, u"x264"_s, u"Outro"_s}, .geometry = {472, 312, 170, 22}},
        {.name = u"cbb_audiocodecseriado"_s, .kind = FieldKind::Combo, .caption = u"Audio Codec:"_s,
         .labelName = u"lbl_audiocodecseriado"_s, .items = {u"MP3"_s, u"AC3"_s, u"AAC"_s, u"Outro"_s},
         .geometry = {652, 312, 170, 22}},
        {.name = u"edt_resolucaoseriado"_s, .caption = u"Resolução:"_s, .labelName = u"lbl_resolucaoseriado"_s,
         .geometry = {16, 356, 212, 22}},
        {.name = u"edt_trailerseriado"_s, .caption = u"Trailer:"_s, .labelName = u"lbl_trailerseriado"_s,
         .geometry = {244, 356, 212, 22}, .hint = u"Exemplo: [youtube]ID do Video[/youtube]"_s},
        {.name = u"cbb_formatoseriado"_s, .kind = FieldKind::Combo, .caption = u"Formato da Tela:"_s,
         .labelName = u"lbl_formatoseriado"_s,
         .items = {u"Tela Cheia (4x3)"_s, u"WideScreen (16x9)"_s, u"Outra"_s}, .geometry = {16, 400, 212, 22}},
        {.name = u"cbb_legendaseriado"_s, .kind = FieldKind::Combo, .caption = u"Legenda:"_s,
         .labelName = u"lbl_legendaseriado"_s,
         .items = {u"Anexada ao Post"_s, u"No Arquivo"_s, u"Embutida"_s, u"Sem Legenda"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast11seriado"_s, .geometry = {244, 400, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_screen01seriado"_s, .caption = u"ScreenShot 1"_s, .labelName = u"lbl_screen01seriado"_s,
         .initialText = address, .requiredMark = true, .asteriskName = u"lbl_ast12seriado"_s,
         .geometry = {16, 444, 181, 22}, .uploadButton = u"BitBtn6"_s, .onExit = OnExit::Self},
        {.name = u"edt_screen02seriado"_s, .caption = u"ScreenShot 2"_s, .labelName = u"lbl_screen02seriado"_s,
         .initialText = address, .requiredMark = true, .asteriskName = u"lbl_ast13seriado"_s,
         .geometry = {244, 444, 181, 22}, .uploadButton = u"BitBtn7"_s, .onExit = OnExit::Self},
        {.name = u"edt_screen03seriado"_s, .caption = u"ScreenShot 3"_s, .labelName = u"lbl_screen03seriado"_s,
         .initialText = address, .geometry = {16, 488, 181, 22}, .uploadButton = u"BitBtn8"_s},
        {.name = u"edt_screen04seriado"_s, .caption = u"ScreenShot 4"_s, .labelName = u"lbl_screen04seriado"_s,
         .initialText = address, .geometry = {244, 488, 181, 22}, .uploadButton = u"BitBtn9"_s},
        // Its action is the video-information fill-in's.
        {.name = u"btn_mediainfoseriado"_s, .kind = FieldKind::Button, .caption = u"Obter Informações do Video"_s,
         .geometry = {16, 524, 212, 26}, .hint = u"Obter Informações do Video"_s},
    };
}

} // namespace

// Fills only this tab's own part of the table. The registry's complete() then adds the sheet name,
// caption and index and appends the sharing controls. makeSheets calls this once, and the result
// is kept for the whole run.
TabDef makeSeriesTab()
{
    TabDef tab;
    tab.generateButton = u"btn_gerarseriado"_s;
    tab.clearButton = u"btn_limparseriado"_s;
    tab.noteName = u"lbl_preenseriado"_s;
    // The synopsis, cast and credits memos are 30 pixels taller than the
    // other tabs' rows allow: the rest of the page moves down as much.
    tab.footTop = 550;
    tab.fields = seriesFields();
    // Uses the five-mode family, where the concert tab uses four. Worked placement: the memo
    // starts at 434 and is 106 tall, so it ends at 540, 10 pixels above footTop. The selector's
    // top of 356 is the same as the resolution and trailer row's.
    tab.sharing = sharing::Section{
        .suffix = suffix,
        .family = sharing::Family::FiveMode,
        .captionName = u"lbl_compartseriado"_s,
        .placement = {.selectorTop = 356, .memoTop = 434, .memoHeight = 106, .formMemoWidth = 351},
    };
    // The same suffix that the sharing section and the video-release helpers receive.
    tab.videoSuffix = suffix;
    // The test follows the control's kind. Plain edits need Filled, the poster and screenshot
    // edits AddressFilled, memos a filled first line, and combos a choice. Thirteen entries match
    // the thirteen asterisk labels. The fourteenth, cbb_compartseriado, is the sharing selector,
    // which the registry appends and this file does not declare.
    tab.required = {
        {u"edt_nomeseriado"_s, FieldTest::Filled},
        {u"edt_temporadaseriado"_s, FieldTest::Filled},
        {u"edt_posterseriado"_s, FieldTest::AddressFilled},
        {u"mem_sinopseseriado"_s, FieldTest::FirstLineFilled},
        {u"mem_elencoseriado"_s, FieldTest::FirstLineFilled},
        {u"mem_fichaseriado"_s, FieldTest::FirstLineFilled},
        {u"cbb_qualidadeseriado"_s, FieldTest::Chosen},
        {u"cbb_midiasseriado"_s, FieldTest::Chosen},
        {u"cbb_idiomaseriado"_s, FieldTest::Chosen},
        {u"edt_tamanhoseriado"_s, FieldTest::Filled},
        {u"cbb_legendaseriado"_s, FieldTest::Chosen},
        {u"edt_screen01seriado"_s, FieldTest::AddressFilled},
        {u"edt_screen02seriado"_s, FieldTest::AddressFilled},
        {u"cbb_compartseriado"_s, FieldTest::Chosen},
    };
    // Maps each lookup result key to the field it fills, and "season" is among the mapped keys
    // alongside asksSeason. Worked placement: the button at x 244, y 524 sits right of the
    // information button, which starts at x 16, is 212 wide and so ends at 228.
    tab.lookup = LookupDef{
        .source = u"tmdb-tv"_s,
        .fields = {{u"title"_s, u"edt_nomeseriado"_s},
                   {u"season"_s, u"edt_temporadaseriado"_s},
                   {u"poster"_s, u"edt_posterseriado"_s},
                   {u"synopsis"_s, u"mem_sinopseseriado"_s},
                   {u"cast"_s, u"mem_elencoseriado"_s},
                   {u"credits"_s, u"mem_fichaseriado"_s},
                   {u"trailer"_s, u"edt_trailerseriado"_s}},
        .asksSeason = true,
        .button = u"btn_buscarseriado"_s,
        .buttonGeometry = {244, 524, 181, 26},
    };
    tab.compose = composeSeries;
    return tab;
}
