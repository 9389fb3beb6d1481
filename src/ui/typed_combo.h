#pragma once

#include <functional>

class QComboBox;

// Makes an editable drop-down list of a form behave as members expect:
// - the text they type is the text shown (no inline completion), and it
//   chooses the item it matches exactly, or no item when it matches none;
// - `changed` runs on every change: an item picked from the list or with the
//   arrow keys, or an edit of the text;
// - Enter on a chosen item picks nothing again (which would run `changed` and,
//   on a sharing selector, empty the links typed below it).
void watchTypedCombo(QComboBox *combo, std::function<void()> changed);
