#pragma once

#include <QDialog>
#include <QTextDocument>
#include <QSet>
#include <QTimer>

#include <deque>
#include <memory>

#include "core/files/text_file.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class CodesPreview;

// The codes window: shows the post just published so the member can copy or
// save it, and the forum index that opens the chosen section's new-topic page.
// Created once; the index keeps its selection and expansion between showings.
class Tfrm_codigos : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_codigos(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildForumIndex();
    void connectHandlers();

    void FormShow();
    void btn_copiarClick();
    void btn_salvarClick();
    void btn_fecharClick();
    void btn_indiceClick();
    void btn_indiceMouseLeave();
    void trv_forumChange(QTreeWidgetItem *node);

    void showIndex();
    // A large post goes into the memo a piece at a time, each piece decoded
    // and its line breaks turned to LF as it goes in, so the window shows at
    // once and answers the member while the rest arrives.
    void loadPost();
    bool loading() const;
    void tellOfCharacterReferences();
    void appendNextPiece();
    void wholePostLoaded();
    void finishLoading();
    void setAsideShownPost();
    void letGoOfSetAsideLater();
    void letGoOfNextPiece();
    void stopLoading();
    QString memoText() const;
    // The memo's text once the whole post is in it.
    QString wholePostText();

    QLabel *lbl_codigos = nullptr;
    QPlainTextEdit *mem_codigos = nullptr;
    QPushButton *btn_copiar = nullptr;
    QPushButton *btn_salvar = nullptr;
    QPushButton *btn_fechar = nullptr;
    QPushButton *btn_indice = nullptr;
    QTreeWidget *trv_forum = nullptr;
    QStatusBar *stb_observacao = nullptr;
    QLabel *m_observacao = nullptr; // the status bar's one panel
    bool m_firstShown = false; // the status line fitted and the forum index sized
    // The save dialog's file name: the start of the next save. Cleared after a
    // save and after a declined overwrite; kept after a failed write.
    QString svd_codigosFileName;
    // The folder of the last file chosen: with the name emptied, the next save
    // starts there.
    QString m_saveFolder;
    // The last post told of its characters written as "&#N;": its size and
    // hash, so a big post is not kept twice for the comparison.
    struct PostMark
    {
        qsizetype size = -1;
        size_t hash = 0;
        bool operator==(const PostMark &) const = default;
    };
    PostMark m_toldPost;
    // The characters of the post that travel as "&#N;" because the forum's
    // code page cannot hold them, each once in the order they first appear,
    // and the post's mark: both found a piece at a time as the post loads,
    // so the first show does no work on the whole post. The references are
    // ASCII, so the post's bytes are read as they are.
    class ReferenceScan
    {
    public:
        void scan(QByteArrayView post, qsizetype from, qsizetype end);

        QList<char32_t> characters;
        PostMark mark;

    private:
        void markUpTo(QByteArrayView post, qsizetype end);

        QSet<char32_t> m_seen;
        qsizetype m_markedUpTo = 0;
    };
    ReferenceScan m_references;
    // The post being loaded, as tempcod.txt holds it, and where the part
    // still to append begins.
    InputBytes m_post;
    qsizetype m_loadedUpTo = 0;
    qsizetype m_pieceLength = 0; // the next piece's, in bytes
    // A timer, not a posted call: it fires once per turn of the event loop,
    // after the member's input has been handled.
    QTimer m_nextPiece;
    // Posts shown before, taken apart a piece at a time after the next one
    // shows, oldest first.
    std::deque<std::unique_ptr<QTextDocument>> m_setAside;
    qsizetype m_letGoLength = 64 * 1024; // characters, sized as the pieces that load
    QTimer m_letGoOfPiece;
    // The length counter and the preview with the tag check.
    CodesPreview *m_preview = nullptr;
};
