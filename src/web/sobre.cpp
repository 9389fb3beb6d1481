#include "sobre.h"

using namespace Qt::StringLiterals;

Tfrm_sobre::Tfrm_sobre(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frm_sobre"_s);
    setWindowTitle(u"Sobre"_s);
}
