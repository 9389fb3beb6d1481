// The concert post: artist and show, poster and review, screenshots, songs
// and credits, file and technical data, the optional notes and the
// four-mode Download block.
#include "core/tabs/tabs.h"

#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/group_header.h"
#include "core/post/topic_buffer.h"
#include "core/post/video_release.h"

namespace {

using namespace Qt::StringLiterals;

// Every field name on this tab ends in "show", and the video-release helpers and the sharing
// section receive the same suffix.
const QString suffix = u"show"_s;

// Follows the series post's layout and call order, with four differences. The title line differs,
// the review replaces the synopsis, the songs replace the cast, and screenshots 3 and 4 are
// written here instead of by the shared helper. Tags still open on one line and close on a later
// one.
void composeConcert(const Form &form, TopicBuffer &buffer)
{
    buffer.add(groupHeader(form));
    // Artist and show are joined by a dash, with no smaller second part: "Banda X" and "Ao Vivo"
    // give [b][size=5]Banda X - Ao Vivo[/size][/b]. Both fields are in the required list.
    buffer.add(u"[b][size=5]"_s + form.text(u"edt_nomeshow"_s) + u" - "_s + form.text(u"edt_showshow"_s)
               + u"[/size][/b]"_s);
    // An empty release adds no line at all.
    if (filled(form, u"edt_releaseshow"_s))
        buffer.add(u"[i]Release: "_s + form.text(u"edt_releaseshow"_s) + u"[/i]"_s);
    // Closes the title cell. The review memo then fills the right cell of the poster row, which
    // stays open for the next add.
    buffer.add(u"[/td2col][/tr][tr][tdkv]Poster[/tdkv][tdkv]Review[/tdkv][/tr][tr][tdposter][poster]"_s
               + form.text(u"edt_postershow"_s) + u"[/poster][/tdposter][tdvtop]"_s
               + form.text(u"mem_reviewshow"_s));
    // Shots 1 and 2 are not in this tab's required list, and their text goes between the [shot]
    // tags exactly as the field holds it.
    buffer.add(u"[/tdvtop][/tr][tr][tdkv]ScreenShots[/tdkv][/tr][tr][tdvtop][center][shot]"_s
               + form.text(u"edt_screen01show"_s) + u"[/shot] [shot]"_s + form.text(u"edt_screen02show"_s)
               + u"[/shot]"_s);
    // Separates the two rows of shots.
    buffer.addEmpty();
    // Unlike the movie and the series, all four screenshots go in as typed,
    // even an untouched "http://".
    buffer.add(u"[shot]"_s + form.text(u"edt_screen03show"_s) + u"[/shot] [shot]"_s
               + form.text(u"edt_screen04show"_s) + u"[/shot]"_s);
    // Closes the [center] opened with the first two shots.
    buffer.add(u"Clique na imagem para ver em tamanho real[/center]"_s);
    // The songs memo takes the cast's place. Its cell stays open for the file data and technical
    // data appended next.
    buffer.add(u"[/tdvtop][/tr][tr][tdkv]Músicas[/tdkv][tdkv]Ficha Técnica[/tdkv][/tr][tr][tdvtop]"_s
               + form.text(u"mem_musicasshow"_s));
    video_release::addFileData(form, buffer, suffix);
    video_release::addTechnicalData(form, buffer, suffix);
    // A blank line before the information, trailer and curiosities sections, whose fields are all
    // absent from the required list.
    buffer.addEmpty();
    video_release::addInformationAndTrailer(form, buffer, suffix);
    // The curiosities end the body, as in the series post.
    video_release::addCuriosities(form, buffer, suffix);
}

// Only the twelve fields the generator can highlight paint themselves back;
// the screenshots are neither checked nor marked.
QList<FieldDef> concertFields()
{
    // Initial text for the poster edit and the four screenshot edits. Here only the poster is
    // tested with AddressFilled.
    const QString address = defaultAddress.toString();
    // Uses the same grid as the series form. The screenshot entries have no requiredMark, asterisk
    // label or onExit. The quality, media and language lists differ from the series form's.
    return {
        {.name = u"edt_nomeshow"_s, .kind = FieldKind::BoldEdit, .caption = u"Nome do Artistas/Banda:"_s,
         .labelName = u"lbl_nomeshow"_s, .requiredMark = true, .asteriskName = u"lbl_ast01show"_s,
         .geometry = {16, 24, 264, 22}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"edt_showshow"_s, .caption = u"Show:"_s, .labelName = u"lbl_showshow"_s, .requiredMark = true,
         .asteriskName = u"lbl_ast02show"_s, .geometry = {287, 24, 264, 22}, .onExit = OnExit::Self},
        {.name = u"edt_postershow"_s, .caption = u"URL do Poster:"_s, .labelName = u"lbl_postershow"_s,
         .initialText = address, .requiredMark = true, .asteriskName = u"lbl_ast03show"_s,
         .geometry = {558, 24, 233, 22}, .uploadButton = u"btn_uppshow"_s, .onExit = OnExit::Self},
        {.name = u"mem_reviewshow"_s, .kind = FieldKind::Memo, .caption = u"Review:"_s,
         .labelName = u"lbl_reviewshow"_s, .requiredMark = true, .asteriskName = u"lbl_ast04show"_s,
         .geometry = {16, 68, 264, 100}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"mem_musicasshow"_s, .kind = FieldKind::Memo, .caption = u"Músicas:"_s,
         .labelName = u"lbl_musicasshow"_s, .requiredMark = true, .asteriskName = u"lbl_ast05show"_s,
         .geometry = {287, 68, 264, 100}, .onExit = OnExit::Self},
        {.name = u"mem_fichashow"_s, .kind = FieldKind::Memo, .caption = u"Ficha Técnica:"_s,
         .labelName = u"lbl_fichashow"_s, .requiredMark = true, .asteriskName = u"lbl_ast06show"_s,
         .geometry = {558, 68, 264, 100}, .onExit = OnExit::Self},
        {.name = u"mem_informacoesshow"_s, .kind = FieldKind::Memo, .caption = u"Outras Informações:"_s,
         .labelName = u"lbl_informacoesshow"_s, .geometry = {16, 190, 440, 56}, .spellChecked = true},
        {.name = u"mem_curiosidadesshow"_s, .kind = FieldKind::Memo, .caption = u"Curiosidades:"_s,
         .labelName = u"lbl_curiosidadesshow"_s, .geometry = {472, 190, 350, 56}, .spellChecked = true},
        {.name = u"edt_releaseshow"_s, .caption = u"Release:"_s, .labelName = u"lbl_releaseshow"_s,
         .geometry = {16, 268, 212, 22}},
        {.name = u"cbb_qualidadeshow"_s, .kind = FieldKind::Combo, .caption = u"Qualidade:"_s,
         .labelName = u"lbl_qualidadeshow"_s,
         .items = {u"DVDRip"_s, u"DVDScreen"_s, u"DVD-R"_s, u"ratDVD"_s, u"TVRip"_s, u"VHSRip"_s, u"Outro"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast07show"_s, .geometry = {244, 268, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"cbb_midiasshow"_s, .kind = FieldKind::Combo, .caption = u"Midias:"_s,
         .labelName = u"lbl_midiasshow"_s,
         .items = {u"1 CD"_s, u"2 CD's"_s, u"3 CD's"_s, u"4 CD's"_s, u"1 DVD"_s, u"2 DVD's"_s, u"3 DVD's"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast08show"_s, .geometry = {472, 268, 170, 22},
         .onExit = OnExit::Self},
        {.name = u"cbb_idiomashow"_s, .kind = FieldKind::Combo, .caption = u"Idioma do Audio:"_s,
         .labelName = u"lbl_idiomashow"_s,
         .items = {u"Português"_s, u"Inglês"_s, u"Espanhol"_s, u"Italiano"_s, u"Japonês"_s, u"Outro"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast09show"_s, .geometry = {652, 268, 170, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_tamanhoshow"_s, .caption = u"Tamanho:"_s, .labelName = u"lbl_tamanhoshow"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast10show"_s, .geometry = {16, 312, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_frameshow"_s, .caption = u"Frame Rate:"_s, .labelName = u"lbl_frameshow"_s,
         .geometry = {244, 312, 212, 22}},
        {.name = u"cbb_videocodecshow"_s, .kind = FieldKind::Combo, .caption = u"Video Codec:"_s,
         .labelName = u"lbl_videocodecshow"_s,
         .items = {u"XviD"_s, u"DivX"_s, u"RMVB"_s, u"x264"_s, u"Outro"_s}, .geometry = {472, 312, 170, 22}},
        {.name = u"cbb_audiocodecshow"_s, .kind = FieldKind::Combo, .caption = u"Audio Codec:"_s,
         .labelName = u"lbl_audiocodecshow"_s, .items = {u"MP3"_s, u"AC3"_s, u"AAC"_s, u"Outro"_s},
         .geometry = {652, 312, 170, 22}},
        {.name = u"edt_resolucaoshow"_s, .caption = u"Resolução:"_s, .labelName = u"lbl_resolucaoshow"_s,
         .geometry = {16, 356, 212, 22}},
        {.name = u"edt_trailershow"_s, .caption = u"Trailer:"_s, .labelName = u"lbl_trailershow"_s,
         .geometry = {244, 356, 212, 22}, .hint = u"Exemplo: [youtube]ID do Video[/youtube]"_s},
        {.name = u"cbb_formatoshow"_s, .kind = FieldKind::Combo, .caption = u"Formato da Tela:"_s,
         .labelName = u"lbl_formatoshow"_s,
         .items = {u"Tela Cheia (4x3)"_s, u"WideScreen (16x9)"_s, u"Outra"_s}, .geometry = {16, 400, 212, 22}},
        {.name = u"cbb_legendashow"_s, .kind = FieldKind::Combo, .caption = u"Legenda:"_s,
         .labelName = u"lbl_legendashow"_s,
         .items = {u"Anexada ao Post"_s, u"No Arquivo"_s, u"Embutida"_s, u"Sem Legenda"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast11show"_s, .geometry = {244, 400, 212, 22},
         .onExit = OnExit::Self},
        {.name = u"edt_screen01show"_s, .caption = u"ScreenShot 1"_s, .labelName = u"lbl_screen01show"_s,
         .initialText = address, .geometry = {16, 444, 181, 22}, .uploadButton = u"BitBtn21"_s},
        {.name = u"edt_screen02show"_s, .caption = u"ScreenShot 2"_s, .labelName = u"lbl_screen02show"_s,
         .initialText = address, .geometry = {244, 444, 181, 22}, .uploadButton = u"BitBtn22"_s},
        {.name = u"edt_screen03show"_s, .caption = u"ScreenShot 3"_s, .labelName = u"lbl_screen03show"_s,
         .initialText = address, .geometry = {16, 488, 181, 22}, .uploadButton = u"BitBtn23"_s},
        {.name = u"edt_screen04show"_s, .caption = u"ScreenShot 4"_s, .labelName = u"lbl_screen04show"_s,
         .initialText = address, .geometry = {244, 488, 181, 22}, .uploadButton = u"BitBtn24"_s},
        // Its action is the video-information fill-in's.
        {.name = u"btn_mediainfoshow"_s, .kind = FieldKind::Button, .caption = u"Obter Informações do Video"_s,
         .geometry = {16, 524, 212, 26}, .hint = u"Obter Informações do Video"_s},
    };
}

} // namespace

// Builds this tab's part of the table. The registry's complete() adds the sheet name, caption,
// index and sharing controls once, for the whole run.
TabDef makeConcertTab()
{
    TabDef tab;
    tab.generateButton = u"btn_gerarshow"_s;
    tab.clearButton = u"btn_limparshow"_s;
    tab.noteName = u"lbl_preenshow"_s;
    // The synopsis, cast and credits memos are 30 pixels taller than the
    // other tabs' rows allow: the rest of the page moves down as much.
    tab.footTop = 550;
    tab.fields = concertFields();
    // Uses the four-mode family, where the series tab uses five. The placement numbers are the
    // same: the memo ends at 434 + 106 = 540, below footTop's 550.
    tab.sharing = sharing::Section{
        .suffix = suffix,
        .family = sharing::Family::FourMode,
        .captionName = u"lbl_compartshow"_s,
        .placement = {.selectorTop = 356, .memoTop = 434, .memoHeight = 106, .formMemoWidth = 351},
    };
    tab.videoSuffix = suffix;
    // Eleven entries match the eleven asterisk labels, plus cbb_compartshow from the sharing
    // section. No screenshot field is tested.
    tab.required = {
        {u"edt_nomeshow"_s, FieldTest::Filled},
        {u"edt_showshow"_s, FieldTest::Filled},
        {u"edt_postershow"_s, FieldTest::AddressFilled},
        {u"mem_reviewshow"_s, FieldTest::FirstLineFilled},
        {u"mem_musicasshow"_s, FieldTest::FirstLineFilled},
        {u"mem_fichashow"_s, FieldTest::FirstLineFilled},
        {u"cbb_qualidadeshow"_s, FieldTest::Chosen},
        {u"cbb_midiasshow"_s, FieldTest::Chosen},
        {u"cbb_idiomashow"_s, FieldTest::Chosen},
        {u"edt_tamanhoshow"_s, FieldTest::Filled},
        {u"cbb_legendashow"_s, FieldTest::Chosen},
        {u"cbb_compartshow"_s, FieldTest::Chosen},
    };
    // Unlike the series tab, this function assigns no lookup.
    tab.compose = composeConcert;
    return tab;
}
