/*
 * Shows a dialog with one row per field choice: a checkable field name, the form's current text
 * and the fetched text. Each box starts checked or not from the choice's proposed flag. After the
 * dialog is accepted, chosen() returns the checked choices in their original order. Two free
 * helpers sit alongside: undoShownFill reverts a fill and updates its button and label, and
 * namedButton builds a button with an object name.
 */
#include "services/fill_choice_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A cell that shows a memo's lines and keeps the text out of the member's way.
QTableWidgetItem *textCell(const QString &text)
{
    // An empty text is shown as the placeholder in gray, while the tooltip keeps the real text,
    // which is empty.
    auto *item = new QTableWidgetItem(text.isEmpty() ? u"(vazio)"_s : text);
    // Only enabled: the text cannot be edited or selected, which suits a table with no selection.
    item->setFlags(Qt::ItemIsEnabled);
    item->setToolTip(text);
    if (text.isEmpty())
        item->setForeground(Qt::gray);
    return item;
}

} // namespace

FillChoiceDialog::FillChoiceDialog(const QList<lookup::FieldChoice> &choices, const QStringList &notes,
                               const QString &serviceName, QWidget *parent)
    : QDialog(parent)
    , m_choices(choices)
{
    setObjectName(u"frm_preencher"_s);
    setWindowTitle(u"Preencher campos"_s);
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(u"Marque os campos que devem receber os dados do "_s + serviceName
                                 + u". Os campos que você já preencheu só mudam se forem marcados."_s,
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // Row i holds choices[i]. chosen() depends on this order, so rows must never be sorted or
    // reordered.
    m_table = new QTableWidget(int(choices.size()), 3, this);
    m_table->setObjectName(u"tbl_campos"_s);
    m_table->setHorizontalHeaderLabels({u"Campo"_s, u"Texto atual"_s, u"Texto do "_s + serviceName});
    m_table->verticalHeader()->hide();
    m_table->setWordWrap(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    for (int row = 0; row < choices.size(); ++row) {
        const lookup::FieldChoice &choice = choices.at(row);
        auto *field = new QTableWidgetItem(QString(choice.caption).remove(u':'));
        field->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        field->setCheckState(choice.proposed ? Qt::Checked : Qt::Unchecked);
        // The field id rides on the checkbox cell under Qt::UserRole.
        field->setData(Qt::UserRole, choice.field);
        m_table->setItem(row, 0, field);
        m_table->setItem(row, 1, textCell(choice.current));
        QTableWidgetItem *fetched = textCell(choice.fetched);
        // A warning is put at the front of the fetched text in dark red. Its tooltip also keeps
        // the warning, followed by the untouched fetched text.
        if (!choice.warning.isEmpty()) {
            // Shown in the row itself, so it cannot be missed.
            fetched->setText(u"⚠ "_s + choice.warning + u"\n"_s + fetched->text());
            fetched->setForeground(Qt::darkRed);
            fetched->setToolTip(choice.warning + u"\n\n"_s + choice.fetched);
        }
        m_table->setItem(row, 2, fetched);
    }
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Rows grow to fit wrapped and multi-line memo text.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_table, 1);

    if (!notes.isEmpty()) {
        auto *note = new QLabel(notes.join(u'\n'), this);
        note->setObjectName(u"lbl_avisos"_s);
        note->setWordWrap(true);
        layout->addWidget(note);
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *fill = buttons->addButton(u"Preencher"_s, QDialogButtonBox::AcceptRole);
    fill->setObjectName(u"btn_preencher"_s);
    QPushButton *cancel = buttons->addButton(u"Cancelar"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"btn_cancelarpreencher"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 460);
}

QList<lookup::FieldChoice> FillChoiceDialog::chosen() const
{
    QList<lookup::FieldChoice> out;
    for (int row = 0; row < m_choices.size(); ++row) {
        // Reads column 0's check state by row index. With three choices and rows 0 and 2 checked,
        // the result is choices 0 and 2.
        if (m_table->item(row, 0)->checkState() == Qt::Checked)
            out.append(m_choices.at(row));
    }
    return out;
}

bool undoShownFill(Form &form, const TabDef &tab, lookup::FillUndo &undo, QPushButton *button, QLabel *situation)
{
    // With nothing to undo, it returns false and leaves the button and label as they are.
    if (undo.isEmpty())
        return false;
    lookup::undoFill(form, tab, undo);
    // Clearing the undo and disabling the button stop a second undo of the same fill.
    undo = {};
    button->setEnabled(false);
    situation->setText(u"Os campos voltaram a ser como eram antes do preenchimento."_s);
    return true;
}

QPushButton *namedButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // The button will not become the default one when it has focus, so Enter does not press it.
    b->setAutoDefault(false);
    return b;
}
