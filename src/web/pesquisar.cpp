#include "pesquisar.h"

using namespace Qt::StringLiterals;

Tfrm_pesquisar::Tfrm_pesquisar(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frm_pesquisar"_s);
    setWindowTitle(u"Pesquisar no fórum..."_s);
}
