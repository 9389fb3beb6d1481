#include "core/post/video_release.h"

#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/topic_buffer.h"

namespace video_release {

using namespace Qt::StringLiterals;

void addExtraScreenshots(const Form &form, TopicBuffer &buffer, const QString &suffix)
{
    const QString third = u"edt_screen03"_s + suffix;
    const QString fourth = u"edt_screen04"_s + suffix;
    if (!addressFilled(form, third))
        return;
    QString line = u"[shot]"_s + form.text(third) + u"[/shot]"_s;
    if (addressFilled(form, fourth))
        line += u" [shot]"_s + form.text(fourth) + u"[/shot]"_s;
    buffer.add(line);
}

void addFileData(const Form &form, TopicBuffer &buffer, const QString &suffix)
{
    const auto value = [&](QStringView stem) { return form.text(stem.toString() + suffix); };
    buffer.add(u"[/tdvtop][tdvtop]"_s + value(u"mem_ficha")
               + u"[/tdvtop][/tr][tr][tdkv]Dados do Arquivo[/tdkv][tdkv]Dados Técnicos[/tdkv][/tr][tr][tdvtop]"
                 "[b]Quantidade de Mídias:[/b] "_s
               + value(u"cbb_midias"));
    buffer.add(u"[b]Tamanho:[/b] "_s + value(u"edt_tamanho"));
    buffer.add(u"[b]Idioma do Audio:[/b] "_s + value(u"cbb_idioma"));
    buffer.add(u"[b]Legendas:[/b] "_s + value(u"cbb_legenda"));
    buffer.add(u"[b]Tipo de Compartilhamento:[/b] "_s + value(u"cbb_compart"));
}

void addTechnicalData(const Form &form, TopicBuffer &buffer, const QString &suffix)
{
    // A QString, not the builder: the builder would refer to a dead temporary.
    const auto name = [&suffix](QStringView stem) -> QString { return stem.toString() + suffix; };
    buffer.add(u"[/tdvtop][tdvtop][b]Qualidade do Vídeo:[/b] "_s + form.text(name(u"cbb_qualidade")));
    if (chosen(form, name(u"cbb_videocodec")))
        buffer.add(u"[b]Vídeo Codec:[/b] "_s + form.text(name(u"cbb_videocodec")));
    if (chosen(form, name(u"cbb_audiocodec")))
        buffer.add(u"[b]Audio Codec:[/b] "_s + form.text(name(u"cbb_audiocodec")));
    if (filled(form, name(u"edt_resolucao")))
        buffer.add(u"[b]Resolução:[/b] "_s + form.text(name(u"edt_resolucao")));
    if (chosen(form, name(u"cbb_formato")))
        buffer.add(u"[b]Formato de Tela:[/b] "_s + form.text(name(u"cbb_formato")));
    if (filled(form, name(u"edt_frame")))
        buffer.add(u"[b]Frame Rate:[/b] "_s + form.text(name(u"edt_frame")));
    buffer.add(u"[/tdvtop][/tr]"_s);
}

void addInformationAndTrailer(const Form &form, TopicBuffer &buffer, const QString &suffix)
{
    const QString informationName = u"mem_informacoes"_s + suffix;
    const QString trailerName = u"edt_trailer"_s + suffix;
    const bool hasInformation = firstLineFilled(form, informationName);
    const bool hasTrailer = filled(form, trailerName);
    const QString trailer = form.text(trailerName);
    const QString informationCell =
        u"[tr][td2kv]Outras Informações[/td2kv][/tr][tr][td2col]"_s + form.text(informationName);
    if (hasInformation && hasTrailer) {
        buffer.add(informationCell);
        buffer.add(trailer + u"[/td2col][/tr]"_s);
    } else if (hasInformation) {
        buffer.add(informationCell + u"[/td2col][/tr]"_s);
    } else if (hasTrailer) {
        buffer.add(u"[tr][td2kv]Trailer[/td2kv][/tr][tr][td2col]"_s + trailer + u"[/td2col][/tr]"_s);
    }
}

void addCuriosities(const Form &form, TopicBuffer &buffer, const QString &suffix)
{
    const QString name = u"mem_curiosidades"_s + suffix;
    if (!firstLineFilled(form, name))
        return;
    buffer.add(u"[tr][td2kv]Curiosidades[/td2kv][/tr][tr][td2col]"_s + form.text(name) + u"[/td2col][/tr]"_s);
}

} // namespace video_release
