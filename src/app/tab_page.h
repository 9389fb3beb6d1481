#pragma once

#include <QList>

#include <functional>

#include "core/form/field_def.h"

class Form;
class QWidget;

// Fills a tab page with the controls of its field table: each control at its
// place with its label above, the red asterisks, the "..." upload buttons,
// the red note and the two buttons at the bottom, in the table's tab order.
void populateTabPage(const TabDef &tab, QWidget *page);

// The buttons the window adds to a built page take the focus where they
// stand: in the foot row (the row of "Gerar Códigos") every control goes
// from left to right after the page's other controls, and an added button
// elsewhere follows the control on its left. Call it once every button is
// placed.
void orderAddedButtonsByPosition(const TabDef &tab, QWidget *page);

// Connects the page's controls to the framework through `form`: each list,
// radio and box to its reaction, each field with an exit handler to it.
// `tab` and `form` must outlive the page.
void wireReactions(const TabDef &tab, QWidget *page, Form &form);

// Calls `changed` whenever an input of the page changes: a text typed or set,
// an item chosen, a box or radio toggled.
void watchInputs(const TabDef &tab, QWidget *page, const std::function<void()> &changed);

// Places the controls of a field table on `page` (the Geral tab uses it for
// its settings); returns the controls in tab order.
QList<QWidget *> placeFields(const QList<FieldDef> &fields, QWidget *page);

// The dynamic property on a field's control that names its caption and
// asterisk labels, which are shown and hidden with it.
inline constexpr char companionsProperty[] = "rozevuz_companions";

// The bold font the large labels and bold edits use.
void makeBold(QWidget *widget);
