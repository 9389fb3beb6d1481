#pragma once

#include <optional>

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "core/post/field_tests.h"
#include "core/post/sharing_section.h"

class Form;
class TopicBuffer;

enum class FieldKind {
    Edit,     // single-line edit
    BoldEdit, // single-line edit with bold text
    Memo,     // multi-line edit, both scroll bars, no wrapping
    Combo,    // editable drop-down list, starts at "Selecione..." with no item chosen
    Check,    // check box
    Radio,    // radio button, exclusive within its group
    Label,    // a plain label whose caption is its text (instructions shown by a reaction)
    Button,   // a push button with its caption; the tab's other code gives it its action
    GroupBox, // a framed box with a caption that holds other fields
};

// Whether the member types or picks a value in a control of this kind.
bool isInputKind(FieldKind kind);

inline constexpr QStringView comboPlaceholder = u"Selecione...";

// What a field's exit handler does when the focus leaves it for another
// control of the window.
enum class OnExit {
    None,   // it has no exit handler: a highlight stays
    Self,   // paints the field itself back to the window colour
    Others, // paints the controls in `exitRepaints` back (on this tab or another)
};

// One field of a tab: declared once, read by the generator, the reset, the
// compose command and the code that builds the tab's widgets.
struct FieldDef
{
    QString name;         // control name, e.g. "edt_nomenot"
    FieldKind kind = FieldKind::Edit;
    QString caption;      // label text ("Nome da Notícia:"); check boxes, radios and group boxes carry it themselves
    QString labelName;    // the label's control name
    QString initialText;  // "http://" for addresses; combos start at "Selecione..."
    QStringList items;    // drop-down items
    bool requiredMark = false; // red "*" beside the caption
    QString asteriskName;      // the asterisk label's control name
    QRect geometry;       // the control's place on the page (or in its group box); the label stands above it
    QString uploadButton; // name of the "..." button beside an image address, if any
    QString hint;         // tool tip
    bool hidden = false;  // starts hidden, with its caption and asterisk, until a reaction shows it
    OnExit onExit = OnExit::None;
    QStringList exitRepaints;         // OnExit::Others: what leaving the field paints back
    std::optional<QString> resetText; // what "Limpar Campos" writes where it is not the initial state
    bool keptOnReset = false;         // "Limpar Campos" leaves it as it is
    bool resetByHook = false;         // the tab's reset hook resets it, in an order of its own
    QString radioGroup;   // radios: the group within which one is checked; empty: all radios of the same parent
    int maxLength = 0;    // single-line edits: the most characters it takes; 0 for no limit
    QString parent;       // the group box that holds it; empty for the page itself
    int initialIndex = -1; // drop-down lists: the item chosen as the window opens; -1 for none
    bool boldText = false; // labels: bold
    bool redText = false;  // labels: red
    // Memos and single-line edits where the member writes prose (a synopsis,
    // a title): their words are spell-checked. Never names, lists, addresses
    // or technical values.
    bool spellChecked = false;
};

// A required field and the test it must pass; `onlyIf`, when set, says when
// the check applies at all (the game's PC-only fields, say).
struct RequiredField
{
    QString name;
    FieldTest test;
    bool (*onlyIf)(const Form &form) = nullptr;
};

// Where an outside database's named values go on a tab: the value's name in
// the source ("synopsis") and the field it fills ("mem_sinopsefilme").
struct LookupField
{
    QString value;
    QString field;
};

// The lookup a tab offers: the source it asks (core/lookup/lookup.h) and
// which value fills which field. Fields left out are never touched.
struct LookupDef
{
    QString source;             // "tmdb-movie"
    QList<LookupField> fields;
    bool asksSeason = false;    // the search also takes a season and an episode
    QString button;             // the tab's "Buscar dados..." button
    QRect buttonGeometry;       // where it stands: a place no other control takes
};

// Everything a content tab is: its fields, its checks, its template, its
// sharing section and whatever its reset does beyond the table. The tab
// registry (tabs.h) completes it: the sharing section's fields, the sheet's
// name, caption and place.
struct TabDef
{
    QString sheetName;    // "TabSheet1"; set by the registry
    QString caption;      // "Notícias"; set by the registry
    int index = -1;       // position in the main window's tabs; set by the registry
    QList<FieldDef> fields;
    QList<RequiredField> required;
    // A check that runs before the table and marks the form its own way (the
    // game's platform radios); returns the control it failed on, or empty.
    QString (*precheck)(Form &form) = nullptr;
    // Brings a failing control that is hidden into view before it is
    // highlighted, so that the member sees what failed and can fix it.
    void (*revealFailure)(Form &form, const QString &control) = nullptr;
    // The sharing section, when the tab ends its post with one.
    std::optional<sharing::Section> sharing;
    // The suffix of a video release tab's controls ("filme"): the tab has the
    // video-information button and the shared video-release blocks.
    QString videoSuffix;
    // Filling the tab from an outside database, where it has one.
    std::optional<LookupDef> lookup;
    // The tab's own reactions to a member's change of a control (a radio or
    // box click, a list change); the sharing section's are the framework's.
    void (*react)(Form &form, const QString &control) = nullptr;
    // The template, without the Download block, which the framework adds.
    void (*compose)(const Form &form, TopicBuffer &buffer) = nullptr;
    // Runs after the fields and the sharing section are back to their start
    // state, for the steps of a reset that are more than that (show and hide).
    void (*resetHook)(Form &form) = nullptr;
    QString resetFocus;     // the field that has the focus after a reset; the first field when empty
    QString generateButton; // "btn_gerarnot"
    QString clearButton;    // "btn_limparnot"
    QString noteName;       // the red note's label
    QString noteText = QStringLiteral("* Preenchimento obrigatório");
    // The top of the foot row: the note and the "Gerar Códigos" and "Limpar
    // Campos" buttons. Lower on the video tabs, whose memos take the height.
    int footTop = 520;

    const FieldDef *field(const QString &name) const;
    // The first required field that fails its test, or empty.
    QString firstFailure(const Form &form) const;
    // The generator's checks: highlights the first failure and returns its
    // control; empty when every check passes.
    QString validate(Form &form) const;
    // What leaving `field` paints back: nothing, the field, or other controls.
    QStringList exitTargets(const QString &field) const;
    // Controls of other tabs that this tab's exit handlers paint back.
    QStringList foreignExitTargets() const;
};
