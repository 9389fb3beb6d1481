/*
 * Builds the table opening of a post: the group image, when its field has any text, otherwise the
 * nick and group line, otherwise a bare table, each ending with an open td2col cell.
 */
#include "core/post/group_header.h"

#include "core/post/field_tests.h"
#include "core/form/form.h"

QString groupHeader(const Form &form)
{
    if (filled(form, QStringLiteral("edt_imggrupo"))) {
        return u"[table][tr][td2col][img]" + form.text(QStringLiteral("edt_imggrupo"))
            + u"[/img][/td2col][/tr][tr][td2col]";
    }
    if (filled(form, QStringLiteral("edt_grupo"))) {
        // The nick is read without a test, so an empty nick still gives " e o Grupo ...".
        return u"[table][tr][td2rodape][color=red][size=3]" + form.text(QStringLiteral("edt_nick"))
            + u" e o Grupo " + form.text(QStringLiteral("edt_grupo"))
            + u" Apresenta:[/size][/color][/td2rodape][/tr][tr][td2col]";
    }
    return QStringLiteral("[table][tr][td2col]");
}
