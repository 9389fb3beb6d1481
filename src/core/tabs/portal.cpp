// The portal's showcase block: three topics already on the forum side by
// side, each with its sharing mode, its type (chosen with seven radios that
// adapt the topic's type controls and fill its type list from the forum's
// category vocabularies), its image linked to the topic, its size and who
// posted it. No group header and no Download block.
#include "core/form/field_def.h"
#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/topic_buffer.h"

namespace {

using namespace Qt::StringLiterals;

// The three topics' control names end with their ordinal.
const QStringList ordinals = {u"primeiro"_s, u"segundo"_s, u"terceiro"_s};

QString named(QStringView stem, int topic)
{
    return stem.toString() + ordinals.at(topic);
}

// The sharing list's last item, whose mode the member describes in a text.
constexpr int multipleSharing = 6;

const QStringList sharingItems = {u"Selecione..."_s, u"torrent"_s, u"http"_s, u"pando"_s,
                                  u"ed2k"_s,         u"p2m"_s,     u"Multiplo"_s};
const QStringList platformItems = {u"Selecione..."_s, u"PC"_s,  u"PS 1"_s, u"PS 2"_s, u"PSP"_s,
                                   u"XBox"_s,         u"Wii"_s, u"Roms"_s, u"Outros"_s};

// The forum's category vocabularies, item by item; item 0 is the
// placeholder that the portal's check rejects.
const QStringList videoQualities = {u"Selecione..."_s, u"DVDRip"_s,   u"DVDScreen"_s, u"DVD-R"_s, u"RatDVD"_s,
                                    u"R5"_s,           u"HDTV"_s,     u"TeleCine"_s,  u"TeleSync"_s, u"CAM"_s,
                                    u"TVRip"_s,        u"VHSRip"_s,   u"Outro"_s};
const QStringList gameGenres = {u"Selecione..."_s, u"Ação"_s, u"Aventura"_s, u"Corrida"_s, u"Esporte"_s,
                                u"Estratégia"_s,   u"Infântil"_s, u"Luta"_s, u"RPG"_s, u"Simulação"_s,
                                u"Tiro"_s,         u"Tabuleiro"_s};
const QStringList musicGenres = {u"Selecione..."_s, u"Axé"_s,  u"Black"_s,     u"Forró"_s,      u"Sertanejo"_s,
                                 u"Funk"_s,         u"MPB"_s,  u"Eletrônica"_s, u"Pagode"_s,    u"Samba"_s,
                                 u"POP"_s,          u"Religiosos"_s, u"Reggae"_s, u"Rock"_s,     u"Trilha"_s,
                                 u"Outros"_s};
const QStringList softwareCategories = {u"Selecione..."_s, u"Imagem"_s,      u"Vídeo"_s,   u"Áudio"_s,
                                        u"Internet"_s,     u"Rede"_s,        u"Programação"_s, u"Drivers"_s,
                                        u"Operacional"_s,  u"Visual"_s,      u"Utilitário"_s, u"Escritório"_s,
                                        u"Segurança"_s,    u"Gravação"_s,    u"Diversos"_s};

// One type radio: what the post calls the type, the type label's caption
// and the vocabulary its list takes. "Outro" has no list: its name comes
// from the other-type text.
struct TopicType
{
    QString stem;         // the radio's name without its ordinal: "rdb_filme"
    QString caption;      // the radio's caption
    QString postName;     // the type's name line in the post
    QString listCaption;  // the type label's caption
    const QStringList *vocabulary = nullptr;
    bool hasPlatform = false;
};

// In the order the radios stand and the post tests them.
const QList<TopicType> &topicTypes()
{
    static const QList<TopicType> types = {
        {u"rdb_filme"_s, u"Filme"_s, u"Filme"_s, u"Qualidade:"_s, &videoQualities},
        {u"rdb_seriado"_s, u"Seriado"_s, u"Seriado"_s, u"Qualidade:"_s, &videoQualities},
        {u"rdb_programa"_s, u"Programa"_s, u"Programa"_s, u"Categoria:"_s, &softwareCategories},
        {u"rdb_jogo"_s, u"Jogo"_s, u"Jogo"_s, u"Gênero/Plataforma:"_s, &gameGenres, true},
        {u"rdb_musica"_s, u"Música"_s, u"Álbum Completo"_s, u"Gênero:"_s, &musicGenres},
        {u"rdb_show"_s, u"Show"_s, u"Show"_s, u"Qualidade:"_s, &videoQualities},
        {u"rdb_outro"_s, u"Outro"_s, {}, {}, nullptr},
    };
    return types;
}

// What the post's type lines put after the type's name: the label line and
// which list's text follows it.
QString typeLabelInPost(const TopicType &type)
{
    if (type.hasPlatform)
        return u"Gênero:"_s;
    return type.listCaption;
}

// --- The page ----------------------------------------------------------

const QString groupBoxCaptions[] = {u"Primeiro Tópico"_s, u"Segundo Tópico"_s, u"Terceiro Tópico"_s};
const QRect groupBoxPlaces[] = {{8, 4, 410, 252}, {426, 4, 410, 252}, {8, 262, 410, 252}};
const QString uploadButtons[] = {u"BitBtn29"_s, u"BitBtn30"_s, u"BitBtn31"_s};

// The radios in two rows, left of the multiple-sharing text: Filme, Seriado,
// Programa; Jogo, Música, Show, Outro.
QRect radioPlace(int index)
{
    static const int lefts[] = {10, 76, 158, 10, 76, 158, 232};
    static const int widths[] = {62, 78, 92, 62, 78, 70, 70};
    return {lefts[index], index < 3 ? 64 : 88, widths[index], 20};
}

QList<FieldDef> topicFields(int topic)
{
    const QString box = u"grb_"_s + ordinals.at(topic) + u"topico"_s;
    const QString address = defaultAddress.toString();
    QList<FieldDef> fields = {
        {.name = box, .kind = FieldKind::GroupBox, .caption = groupBoxCaptions[topic],
         .geometry = groupBoxPlaces[topic]},
        {.name = named(u"edt_titulo", topic), .kind = FieldKind::BoldEdit, .caption = u"Título:"_s,
         .labelName = named(u"lbl_titulo", topic), .geometry = {10, 36, 250, 22}, .onExit = OnExit::Self,
         .resetByHook = true, .maxLength = 40, .parent = box},
        {.name = named(u"cbb_compart", topic), .kind = FieldKind::Combo, .caption = u"Compartilhamento:"_s,
         .labelName = named(u"lbl_compart", topic), .items = sharingItems, .geometry = {270, 36, 125, 22},
         .onExit = OnExit::Self, .resetByHook = true, .parent = box, .initialIndex = 0},
        {.name = named(u"edt_multiplo", topic), .geometry = {270, 62, 125, 22},
         .hint = u"Exemplo: http/tor/pando"_s, .hidden = true, .onExit = OnExit::Self, .resetByHook = true,
         .parent = box},
    };
    for (int i = 0; i < topicTypes().size(); ++i) {
        const TopicType &type = topicTypes().at(i);
        fields.append({.name = named(type.stem, topic), .kind = FieldKind::Radio, .caption = type.caption,
                       .geometry = radioPlace(i), .resetByHook = true, .parent = box});
    }
    fields += {
        {.name = named(u"edt_outro", topic), .geometry = {210, 132, 185, 22}, .hidden = true, .resetByHook = true,
         .parent = box},
        {.name = named(u"lbl_tipo", topic), .kind = FieldKind::Label, .caption = u"Tipo:"_s,
         .geometry = {10, 114, 190, 16}, .hidden = true, .parent = box},
        {.name = named(u"cbb_tipo", topic), .kind = FieldKind::Combo, .geometry = {10, 132, 190, 22},
         .hidden = true, .onExit = OnExit::Self, .resetByHook = true, .parent = box},
        // "Limpar Campos" hides it and leaves its choice as it is.
        {.name = named(u"cbb_tipojogo", topic), .kind = FieldKind::Combo, .items = platformItems,
         .geometry = {210, 132, 185, 22}, .hidden = true, .keptOnReset = true, .resetByHook = true, .parent = box,
         .initialIndex = 0},
        {.name = named(u"edt_poster", topic), .caption = u"URL da Imagem:"_s, .labelName = named(u"lbl_poster", topic),
         .initialText = address, .geometry = {10, 176, 160, 22}, .uploadButton = uploadButtons[topic],
         .onExit = OnExit::Self, .resetByHook = true, .parent = box},
        {.name = named(u"edt_topico", topic), .caption = u"URL do Tópico:"_s, .labelName = named(u"lbl_topico", topic),
         .initialText = address, .geometry = {210, 176, 185, 22}, .onExit = OnExit::Self, .resetByHook = true,
         .parent = box},
        {.name = named(u"edt_tamanho", topic), .caption = u"Tamanho:"_s, .labelName = named(u"lbl_tamanho", topic),
         .geometry = {10, 220, 120, 22}, .onExit = OnExit::Self, .resetByHook = true, .maxLength = 10,
         .parent = box},
        {.name = named(u"edt_postado", topic), .caption = u"Postado por:"_s,
         .labelName = named(u"lbl_postado", topic), .geometry = {140, 220, 255, 22}, .onExit = OnExit::Self,
         .resetByHook = true, .parent = box},
    };
    return fields;
}

// The four lines of the instructions, each a bold label of its own. A line
// is wider than the room beside the topics, so that each wrapped apart and the
// text broke in the wrong places: the first label shows them all as one
// paragraph, and the other three keep their lines out of sight.
const QStringList instructionLines = {
    u"Preencha todos os campos e clique no botão Gerar Códigos."_s,
    u"Para elaborar os códigos para 6 tópicos, preencha 3 tópicos e"_s,
    u"copie os códigos e depois preencha mais 3 tópicos e copie os "_s,
    u"códigos e cole na frente dos códigos dos 3 anteriores."_s,
};

FieldDef instruction(const QString &name, const QString &text, const QRect &place, bool red = false)
{
    return {.name = name, .kind = FieldKind::Label, .caption = text, .geometry = place, .boldText = true,
            .redText = red};
}

QString instructionParagraph()
{
    QString paragraph;
    for (const QString &line : instructionLines)
        paragraph += (paragraph.isEmpty() || paragraph.endsWith(u' ') ? QString() : u" "_s) + line;
    return paragraph.simplified();
}

QList<FieldDef> portalFields()
{
    QList<FieldDef> fields = topicFields(0) + topicFields(1) + topicFields(2);
    fields += {
        instruction(u"lbl_observacao"_s, u"Observação:"_s, {434, 270, 400, 34}, true),
        instruction(u"lbl_observacao_1"_s, instructionParagraph(), {434, 306, 400, 84}),
    };
    for (int line = 1; line < instructionLines.size(); ++line) {
        FieldDef rest = instruction(u"lbl_observacao_"_s + QString::number(line + 1), instructionLines.at(line),
                                    {434, 306, 400, 34});
        rest.hidden = true;
        fields.append(rest);
    }
    return fields;
}

// --- Checks --------------------------------------------------------------

template<int topic> bool multipleSharingChosen(const Form &form)
{
    return form.selectedIndex(named(u"cbb_compart", topic)) == multipleSharing;
}

template<int topic> bool gameChecked(const Form &form)
{
    return form.isChecked(named(u"rdb_jogo", topic));
}

template<int topic> QList<RequiredField> topicChecks()
{
    return {
        {named(u"edt_titulo", topic), FieldTest::Filled},
        {named(u"cbb_compart", topic), FieldTest::NotPlaceholder},
        {named(u"edt_multiplo", topic), FieldTest::Filled, multipleSharingChosen<topic>},
        {named(u"cbb_tipo", topic), FieldTest::NotPlaceholder},
        {named(u"cbb_tipojogo", topic), FieldTest::NotPlaceholder, gameChecked<topic>},
        {named(u"edt_poster", topic), FieldTest::AddressFilled},
        {named(u"edt_topico", topic), FieldTest::AddressFilled},
        {named(u"edt_tamanho", topic), FieldTest::Filled},
        {named(u"edt_postado", topic), FieldTest::Filled},
    };
}

int topicOf(const QString &control)
{
    for (int topic = 0; topic < ordinals.size(); ++topic) {
        if (control.endsWith(ordinals.at(topic)))
            return topic;
    }
    return -1;
}

// A topic of type "Outro" keeps its type list hidden, and a list left on
// "Selecione..." by an earlier type still fails. It is shown with its label
// beside the other-type text, so that the member sees which topic failed and
// can pick an item; the next type radio clicked sets the view again.
void revealHiddenTypeList(Form &form, const QString &control)
{
    const int topic = topicOf(control);
    if (topic < 0 || control != named(u"cbb_tipo", topic) || form.isVisible(control))
        return;
    form.setVisible(named(u"lbl_tipo", topic), true);
    form.setVisible(control, true);
}

// --- Reactions -----------------------------------------------------------

void showTypeControls(Form &form, int topic, const TopicType &type)
{
    const bool other = type.vocabulary == nullptr;
    form.setVisible(named(u"lbl_tipo", topic), !other);
    form.setVisible(named(u"cbb_tipo", topic), !other);
    form.setVisible(named(u"cbb_tipojogo", topic), type.hasPlatform);
    form.setVisible(named(u"edt_outro", topic), other);
    if (other)
        return;
    form.setText(named(u"lbl_tipo", topic), type.listCaption);
    // Refilled even with the same vocabulary: a choice made under the
    // previous type is gone, and the placeholder is chosen.
    const QString list = named(u"cbb_tipo", topic);
    form.setItems(list, *type.vocabulary);
    form.setSelectedIndex(list, 0);
}

void reactToSharingList(Form &form, int topic)
{
    const int index = form.selectedIndex(named(u"cbb_compart", topic));
    if (index < 0)
        return; // a typed text leaves the multiple-sharing text as it is
    form.setVisible(named(u"edt_multiplo", topic), index == multipleSharing);
}

void reactToPortal(Form &form, const QString &control)
{
    const int topic = topicOf(control);
    if (topic < 0)
        return;
    if (control == named(u"cbb_compart", topic)) {
        reactToSharingList(form, topic);
        return;
    }
    for (const TopicType &type : topicTypes()) {
        if (control == named(type.stem, topic)) {
            showTypeControls(form, topic, type);
            return;
        }
    }
}

// --- Reset ---------------------------------------------------------------

void clearTopic(Form &form, int topic)
{
    form.setSelectedIndex(named(u"cbb_compart", topic), 0);
    const QString typeList = named(u"cbb_tipo", topic);
    if (!form.items(typeList).isEmpty())
        form.setSelectedIndex(typeList, 0);
    for (QStringView stem : {u"cbb_tipo", u"cbb_tipojogo", u"lbl_tipo", u"edt_multiplo", u"edt_outro"})
        form.setVisible(named(stem, topic), false);
    for (QStringView stem : {u"edt_titulo", u"edt_multiplo", u"edt_outro", u"edt_tamanho", u"edt_postado"})
        form.setText(named(stem, topic), {});
    form.setText(named(u"edt_poster", topic), defaultAddress.toString());
    form.setText(named(u"edt_topico", topic), defaultAddress.toString());
    for (const TopicType &type : topicTypes())
        form.setChecked(named(type.stem, topic), false);
}

void resetPortal(Form &form)
{
    for (int topic = 0; topic < ordinals.size(); ++topic)
        clearTopic(form, topic);
}

// --- The post --------------------------------------------------------------

QString bold(const QString &text)
{
    return u"[b]"_s + text + u"[/b]"_s;
}

void addTypeLines(const Form &form, TopicBuffer &buffer, int topic, const TopicType &type)
{
    if (!type.vocabulary) {
        // The third topic's label has no colon.
        buffer.add(topic == 2 ? u"Tipo"_s : u"Tipo:"_s);
        buffer.add(bold(form.text(named(u"edt_outro", topic))));
        return;
    }
    buffer.add(bold(type.postName));
    if (type.hasPlatform) {
        buffer.add(u"Plataforma:"_s);
        buffer.add(bold(form.text(named(u"cbb_tipojogo", topic))));
    }
    buffer.add(typeLabelInPost(type));
    buffer.add(bold(form.text(named(u"cbb_tipo", topic))));
}

void addTopicSection(const Form &form, TopicBuffer &buffer, int topic)
{
    const QString sharingList = named(u"cbb_compart", topic);
    if (form.selectedIndex(sharingList) == multipleSharing)
        buffer.add(bold(form.text(named(u"edt_multiplo", topic))));
    else
        buffer.add(bold(form.text(sharingList)));
    if (!form.isChecked(named(u"rdb_outro", topic)))
        buffer.add(u"Tipo:"_s);
    for (const TopicType &type : topicTypes()) {
        if (form.isChecked(named(type.stem, topic))) {
            addTypeLines(form, buffer, topic, type);
            break;
        }
    }
    buffer.add(u"Tamanho:"_s);
    buffer.add(bold(form.text(named(u"edt_tamanho", topic))));
}

// The cell that links to a topic and the image cell of the next.
QString linkThenImage(const Form &form, int topic)
{
    return u"[b][url="_s + form.text(named(u"edt_topico", topic))
        + u"][color=red]Tópico[/color][/url][/b][/align][/td][td][align=center][url="_s
        + form.text(named(u"edt_topico", topic + 1)) + u"][img]"_s + form.text(named(u"edt_poster", topic + 1))
        + u"[/img][/url][/align][/td][td][align=left]Modo:"_s;
}

QString postedBy(const Form &form, int topic)
{
    return u"[td4kv][color=\"#000000\"]Enviado por [/color][b][color=\"#FF0000\"]"_s
        + form.text(named(u"edt_postado", topic));
}

void composePortal(const Form &form, TopicBuffer &buffer)
{
    buffer.add(u"[table][center][tr][td3kv]"_s + form.text(u"edt_tituloprimeiro"_s) + u"[/td3kv][td3kv]"_s
               + form.text(u"edt_titulosegundo"_s) + u"[/td3kv][td3kv]"_s + form.text(u"edt_tituloterceiro"_s)
               + u"[/td3kv][/tr][tr][td][align=center][url="_s + form.text(u"edt_topicoprimeiro"_s) + u"][img]"_s
               + form.text(u"edt_posterprimeiro"_s) + u"[/img][/url][/align][/td][td][align=left]Modo:"_s);
    addTopicSection(form, buffer, 0);
    buffer.add(linkThenImage(form, 0));
    addTopicSection(form, buffer, 1);
    buffer.add(linkThenImage(form, 1));
    addTopicSection(form, buffer, 2);
    // The first two names close colour then bold, the third bold then colour.
    buffer.add(u"[b][url="_s + form.text(u"edt_topicoterceiro"_s)
               + u"][color=red]Tópico[/color][/url][/b][/align][/td][/tr][tr]"_s + postedBy(form, 0)
               + u"[/color][/b][/td4kv]"_s + postedBy(form, 1) + u"[/color][/b][/td4kv]"_s + postedBy(form, 2)
               + u"[/b][/color][/td4kv][/tr][/center][/table]"_s);
}

} // namespace

TabDef makePortalTab()
{
    TabDef tab;
    tab.generateButton = u"btn_gerarportal"_s;
    tab.clearButton = u"btn_limparportal"_s;
    tab.noteName = u"lbl_preenportal"_s;
    tab.noteText = u"Preenchimento obrigatório de todos os campos"_s;
    tab.fields = portalFields();
    tab.required = topicChecks<0>() + topicChecks<1>() + topicChecks<2>();
    tab.revealFailure = revealHiddenTypeList;
    tab.react = reactToPortal;
    tab.compose = composePortal;
    tab.resetHook = resetPortal;
    tab.resetFocus = u"edt_tituloprimeiro"_s;
    return tab;
}
