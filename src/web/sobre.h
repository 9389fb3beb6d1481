#pragma once

#include <QDialog>

// The about box.
class Tfrm_sobre : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_sobre(QWidget *parent = nullptr);
};
