#pragma once

#include <functional>

class QWidget;

// A field's exit event: `handler` runs when the keyboard focus leaves
// `control` for another control of the same window. The focus going to a
// popup (the control's own drop-down, a menu) or to another window, or the
// window losing activation, is not leaving the field: the member is still on
// it, and a highlight must stay until they move on.
void onFocusExit(QWidget *control, std::function<void()> handler);
