#include "navegador.h"

using namespace Qt::StringLiterals;

Tfrm_navegador::Tfrm_navegador(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"frm_navegador"_s);
    setWindowTitle(u"Navegador"_s);
    resize(800, 600);
}

void Tfrm_navegador::uploadImages()
{
    show();
    raise();
}
