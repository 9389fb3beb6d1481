#pragma once

#include <functional>
#include <utility>

class Tfrm_principal;
class Tfrm_sobre;
class Tfrm_codigos;
class Tfrm_pesquisar;
class Tfrm_navegador;

// A window made the first time it is used, so that start-up pays only for the
// main window. Once made it is kept, like the window it stands for.
template <typename Window>
class WindowOnFirstUse
{
public:
    explicit WindowOnFirstUse(std::function<Window *()> make) : m_make(std::move(make)) {}

    Window *get() const
    {
        if (!m_window)
            m_window = m_make();
        return m_window;
    }
    Window *operator->() const { return get(); }
    operator Window *() const { return get(); }
    // Without making it: nothing to tear down for a window never used.
    Window *ifMade() const { return m_window; }

private:
    std::function<Window *()> m_make;
    // Made on demand even through a const reference: using a window is not changing it.
    mutable Window *m_window = nullptr;
};

// The program's five windows, kept until the main window closes. Only the
// main window is made at start; each of the others is made when first used.
// They are children of the main window, so they keep their contents between
// showings and go with it.
struct AppWindows
{
    AppWindows();
    ~AppWindows();
    AppWindows(const AppWindows &) = delete;
    AppWindows &operator=(const AppWindows &) = delete;

    Tfrm_principal *frm_principal = nullptr;
    WindowOnFirstUse<Tfrm_sobre> frm_sobre;
    WindowOnFirstUse<Tfrm_codigos> frm_codigos;
    WindowOnFirstUse<Tfrm_pesquisar> frm_pesquisar;
    WindowOnFirstUse<Tfrm_navegador> frm_navegador;
};
