#pragma once

class QMenu;
class QPoint;
class QWidget;

// The field's context menu with the spelling entries, for the word under
// `position` (in the field's or, for a memo, its viewport's coordinates):
// the dictionary's suggestions, "Ignorar", "Adicionar ao dicionário" above
// the standard entries, and the switch that turns the check off below them.
// The caller owns the menu.
QMenu *createSpellingContextMenu(QWidget *field, const QPoint &position);
