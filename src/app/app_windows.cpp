/*
 * Makes the main window at once; each other window gets a maker that parents it to the main
 * window, and teardown deletes a made browser before the main window.
 */
#include "app/app_windows.h"

#include "codes/codigos.h"
#include "app/gerador.h"
#include "web/navegador.h"
#include "web/pesquisar.h"
#include "web/sobre.h"
#include "ui/button_keys.h"

// The makers read frm_principal only when first called, which is after the body below has set it.
AppWindows::AppWindows()
    : frm_sobre([this] { return new Tfrm_sobre(frm_principal); }),
      frm_codigos([this] { return new Tfrm_codigos(frm_principal); }),
      frm_pesquisar([this] { return new Tfrm_pesquisar(frm_principal); }),
      frm_navegador([this] { return new Tfrm_navegador(frm_principal); })
{
    frm_principal = new Tfrm_principal;
    frm_principal->setWindows(this);
    pressButtonsOnEnter(frm_principal);
}

AppWindows::~AppWindows()
{
    // The browser goes first: its web view must not outlive the application.
    delete frm_navegador.ifMade();
    delete frm_principal;
}
