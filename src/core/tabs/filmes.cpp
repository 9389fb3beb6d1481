// The movie post: title, poster and synopsis, screenshots, cast and credits,
// file and technical data, the optional notes and the Download block.
#include "core/tabs/tabs.h"

#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/group_header.h"
#include "core/post/topic_buffer.h"
#include "core/post/video_release.h"

namespace {

using namespace Qt::StringLiterals;

// Passed to the shared video_release helpers and used as the sharing section's and the video's
// suffix; every field name here ends with it.
const QString suffix = u"filme"_s;

// Appends the post line by line. The BBCode table tags are opened and closed across separate adds,
// so the order of these calls is the layout of the post.
void composeMovie(const Form &form, TopicBuffer &buffer)
{
    buffer.add(groupHeader(form));
    buffer.add(u"[b][size=5]"_s + form.text(u"edt_nomefilme"_s) + u"[/size][/b] [size=3]("_s
               + form.text(u"edt_nomeoriginalfilme"_s) + u")[/size]"_s);
    // The release line is written only when that field has text.
    if (filled(form, u"edt_releasefilme"_s))
        buffer.add(u"[i]Release: "_s + form.text(u"edt_releasefilme"_s) + u"[/i]"_s);
    // This line starts by closing a [td2col] and a [tr] it does not open, so it relies on the
    // header lines added before it; the [tdvtop] opened for the synopsis is closed by the next
    // add.
    buffer.add(u"[/td2col][/tr][tr][tdkv]Poster[/tdkv][tdkv]Sinopse[/tdkv][/tr][tr][tdposter][poster]"_s
               + form.text(u"edt_posterfilme"_s) + u"[/poster][/tdposter][tdvtop]"_s
               + form.text(u"mem_sinopsefilme"_s));
    // The first two screenshots are required fields, so they are always written here; the third
    // and fourth are left to addExtraScreenshots.
    buffer.add(u"[/tdvtop][/tr][tr][tdkv]ScreenShots[/tdkv][/tr][tr][tdvtop][center][shot]"_s
               + form.text(u"edt_screen01filme"_s) + u"[/shot] [shot]"_s + form.text(u"edt_screen02filme"_s)
               + u"[/shot]"_s);
    // An empty line separates the first two screenshots from the extra ones.
    buffer.addEmpty();
    video_release::addExtraScreenshots(form, buffer, suffix);
    buffer.add(u"Clique na imagem para ver em tamanho real[/center]"_s);
    // The [tdvtop] holding the cast is not closed in this function.
    buffer.add(u"[/tdvtop][/tr][tr][tdkv]Elenco[/tdkv][tdkv]Ficha Técnica[/tdkv][/tr][tr][tdvtop]"_s
               + form.text(u"mem_elencofilme"_s));
    video_release::addFileData(form, buffer, suffix);
    video_release::addTechnicalData(form, buffer, suffix);
    buffer.addEmpty();
    video_release::addInformationAndTrailer(form, buffer, suffix);
    video_release::addCuriosities(form, buffer, suffix);
}

QList<FieldDef> movieFields()
{
    // The poster and the four screenshot fields all start with this text.
    const QString address = defaultAddress.toString();
    // Fields that share the second geometry number sit in one row: 24, 68, 190, 268, 312, 356,
    // 400, 444, 488 and 524. The twelve with requiredMark carry the asterisk labels lbl_ast01filme
    // to lbl_ast12filme and match tab.required below. Only the name, synopsis, other-information
    // and curiosities fields are spell checked; the cast, the credits and every combo are not.
    return {
        {.name = u"edt_nomefilme"_s, .kind = FieldKind::BoldEdit, .caption = u"Nome do Filme:"_s,
         .labelName = u"lbl_nomefilme"_s, .requiredMark = true, .asteriskName = u"lbl_ast01filme"_s,
         .geometry = {16, 24, 264, 22}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"edt_nomeoriginalfilme"_s, .caption = u"Nome Original:"_s,
         .labelName = u"lbl_nomeoriginalfilme"_s, .geometry = {287, 24, 264, 22}},
        {.name = u"edt_posterfilme"_s, .caption = u"URL do Poster:"_s, .labelName = u"lbl_posterfilme"_s,
         .initialText = address, .requiredMark = true, .asteriskName = u"lbl_ast02filme"_s,
         .geometry = {558, 24, 233, 22}, .uploadButton = u"btn_uppfilme"_s, .onExit = OnExit::Self},
        {.name = u"mem_sinopsefilme"_s, .kind = FieldKind::Memo, .caption = u"Sinopse:"_s,
         .labelName = u"lbl_sinopsefilme"_s, .requiredMark = true, .asteriskName = u"lbl_ast03filme"_s,
         .geometry = {16, 68, 264, 100}, .onExit = OnExit::Self, .spellChecked = true},
        {.name = u"mem_elencofilme"_s, .kind = FieldKind::Memo, .caption = u"Elenco:"_s,
         .labelName = u"lbl_elencofilme"_s, .requiredMark = true, .asteriskName = u"lbl_ast04filme"_s,
         .geometry = {287, 68, 264, 100}, .onExit = OnExit::Self},
        {.name = u"mem_fichafilme"_s, .kind = FieldKind::Memo, .caption = u"Ficha Técnica:"_s,
         .labelName = u"lbl_fichafilme"_s, .requiredMark = true, .asteriskName = u"lbl_ast05filme"_s,
         .geometry = {558, 68, 264, 100}, .onExit = OnExit::Self},
        {.name = u"mem_informacoesfilme"_s, .kind = FieldKind::Memo, .caption = u"Outras Informações:"_s,
         .labelName = u"lbl_informacoesfilme"_s, .geometry = {16, 190, 440, 56}, .spellChecked = true},
        {.name = u"mem_curiosidadesfilme"_s, .kind = FieldKind::Memo, .caption = u"Curiosidades:"_s,
         .labelName = u"lbl_curiosidadesfilme"_s, .geometry = {472, 190, 350, 56}, .spellChecked = true},
        {.name = u"edt_releasefilme"_s, .caption = u"Release:"_s, .labelName = u"lbl_releasefilme"_s,
         .geometry = {16, 268, 212, 22}},
        {.name = u"cbb_qualidadefilme"_s, .kind = FieldKind::Combo, .caption = u"Qualidade:"_s,
         .labelName = u"lbl_qualidadefilme"_s,
         .items = {u"DVDRip"_s, u"DVDScreen"_s, u"DVD-R"_s, u"R5"_s, u"TeleCine"_s, u"TeleSync"_s, u"CAM"_s,
                   u"TVRip"_s, u"VHSRip"_s, u"Outro"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast06filme"_s, .geometry = {244, 268, 212, 22}, .onExit = OnExit::Self},
        {.name = u"cbb_midiasfilme"_s, .kind = FieldKind::Combo, .caption = u"Midias:"_s,
         .labelName = u"lbl_midiasfilme"_s,
         .items = {u"1 CD"_s, u"2 CD's"_s, u"3 CD's"_s, u"1 DVD"_s, u"2 DVD's"_s, u"3 DVD's"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast07filme"_s, .geometry = {472, 268, 170, 22}, .onExit = OnExit::Self},
        {.name = u"cbb_idiomafilme"_s, .kind = FieldKind::Combo, .caption = u"Idioma do Audio:"_s,
         .labelName = u"lbl_idiomafilme"_s,
         .items = {u"Português"_s, u"Inglês"_s, u"Português / Inglês"_s, u"Espanhol"_s, u"Italiano"_s,
                   u"Japonês"_s, u"Sem Fala"_s, u"Outro"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast08filme"_s, .geometry = {652, 268, 170, 22}, .onExit = OnExit::Self},
        {.name = u"edt_tamanhofilme"_s, .caption = u"Tamanho:"_s, .labelName = u"lbl_tamanhofilme"_s,
         .requiredMark = true, .asteriskName = u"lbl_ast09filme"_s, .geometry = {16, 312, 212, 22}, .onExit = OnExit::Self},
        {.name = u"edt_framefilme"_s, .caption = u"Frame Rate:"_s, .labelName = u"lbl_framefilme"_s,
         .geometry = {244, 312, 212, 22}},
        {.name = u"cbb_videocodecfilme"_s, .kind = FieldKind::Combo, .caption = u"Video Codec:"_s,
         .labelName = u"lbl_videocodecfilme"_s,
         .items = {u"XviD"_s, u"DivX"_s, u"RMVB"_s, u"x264"_s, u"Outro"_s}, .geometry = {472, 312, 170, 22}},
        {.name = u"cbb_audiocodecfilme"_s, .kind = FieldKind::Combo, .caption = u"Audio Codec:"_s,
         .labelName = u"lbl_audiocodecfilme"_s, .items = {u"MP3"_s, u"AC3"_s, u"AAC"_s, u"Outro"_s},
         .geometry = {652, 312, 170, 22}},
        {.name = u"edt_resolucaofilme"_s, .caption = u"Resolução:"_s, .labelName = u"lbl_resolucaofilme"_s,
         .geometry = {16, 356, 212, 22}},
        {.name = u"edt_trailerfilme"_s, .caption = u"Trailer:"_s, .labelName = u"lbl_trailerfilme"_s,
         .geometry = {244, 356, 212, 22}, .hint = u"Exemplo: [youtube]ID do Video[/youtube]"_s},
        {.name = u"cbb_formatofilme"_s, .kind = FieldKind::Combo, .caption = u"Formato da Tela:"_s,
         .labelName = u"lbl_formatofilme"_s,
         .items = {u"Tela Cheia (4x3)"_s, u"WideScreen (16x9)"_s, u"Outra"_s}, .geometry = {16, 400, 212, 22}, .onExit = OnExit::Self},
        {.name = u"cbb_legendafilme"_s, .kind = FieldKind::Combo, .caption = u"Legenda:"_s,
         .labelName = u"lbl_legendafilme"_s,
         .items = {u"Anexada ao Post"_s, u"No Arquivo"_s, u"Embutida"_s, u"Sem Legenda"_s},
         .requiredMark = true, .asteriskName = u"lbl_ast10filme"_s, .geometry = {244, 400, 212, 22}, .onExit = OnExit::Self},
        {.name = u"edt_screen01filme"_s, .caption = u"ScreenShot 1"_s, .labelName = u"lbl_screen01filme"_s,
         .initialText = address, .requiredMark = true, .asteriskName = u"lbl_ast11filme"_s,
         .geometry = {16, 444, 181, 22}, .uploadButton = u"BitBtn1"_s, .onExit = OnExit::Self},
        {.name = u"edt_screen02filme"_s, .caption = u"ScreenShot 2"_s, .labelName = u"lbl_screen02filme"_s,
         .initialText = address, .requiredMark = true, .asteriskName = u"lbl_ast12filme"_s,
         .geometry = {244, 444, 181, 22}, .uploadButton = u"BitBtn2"_s, .onExit = OnExit::Self},
        {.name = u"edt_screen03filme"_s, .caption = u"ScreenShot 3"_s, .labelName = u"lbl_screen03filme"_s,
         .initialText = address, .geometry = {16, 488, 181, 22}, .uploadButton = u"BitBtn3"_s, .onExit = OnExit::Self},
        {.name = u"edt_screen04filme"_s, .caption = u"ScreenShot 4"_s, .labelName = u"lbl_screen04filme"_s,
         .initialText = address, .geometry = {244, 488, 181, 22}, .uploadButton = u"BitBtn4"_s, .onExit = OnExit::Self},
        // Its action is the video-information fill-in's.
        {.name = u"btn_mediainfofilme"_s, .kind = FieldKind::Button, .caption = u"Obter Informações do Video"_s,
         .geometry = {16, 524, 212, 26}, .hint = u"Obter Informações do Video"_s},
    };
}

} // namespace

// Builds the movie tab's definition: its buttons, fields, sharing section, required tests, online
// lookup and compose function. All of these are tied together by field name, so a renamed field
// must be changed in every list.
TabDef makeMovieTab()
{
    TabDef tab;
    tab.generateButton = u"btn_gerarfilme"_s;
    tab.clearButton = u"btn_limparfilme"_s;
    tab.noteName = u"lbl_preenfilme"_s;
    // The synopsis, cast and credits memos are 30 pixels taller than the
    // other tabs' rows allow: the rest of the page moves down as much.
    tab.footTop = 550;
    tab.fields = movieFields();
    // memoTop 434 plus memoHeight 106 gives 540, just above the footTop of 550.
    tab.sharing = sharing::Section{
        .suffix = suffix,
        .family = sharing::Family::FiveMode,
        .captionName = u"lbt_compartilhamentofilme"_s,
        .placement = {.selectorTop = 356, .memoTop = 434, .memoHeight = 106, .formMemoWidth = 350},
    };
    tab.videoSuffix = suffix;
    // Thirteen fields must pass. The name and size must be Filled, the poster and first two
    // screenshots AddressFilled, the three memos FirstLineFilled, and the combos Chosen.
    // cbb_compartfilme is not among movieFields.
    tab.required = {
        {u"edt_nomefilme"_s, FieldTest::Filled},
        {u"edt_posterfilme"_s, FieldTest::AddressFilled},
        {u"mem_sinopsefilme"_s, FieldTest::FirstLineFilled},
        {u"mem_elencofilme"_s, FieldTest::FirstLineFilled},
        {u"mem_fichafilme"_s, FieldTest::FirstLineFilled},
        {u"cbb_qualidadefilme"_s, FieldTest::Chosen},
        {u"cbb_midiasfilme"_s, FieldTest::Chosen},
        {u"cbb_idiomafilme"_s, FieldTest::Chosen},
        {u"edt_tamanhofilme"_s, FieldTest::Filled},
        {u"cbb_legendafilme"_s, FieldTest::Chosen},
        {u"edt_screen01filme"_s, FieldTest::AddressFilled},
        {u"edt_screen02filme"_s, FieldTest::AddressFilled},
        {u"cbb_compartfilme"_s, FieldTest::Chosen},
    };
    // Maps each key of the "tmdb-movie" source to the field it fills; releases, combos and
    // screenshots are not filled by it. Its button shares the 524 row with the video-information
    // button.
    tab.lookup = LookupDef{
        .source = u"tmdb-movie"_s,
        .fields = {{u"title"_s, u"edt_nomefilme"_s},
                   {u"original_title"_s, u"edt_nomeoriginalfilme"_s},
                   {u"poster"_s, u"edt_posterfilme"_s},
                   {u"synopsis"_s, u"mem_sinopsefilme"_s},
                   {u"cast"_s, u"mem_elencofilme"_s},
                   {u"credits"_s, u"mem_fichafilme"_s},
                   {u"trailer"_s, u"edt_trailerfilme"_s}},
        .button = u"btn_buscarfilme"_s,
        .buttonGeometry = {244, 524, 181, 26},
    };
    // The tab's post text comes from composeMovie above.
    tab.compose = composeMovie;
    return tab;
}
