#pragma once

#include <QDialog>

class QLineEdit;

// The forum search window: the member's keywords become a search of the
// forum's topics, opened in the default web browser.
class Tfrm_pesquisar : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_pesquisar(QWidget *parent = nullptr);

public slots:
    void btn_pesquisarClick();
    void Label1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void edt_pesquisarExit();

    QLineEdit *m_pesquisar = nullptr;
    bool m_fontSet = false;
};

// The forum path of a topic search for `keywords`. Blanks stay as typed; the
// characters that would end or change the query ("&", "#", "+", "%", "=")
// are percent-encoded.
QString forumSearchPath(const QString &keywords);
