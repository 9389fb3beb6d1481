#pragma once

#include <QDialog>

#include "core/lookup/lookup_fill.h"

class Form;
class QLabel;
class QPushButton;
class QTableWidget;
struct TabDef;

// Before anything is written: each field a lookup would change, with its
// current text and the fetched one, and a box to tick. The boxes start
// ticked where the field is still at its opening state, so nothing the
// member typed is replaced unless they tick it.
class FillChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    FillChoiceDialog(const QList<lookup::FieldChoice> &choices, const QStringList &notes, const QString &serviceName,
                   QWidget *parent = nullptr);

    // The ticked fields, in the table's order.
    QList<lookup::FieldChoice> chosen() const;

private:
    QList<lookup::FieldChoice> m_choices;
    QTableWidget *m_table = nullptr;
};

// A window's undo of its last fill: the fields back as they were, `undo`
// emptied, its button disabled and the member told. False when there was
// nothing to undo.
bool undoShownFill(Form &form, const TabDef &tab, lookup::FillUndo &undo, QPushButton *button, QLabel *situation);

// A button of these windows, found by `name`; Enter belongs to their boxes
// and lists, never to a button.
QPushButton *namedButton(const QString &name, const QString &caption, QWidget *parent);
