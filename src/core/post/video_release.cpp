/*
 * Builds the blocks that movie, series and concert posts share, reading controls from the Form and
 * appending lines to the TopicBuffer. Each function forms its control names as a stem plus the
 * tab's suffix and checks fields with the field_tests and data_lines helpers before writing. The
 * table markup runs across calls: addFileData closes the credits cell and opens the file-data
 * row's left column, and addTechnicalData closes that column, writes the right one and ends the
 * row, so addFileData must come first.
 */
#include "core/post/video_release.h"

#include "core/post/data_lines.h"
#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/topic_buffer.h"

namespace video_release {

using namespace Qt::StringLiterals;

void addExtraScreenshots(const Form &form, TopicBuffer &buffer, const QString &suffix)
{
    const QString third = u"edt_screen03"_s + suffix;
    const QString fourth = u"edt_screen04"_s + suffix;
    // An empty third address ends here before the fourth is looked at, so a lone fourth screenshot
    // never reaches the post.
    if (!addressFilled(form, third))
        return;
    QString line = u"[shot]"_s + form.text(third) + u"[/shot]"_s;
    // Both share one line, separated by a space: "[shot]a[/shot] [shot]b[/shot]".
    if (addressFilled(form, fourth))
        line += u" [shot]"_s + form.text(fourth) + u"[/shot]"_s;
    buffer.add(line);
}

void addFileData(const Form &form, TopicBuffer &buffer, const QString &suffix)
{
    // value reads a control's text at once; name only builds the name, for addDataLines, which is
    // given the form along with the names.
    const auto value = [&](QStringView stem) { return form.text(stem.toString() + suffix); };
    const auto name = [&suffix](QStringView stem) -> QString { return stem.toString() + suffix; };
    // The media count is written whatever it holds, as the left column's first line; the remaining
    // lines depend on addDataLines.
    buffer.add(u"[/tdvtop][tdvtop]"_s + value(u"mem_ficha")
               + u"[/tdvtop][/tr][tr][tdkv]Dados do Arquivo[/tdkv][tdkv]Dados Técnicos[/tdkv][/tr][tr][tdvtop]"_s
               + dataLine(u"Quantidade de Mídias", value(u"cbb_midias")));
    addDataLines(form, buffer,
                 {{u"Tamanho", name(u"edt_tamanho")},
                  {u"Idioma do Audio", name(u"cbb_idioma")},
                  {u"Legendas", name(u"cbb_legenda")},
                  {u"Tipo de Compartilhamento", name(u"cbb_compart")}});
}

void addTechnicalData(const Form &form, TopicBuffer &buffer, const QString &suffix)
{
    // A QString, not the builder: the builder would refer to a dead temporary.
    const auto name = [&suffix](QStringView stem) -> QString { return stem.toString() + suffix; };
    using When = DataLine::When;
    // Quality is written unconditionally; the optional lines use When::Chosen for selectors and
    // When::Filled for edits.
    buffer.add(u"[/tdvtop][tdvtop]"_s + dataLine(u"Qualidade do Vídeo", form.text(name(u"cbb_qualidade"))));
    addDataLines(form, buffer,
                 {{u"Vídeo Codec", name(u"cbb_videocodec"), When::Chosen},
                  {u"Audio Codec", name(u"cbb_audiocodec"), When::Chosen},
                  {u"Resolução", name(u"edt_resolucao"), When::Filled},
                  {u"Formato de Tela", name(u"cbb_formato"), When::Chosen},
                  {u"Frame Rate", name(u"edt_frame"), When::Filled}});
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
    // With both present, the information cell spans two buffer lines and the trailer's line closes
    // it; with neither, nothing is added.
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
    // Nothing is written unless firstLineFilled holds for the memo.
    if (!firstLineFilled(form, name))
        return;
    buffer.add(u"[tr][td2kv]Curiosidades[/td2kv][/tr][tr][td2col]"_s + form.text(name) + u"[/td2col][/tr]"_s);
}

} // namespace video_release
