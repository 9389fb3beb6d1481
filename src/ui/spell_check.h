#pragma once

// The spell check of the fields where a member writes prose: unknown words
// get a red wavy underline (ui/spelling/memo_highlighter.h,
// ui/spelling/line_edit_painter.h), and the field's context menu offers the
// dictionary's suggestions, "Ignorar", "Adicionar ao dicionário" and the
// switch that turns the check off (ui/spelling/spelling_menu.h).
//
// Nothing is loaded at start-up: the dictionary (ui/spelling/spelling_service.h)
// is read on a thread of its own the first time the member types in a
// checked field or moves the focus into one.

#include "ui/spelling/spelling_menu.h"
#include "ui/spelling/spelling_service.h"

class QWidget;

// Marks a memo (QPlainTextEdit) or a single-line edit (QLineEdit) as checked.
void enableSpellCheck(QWidget *field);
