#pragma once

#include <memory>

class Tfrm_principal;
class Tfrm_sobre;
class Tfrm_codigos;
class Tfrm_pesquisar;
class Tfrm_navegador;

// The program's five windows, created once in this order and kept until the
// main window closes. The others are children of the main window, so they
// keep their contents between showings and go with it.
struct AppWindows
{
    AppWindows();
    ~AppWindows();
    AppWindows(const AppWindows &) = delete;
    AppWindows &operator=(const AppWindows &) = delete;

    Tfrm_principal *frm_principal = nullptr;
    Tfrm_sobre *frm_sobre = nullptr;
    Tfrm_codigos *frm_codigos = nullptr;
    Tfrm_pesquisar *frm_pesquisar = nullptr;
    Tfrm_navegador *frm_navegador = nullptr;
};
