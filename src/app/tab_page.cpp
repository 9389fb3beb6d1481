#include "app/tab_page.h"

#include <algorithm>
#include <cstdlib>

#include <QCheckBox>
#include <QComboBox>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/post/generation.h"
#include "ui/colors.h"
#include "ui/focus_exit.h"
#include "ui/memo_mirror.h"
#include "ui/spell_check.h"
#include "ui/typed_combo.h"

namespace {

using namespace Qt::StringLiterals;

constexpr int labelHeight = 16;
constexpr int labelGap = 2;
constexpr int uploadButtonWidth = 26;

QWidget *createControl(const FieldDef &field, QWidget *page)
{
    switch (field.kind) {
    case FieldKind::Edit:
    case FieldKind::BoldEdit: {
        auto *edit = new QLineEdit(field.initialText, page);
        if (field.kind == FieldKind::BoldEdit)
            makeBold(edit);
        if (field.maxLength > 0)
            edit->setMaxLength(field.maxLength);
        return edit;
    }
    case FieldKind::Memo: {
        auto *memo = new QPlainTextEdit(page);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setTabChangesFocus(true);
        memo->setPlainText(field.initialText);
        // Followed from the start, so that the autosave never has to read a
        // long memo whole.
        MemoMirror::of(memo);
        return memo;
    }
    case FieldKind::Combo: {
        auto *combo = new QComboBox(page);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(field.items);
        combo->setCurrentIndex(field.initialIndex);
        if (field.initialIndex < 0)
            combo->setEditText(comboPlaceholder.toString());
        return combo;
    }
    case FieldKind::Check: return new QCheckBox(field.caption, page);
    case FieldKind::Radio: return new QRadioButton(field.caption, page);
    case FieldKind::Label: {
        // Long instructions wrap inside their place and sit right above the
        // control they explain.
        auto *label = new QLabel(field.caption, page);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        if (field.boldText)
            makeBold(label);
        if (field.redText)
            paintLabelRed(label, true);
        return label;
    }
    case FieldKind::Button: return new QPushButton(field.caption, page);
    case FieldKind::GroupBox: return new QGroupBox(field.caption, page);
    }
    return nullptr;
}

bool hasOwnCaption(FieldKind kind)
{
    return kind != FieldKind::Edit && kind != FieldKind::BoldEdit && kind != FieldKind::Memo
        && kind != FieldKind::Combo;
}

// The caption above the control and the red asterisk beside it; returns
// their names, which are shown and hidden with the control.
QStringList placeLabel(const FieldDef &field, QWidget *page)
{
    auto *label = new QLabel(field.caption, page);
    label->setObjectName(field.labelName);
    const int y = field.geometry.top() - labelHeight - labelGap;
    const int width = label->fontMetrics().horizontalAdvance(field.caption) + 4;
    label->setGeometry(field.geometry.left(), y, width, labelHeight);
    if (field.hidden)
        label->hide();
    if (!field.requiredMark)
        return {field.labelName};
    auto *asterisk = new QLabel(u"*"_s, page);
    asterisk->setObjectName(field.asteriskName);
    paintLabelRed(asterisk, true);
    asterisk->setGeometry(field.geometry.left() + width, y, 10, labelHeight);
    if (field.hidden)
        asterisk->hide();
    return {field.labelName, field.asteriskName};
}

// Radios are exclusive within their group, or among the radios of their
// parent when they name none: one button group each, made on first use.
void joinRadioGroup(const FieldDef &field, QAbstractButton *radio, QWidget *page)
{
    const QString groupName = field.radioGroup.isEmpty() ? u"parent:"_s + field.parent : field.radioGroup;
    auto *group = page->findChild<QButtonGroup *>(groupName, Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QButtonGroup(page);
        group->setObjectName(groupName);
    }
    group->addButton(radio);
}

// The widget a field stands on: the page, or the group box that holds it.
QWidget *parentOf(const FieldDef &field, QWidget *page)
{
    if (field.parent.isEmpty())
        return page;
    QWidget *box = page->findChild<QWidget *>(field.parent);
    return box ? box : page;
}

QPushButton *placeUploadButton(const FieldDef &field, QWidget *page)
{
    auto *button = new QPushButton(u"..."_s, page);
    button->setObjectName(field.uploadButton);
    button->setToolTip(u"Fazer upload de imagens"_s);
    const QRect g = field.geometry;
    button->setGeometry(g.right() + 5, g.top(), uploadButtonWidth, g.height());
    return button;
}

QPushButton *placeButton(const QString &name, const QString &caption, const QRect &geometry, QWidget *page)
{
    auto *button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setToolTip(caption);
    button->setGeometry(geometry);
    return button;
}

// A control of the page itself, not part of a window of its own: a drop-down
// list's popup is a child of its combo box, and showing it would leave an
// invisible popup on screen that takes the mouse and the keyboard.
bool standsOnPage(const QWidget *child, const QWidget *page)
{
    for (const QWidget *w = child; w && w != page; w = w->parentWidget()) {
        if (w->isWindow())
            return false;
    }
    return true;
}

void wireReaction(const TabDef &tab, QWidget *control, const FieldDef &field, Form &form)
{
    const auto react = [&tab, &form, name = field.name] { reactToControl(tab, form, name); };
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        watchTypedCombo(combo, react);
    } else if (field.kind == FieldKind::Radio) {
        // A radio reacts when it becomes checked: a click on the checked one
        // changes nothing and runs nothing.
        QObject::connect(qobject_cast<QAbstractButton *>(control), &QAbstractButton::toggled, control,
                         [react](bool checked) {
                             if (checked)
                                 react();
                         });
    } else if (field.kind == FieldKind::Check) {
        // A member's click, after the box has changed; the reactions' own
        // unticking is no click.
        QObject::connect(qobject_cast<QAbstractButton *>(control), &QAbstractButton::clicked, control, react);
    }
}

} // namespace

void wireReactions(const TabDef &tab, QWidget *page, Form &form)
{
    for (const FieldDef &field : tab.fields) {
        QWidget *control = page->findChild<QWidget *>(field.name);
        if (!control)
            continue;
        wireReaction(tab, control, field, form);
        if (!tab.exitTargets(field.name).isEmpty())
            onFocusExit(control, [&tab, &form, name = field.name] { runExitHandler(tab, form, name); });
    }
}

void watchInputs(const TabDef &tab, QWidget *page, const std::function<void()> &changed)
{
    for (const FieldDef &field : tab.fields) {
        QWidget *control = page->findChild<QWidget *>(field.name);
        if (!control || !isInputKind(field.kind))
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            QObject::connect(edit, &QLineEdit::textChanged, control, changed);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
            QObject::connect(memo, &QPlainTextEdit::textChanged, control, changed);
        else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // An item chosen, and the lists' typed text.
            QObject::connect(combo, &QComboBox::currentIndexChanged, control, changed);
            QObject::connect(combo, &QComboBox::editTextChanged, control, changed);
        }
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            QObject::connect(button, &QAbstractButton::toggled, control, changed);
    }
}

void makeBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

QList<QWidget *> placeFields(const QList<FieldDef> &fields, QWidget *page)
{
    QList<QWidget *> order;
    for (const FieldDef &field : fields) {
        QWidget *parent = parentOf(field, page);
        QStringList companions;
        if (!field.caption.isEmpty() && !hasOwnCaption(field.kind))
            companions = placeLabel(field, parent);
        QWidget *control = createControl(field, parent);
        control->setObjectName(field.name);
        if (!companions.isEmpty())
            control->setProperty(companionsProperty, companions);
        if (field.kind == FieldKind::Radio)
            joinRadioGroup(field, qobject_cast<QAbstractButton *>(control), page);
        control->setGeometry(field.geometry);
        if (!field.hint.isEmpty())
            control->setToolTip(field.hint);
        if (field.spellChecked)
            enableSpellCheck(control);
        if (field.hidden)
            control->hide();
        if (field.kind != FieldKind::Label && field.kind != FieldKind::GroupBox)
            order.append(control);
        if (!field.uploadButton.isEmpty())
            order.append(placeUploadButton(field, parent));
    }
    return order;
}

void populateTabPage(const TabDef &tab, QWidget *page)
{
    QList<QWidget *> order = placeFields(tab.fields, page);

    auto *note = new QLabel(tab.noteText, page);
    note->setObjectName(tab.noteName);
    paintLabelRed(note, true);
    note->setGeometry(16, tab.footTop + 10, 400, labelHeight);
    order.append(placeButton(tab.generateButton, u"Gerar Códigos"_s, {594, tab.footTop, 110, 28}, page));
    order.append(placeButton(tab.clearButton, u"Limpar Campos"_s, {710, tab.footTop, 110, 28}, page));

    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    // The page may already be on screen: show what the table does not hide.
    for (QWidget *child : page->findChildren<QWidget *>()) {
        if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide) && standsOnPage(child, page))
            child->show();
    }
}

namespace {

bool takesTabFocus(const QWidget *widget)
{
    return widget->focusPolicy() & Qt::TabFocus;
}

bool inFootRow(const QWidget *widget, const TabDef &tab)
{
    const int middle = widget->geometry().center().y();
    return takesTabFocus(widget) && middle >= tab.footTop && middle < tab.footTop + 28;
}

bool sameRow(const QWidget *a, const QWidget *b)
{
    return std::abs(a->geometry().center().y() - b->geometry().center().y()) < std::min(a->height(), b->height()) / 2;
}

// The page's buttons that its table does not place: those the window adds
// after building the page ("Buscar dados...", "Capturas do vídeo...").
QList<QWidget *> addedButtons(const TabDef &tab, QWidget *page)
{
    QList<QWidget *> added;
    for (QPushButton *button : page->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
        const QString &name = button->objectName();
        const bool placed = name == tab.generateButton || name == tab.clearButton
            || std::any_of(tab.fields.cbegin(), tab.fields.cend(),
                           [&name](const FieldDef &f) { return f.name == name || f.uploadButton == name; });
        if (!placed)
            added.append(button);
    }
    return added;
}

// An added button outside the foot row takes the focus after the control
// on its left in its row.
void followLeftNeighbour(QWidget *button, QWidget *page)
{
    QWidget *left = nullptr;
    for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != button && takesTabFocus(child) && sameRow(child, button) && child->x() < button->x()
            && (!left || child->x() > left->x()))
            left = child;
    }
    if (left)
        QWidget::setTabOrder(left, button);
}

} // namespace

void orderAddedButtonsByPosition(const TabDef &tab, QWidget *page)
{
    for (QWidget *button : addedButtons(tab, page)) {
        if (!inFootRow(button, tab))
            followLeftNeighbour(button, page);
    }
    QList<QWidget *> row;
    for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (inFootRow(child, tab))
            row.append(child);
    }
    auto *generate = page->findChild<QWidget *>(tab.generateButton);
    if (!generate || row.size() < 2)
        return;
    std::sort(row.begin(), row.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    // The row follows the control the table put last before it (Qt moves
    // nothing after a control that takes no focus, such as a label).
    QWidget *before = generate->previousInFocusChain();
    while (row.contains(before) || !takesTabFocus(before))
        before = before->previousInFocusChain();
    QWidget::setTabOrder(before, row.first());
    for (qsizetype i = 1; i < row.size(); ++i)
        QWidget::setTabOrder(row.at(i - 1), row.at(i));
}
