#pragma once

#include <QDialog>

class QPlainTextEdit;

// The codes window: shows the post just published so the member can copy it.
class Tfrm_codigos : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_codigos(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    QPlainTextEdit *mem_codigos = nullptr;
};
