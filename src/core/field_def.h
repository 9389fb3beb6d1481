#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "core/field_tests.h"

class Form;
class TopicBuffer;

enum class FieldKind {
    Edit,     // single-line edit
    BoldEdit, // single-line edit with bold text
    Memo,     // multi-line edit, both scroll bars, no wrapping
    Combo,    // editable drop-down list, starts at "Selecione..." with no item chosen
    Check,    // check box
    Radio,    // radio button
    Label,    // a plain label whose caption is its text (instructions shown by a reaction)
    Button,   // a push button with its caption; the tab's other code gives it its action
};

// Whether the member types or picks a value in a control of this kind.
bool isInputKind(FieldKind kind);

inline constexpr QStringView comboPlaceholder = u"Selecione...";

// One field of a tab: declared once, read by the generator, the reset, the
// compose command and the code that builds the tab's widgets.
struct FieldDef
{
    QString name;         // control name, e.g. "edt_nomenot"
    FieldKind kind = FieldKind::Edit;
    QString caption;      // label text ("Nome da Notícia:"); check boxes and radios carry it themselves
    QString labelName;    // the label's control name
    QString initialText;  // "http://" for addresses; combos start at "Selecione..."
    QStringList items;    // drop-down items
    bool requiredMark = false; // red "*" beside the caption
    QString asteriskName;      // the asterisk label's control name
    QRect geometry;       // the control's place on the tab page; the label stands above it
    QString uploadButton; // name of the "..." button beside an image address, if any
    QString hint;         // tool tip
    bool hidden = false;  // starts hidden until a reaction shows it
};

// A required field and the test it must pass; `onlyIf`, when set, says when
// the check applies at all (the game's PC-only fields, say).
struct RequiredField
{
    QString name;
    FieldTest test;
    bool (*onlyIf)(const Form &form) = nullptr;
};

// A field whose exit handler paints controls back to the window colour.
struct ExitRule
{
    QString field;
    QStringList repaints;
};

enum class GroupHeader { Used, NotUsed };

// Everything a content tab is: its fields, its checks, its template, its reset.
struct TabDef
{
    QString sheetName;    // "TabSheet1"
    QString caption;      // "Notícias"
    int index = -1;       // position in the main window's tabs
    QList<FieldDef> fields;
    QList<RequiredField> required;
    // A check that runs before the table and marks the form its own way (the
    // game's platform radios); returns the control it failed on, or empty.
    QString (*precheck)(Form &form) = nullptr;
    // A member's change of a control (radio or box click, selector change) and
    // what the tab does about it: the sharing section, the portal's types.
    void (*react)(Form &form, const QString &control) = nullptr;
    QList<ExitRule> exitRules;
    void (*compose)(const Form &form, TopicBuffer &buffer) = nullptr;
    void (*reset)(Form &form) = nullptr;
    QString generateButton; // "btn_gerarnot"
    QString clearButton;    // "btn_limparnot"
    QString noteName;       // the red note's label
    QString noteText = QStringLiteral("* Preenchimento obrigatório");

    const FieldDef *field(const QString &name) const;
    // The first required field that fails its test, or empty.
    QString firstFailure(const Form &form) const;
    // The generator's checks: highlights the first failure and returns its
    // control; empty when every check passes.
    QString validate(Form &form) const;
};
