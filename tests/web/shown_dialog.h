#pragma once

#include <QTest>

#include "recording_effects.h"

// A dialog created and shown for one test, with every address it opens
// recorded instead of reaching a browser.
template <typename Dialog>
struct ShownDialog
{
    ShownDialog()
    {
        effects::setUrlOpener(&urls);
        window->show();
    }
    ~ShownDialog()
    {
        effects::setUrlOpener(nullptr);
        delete window;
    }
    ShownDialog(const ShownDialog &) = delete;
    ShownDialog &operator=(const ShownDialog &) = delete;

    Dialog *window = new Dialog;
    RecordingUrlOpener urls;
};
