#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;

// The about box: the program's name and version, links to the forum and to
// the developer, and the forum's slogan.
class Tfrm_sobre : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_sobre(QWidget *parent = nullptr);

public slots:
    void lbl_contatoClick();
    void lbl_sitekalvoraClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QHBoxLayout *buildLinkRow(const QString &labelName, const QString &caption, QWidget *link);

    QLabel *m_logo = nullptr;
    QPushButton *m_ok = nullptr;
};
