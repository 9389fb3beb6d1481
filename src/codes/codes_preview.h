#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class PostPreview;
struct PostLength;

// What the codes window adds to the text of the post: a counter of its length
// against the forum's limit, and a switch to the post as the forum shows it,
// with the tag check. Both sit in the window's top row, clear of its other
// controls; the preview covers the text area while it is on, and the text
// comes back when the window is shown again or the text gets the focus.
class CodesPreview : public QObject
{
    Q_OBJECT

public:
    // `wholeText` gives the memo's text once the whole post is in it: the
    // preview of a post still loading shows and checks all of it.
    CodesPreview(QDialog *window, QPlainTextEdit *memo, std::function<QString()> wholeText);

    // The preview widget, made the first time the switch is pressed.
    PostPreview *preview() const { return m_preview; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void switchView(bool showPreview);
    void updateCounter();
    void showLength(const PostLength &length);
    void renderPost();
    void selectInText(qsizetype start, qsizetype length);
    void followMemo();

    QDialog *m_window;
    QPlainTextEdit *m_memo;
    std::function<QString()> m_wholeText;
    QLabel *lbl_tamanho = nullptr;
    QPushButton *btn_previa = nullptr;
    PostPreview *m_preview = nullptr;
    qsizetype m_limit = 0;
    // Counting and rendering wait for a pause in the changes, so a large post
    // arriving a piece at a time, or fast typing, is measured once.
    QTimer m_countLater;
    QTimer m_renderLater;
    bool m_measuring = false;
    bool m_measureAgain = false;
};
