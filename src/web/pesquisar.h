#pragma once

#include <QDialog>

// The forum search window.
class Tfrm_pesquisar : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_pesquisar(QWidget *parent = nullptr);
};
