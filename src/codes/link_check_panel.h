#pragma once

#include <functional>

#include <QFrame>

#include "core/linkcheck/link_check.h"

class QDialog;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Verificar links" in the codes window: asks whether every address of the
// post answers, and lists each with its status under the memo; a click on a
// line selects that address in the memo. Nothing is sent before the member
// presses the button. The window's own controls keep their places: the memo
// only gets shorter while the list is shown.
class LinkCheckPanel : public QFrame
{
    Q_OBJECT

public:
    // Adds the button to `window`; its first press makes the panel. `postText`
    // gives the whole post as the memo holds it, with LF line ends.
    static void attach(QDialog *window, QPlainTextEdit *memo, std::function<QString()> postText);

    LinkCheck &linkCheck() { return m_check; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LinkCheckPanel(QDialog *window, QPlainTextEdit *memo, std::function<QString()> postText);

    void buildControls();
    void connectHandlers();

    void btn_verificarlinksClick();
    void btn_cancelarverificacaoClick();
    void btn_fecharverificacaoClick();
    void lst_verificacaoChange(QTreeWidgetItem *item);

    void showUnderMemo();
    void hideAndRestoreMemo();
    void placeUnderMemo();
    void listEntries();
    void showEntry(qsizetype index);
    void showProgress(qsizetype done, qsizetype total);
    void showSummary(bool cancelled);
    void stopAndHide();

    QDialog *m_window;
    QPlainTextEdit *m_memo;
    std::function<QString()> m_postText;
    LinkCheck m_check;
    int m_memoFullHeight = 0;

    QLabel *lbl_verificacao = nullptr;
    QProgressBar *prb_verificacao = nullptr;
    QPushButton *btn_cancelarverificacao = nullptr;
    QPushButton *btn_fecharverificacao = nullptr;
    QTreeWidget *lst_verificacao = nullptr;
};
