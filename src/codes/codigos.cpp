#include "codes/codigos.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

#include "ui/colors.h"
#include "ui/memo_mirror.h"
#include "ui/effects.h"
#include "core/post/forum.h"
#include "ui/forum_link.h"
#include "codes/codes_preview.h"
#include "codes/forum_index.h"
#include "codes/link_check_panel.h"
#include "core/text/memo_text.h"
#include "core/post/publish.h"
#include "core/text/text_codec.h"
#include "core/files/text_file.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;

namespace {

// Bytes of the post hashed at a time: the mark of a post does not depend on
// how its pieces were cut.
constexpr qsizetype markBlockLength = 64 * 1024;

} // namespace

// The references that start in [from, end) of the post, read on past `end`
// when one straddles it. Only one to seven digits between "&#" and ";" make a
// reference, of a character the forum's code page cannot hold.
void Tfrm_codigos::ReferenceScan::scan(QByteArrayView post, qsizetype from, qsizetype end)
{
    // The search stops at the piece's end: a reference starting before it ends
    // at most one byte past it.
    const QByteArrayView searched = post.first(std::min(end + 1, post.size()));
    for (qsizetype at = searched.indexOf("&#", from); at >= 0; at = searched.indexOf("&#", at + 1)) {
        qsizetype digitsEnd = at + 2;
        while (digitsEnd < post.size() && digitsEnd - at - 2 < 8 && post[digitsEnd] >= '0' && post[digitsEnd] <= '9')
            ++digitsEnd;
        const qsizetype digits = digitsEnd - at - 2;
        if (digits < 1 || digits > 7 || digitsEnd >= post.size() || post[digitsEnd] != ';')
            continue;
        const char32_t code = post.sliced(at + 2, digits).toUInt();
        if (code > 0 && code <= 0x10FFFF && textcodec::byteFor(code) < 0 && !m_seen.contains(code)) {
            m_seen.insert(code);
            characters.append(code);
        }
        at = digitsEnd;
    }
    markUpTo(post, end);
}

// Hashes the whole blocks before `end`, and the rest once `end` is the post's.
void Tfrm_codigos::ReferenceScan::markUpTo(QByteArrayView post, qsizetype end)
{
    const qsizetype blocksEnd = end == post.size() ? end : end - end % markBlockLength;
    for (; m_markedUpTo < blocksEnd; m_markedUpTo += markBlockLength) {
        const qsizetype length = std::min(markBlockLength, blocksEnd - m_markedUpTo);
        mark.hash = qHash(post.sliced(m_markedUpTo, length), mark.hash);
    }
    m_markedUpTo = std::min(m_markedUpTo, blocksEnd);
    mark.size = post.size();
}

namespace {

// The memo is 652 pixels wide alone and 500 beside the 150-pixel index.
constexpr int memoWideWidth = 652;
// Bytes put into the memo at once while a large post loads. The first piece
// is small, so the window shows at once; each later one is sized from how
// long the one before took, so that every step stays well under the pause a
// member notices while the whole post still goes in with few steps.
constexpr qsizetype firstPieceLength = 64 * 1024;
constexpr qsizetype smallestPieceLength = 16 * 1024;
constexpr qsizetype largestPieceLength = 1024 * 1024;
constexpr qint64 pieceBudgetNs = 20'000'000;
constexpr int memoNarrowWidth = 500;
// Characters of a post shown before from which the memo sets it aside
// rather than take it apart before the next one shows.
constexpr qsizetype setAsideFrom = 256 * 1024;
// The length counter measures a post 100 ms after it changes.
constexpr int letGoDelayMs = 300;
constexpr int indexWidth = 150;
constexpr int areaTop = 24;
constexpr int areaHeight = 454;

const QString saveFilter = u"Arquivo de Texto (*.txt)"_s;
const QString saveSuffix = u"txt"_s;

QPushButton *addButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint,
                       const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setGeometry(geometry);
    return button;
}

// Shrinks the label's font until its text fits `width` pixels, so the whole
// status text can be read whatever the system font; clipped if it never fits.
void fitOnOneLine(QLabel *label, int width)
{
    QFont font = label->font();
    while (QFontMetrics(font).horizontalAdvance(label->text()) > width && font.pointSizeF() > 6.5)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    label->setMinimumWidth(1);
}

// The rule of the save dialog: a name typed without an extension gets the
// default one. Applied here too, since a native dialog may not apply it.
QString withDefaultSuffix(const QString &fileName)
{
    if (QFileInfo(fileName).fileName().contains(u'.'))
        return fileName;
    return fileName + u'.' + saveSuffix;
}

// The end of the piece that starts at `from`: about a piece's length, after
// a line break where there is one, so no line is split between two pieces
// (nor a CR LF: a piece cut elsewhere never ends just before an LF).
qsizetype pieceEnd(QByteArrayView post, qsizetype from, qsizetype length)
{
    if (post.size() - from <= length)
        return post.size();
    const qsizetype lineEnd = post.lastIndexOf('\n', from + length);
    return lineEnd > from ? lineEnd + 1 : from + length;
}

// The next piece's length: what fits the budget at the pace of the last one,
// at most four times as long (a fast piece on warm caches promises little about
// a long one), and never below a size worth a turn of the event loop.
qsizetype nextPieceLength(qsizetype length, qint64 tookNs)
{
    const double scaled = double(length) * double(pieceBudgetNs) / double(std::max<qint64>(tookNs, 1));
    const double upper = double(std::min(4 * length, largestPieceLength));
    return qsizetype(std::clamp(scaled, double(smallestPieceLength), std::max(upper, double(smallestPieceLength))));
}

// A piece of tempcod.txt as the memo shows it: lines by LF.
QString pieceText(QByteArrayView post, qsizetype from, qsizetype end)
{
    return memo::withLf(textcodec::decode(QByteArray::fromRawData(post.data() + from, end - from)));
}

// Writes the memo's lines in the format of tempcod.txt. On failure, the
// message for the error box.
Done writeCodes(const QString &fileName, const QString &text)
{
    TopicBuffer buffer;
    buffer.addAllLines(text);
    return writeFileAtomically(fileName, buffer.bytes());
}

} // namespace

Tfrm_codigos::Tfrm_codigos(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"frm_codigos"_s);
    setWindowTitle(u"Vevoruv de Códigos"_s);
    setFixedSize(654, 544);
    buildControls();
    buildForumIndex();
    connectHandlers();
    LinkCheckPanel::attach(this, mem_codigos, [this] { return wholePostText(); });
    m_nextPiece.setSingleShot(true);
    m_nextPiece.setInterval(0);
    connect(&m_nextPiece, &QTimer::timeout, this, &Tfrm_codigos::appendNextPiece);
    m_letGoOfPiece.setSingleShot(true);
    connect(&m_letGoOfPiece, &QTimer::timeout, this, &Tfrm_codigos::letGoOfNextPiece);
    m_preview = new CodesPreview(this, mem_codigos, [this] { return wholePostText(); });
}

void Tfrm_codigos::buildControls()
{
    lbl_codigos = new QLabel(u"Códigos:"_s, this);
    lbl_codigos->setObjectName(u"lbl_codigos"_s);
    lbl_codigos->setGeometry(8, 5, 200, 16);

    btn_indice = addButton(this, u"btn_indice"_s, u"Indice"_s,
                           u"Mostra o indice do fórum para criar o tópico"_s, QRect(594, 1, 58, 21));
    // Reachable with Tab, but a click leaves the focus where it was.
    btn_indice->setFocusPolicy(Qt::TabFocus);

    mem_codigos = new QPlainTextEdit(this);
    mem_codigos->setObjectName(u"mem_codigos"_s);
    mem_codigos->setLineWrapMode(QPlainTextEdit::NoWrap);
    mem_codigos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mem_codigos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mem_codigos->setTabChangesFocus(true);
    mem_codigos->setGeometry(1, areaTop, memoWideWidth, areaHeight);
    lbl_codigos->setBuddy(mem_codigos);

    trv_forum = new QTreeWidget(this);
    trv_forum->setObjectName(u"trv_forum"_s);
    trv_forum->setGeometry(1 + memoNarrowWidth + 2, areaTop, indexWidth, areaHeight);
    trv_forum->setHidden(true);

    btn_copiar = addButton(this, u"btn_copiar"_s, u"Copiar"_s, u"Copiar Códigos"_s, QRect(8, 487, 90, 27));
    btn_salvar = addButton(this, u"btn_salvar"_s, u"Salvar"_s, u"Salvar os Códigos em texto"_s,
                           QRect(106, 487, 90, 27));
    btn_fechar = addButton(this, u"btn_fechar"_s, u"Fechar"_s, u"Fechar"_s, QRect(556, 487, 90, 27));

    stb_observacao = new QStatusBar(this);
    stb_observacao->setObjectName(u"stb_observacao"_s);
    stb_observacao->setSizeGripEnabled(false);
    m_observacao = new QLabel(
        u" Clique no botão Copiar, selecione a seção que abrirá ao lado, a página de criação do tópico será aberta, cole os códigos."_s);
    stb_observacao->addWidget(m_observacao, 1);
    stb_observacao->setGeometry(0, 522, 654, 22);

    setTabOrder(mem_codigos, btn_copiar);
    setTabOrder(btn_copiar, btn_salvar);
    setTabOrder(btn_salvar, btn_fechar);
    setTabOrder(btn_fechar, btn_indice);
    setTabOrder(btn_indice, trv_forum);
}

void Tfrm_codigos::buildForumIndex()
{
    trv_forum->setColumnCount(1);
    trv_forum->setHeaderHidden(true);
    trv_forum->header()->setStretchLastSection(false);
    trv_forum->setSelectionMode(QAbstractItemView::SingleSelection);

    // parents[d] is the latest node at depth d + 1.
    QList<QTreeWidgetItem *> parents;
    const QList<ForumIndexNode> &nodes = forumIndex();
    for (qsizetype number = 0; number < nodes.size(); ++number) {
        const ForumIndexNode &node = nodes.at(number);
        parents.resize(node.level - 1);
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(trv_forum) : new QTreeWidgetItem(parents.last());
        item->setText(0, node.text);
        // The whole name, however narrow the index.
        item->setToolTip(0, node.text);
        item->setData(0, Qt::UserRole, int(number));
        parents.append(item);
    }
}

void Tfrm_codigos::connectHandlers()
{
    connect(btn_copiar, &QPushButton::clicked, this, &Tfrm_codigos::btn_copiarClick);
    connect(btn_salvar, &QPushButton::clicked, this, &Tfrm_codigos::btn_salvarClick);
    connect(btn_fechar, &QPushButton::clicked, this, &Tfrm_codigos::btn_fecharClick);
    connect(btn_indice, &QPushButton::clicked, this, &Tfrm_codigos::btn_indiceClick);
    connect(trv_forum, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { trv_forumChange(current); });
    btn_indice->installEventFilter(this);
    trv_forum->installEventFilter(this);
    trv_forum->viewport()->installEventFilter(this);
}

void Tfrm_codigos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Measured on the first show rather than at start-up, which it would slow.
    if (!m_firstShown) {
        fitOnOneLine(m_observacao, width() - 12);
        // Long names scroll sideways instead of being cut short. Sizing the
        // column to every name is the index's dearest step, so a window made
        // and never shown does not pay for it.
        trv_forum->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        m_firstShown = true;
    }
    // A window restored from the task bar is not shown anew.
    if (!event->spontaneous())
        FormShow();
}

bool Tfrm_codigos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == btn_indice && event->type() == QEvent::Leave)
        btn_indiceMouseLeave();
    if (watched == trv_forum->viewport() && event->type() == QEvent::MouseMove
        && static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton) {
        // A section is chosen by a click; dragging over the index would
        // otherwise open a page for every node it passes.
        return true;
    }
    if (watched == trv_forum && event->type() == QEvent::KeyPress) {
        // Enter in the index would otherwise press the dialog's default button.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_codigos::FormShow()
{
    stopLoading();
    // A big post is mapped, not copied: its pages come from the system's
    // cache as the pieces are decoded.
    if (const Done read = readWholeFileInto(topicFileName.toString(), m_post); !read) {
        // The window still opens, on the text and layout it had.
        showErrorBox(read.error());
        return;
    }
    setAsideShownPost();
    mem_codigos->resize(memoWideWidth, mem_codigos->height());
    trv_forum->hide();
    loadPost();
}

// A big post shown before would be taken apart, and laid out again at the
// memo's new width, before the new one could show: its document is set
// aside instead, for a fresh one, and let go of a piece at a time once the
// new post is in (or the window hidden), so that the two never share a turn.
void Tfrm_codigos::setAsideShownPost()
{
    QTextDocument *shown = mem_codigos->document();
    if (shown->characterCount() < setAsideFrom)
        return;
    auto *fresh = new QTextDocument(mem_codigos);
    fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
    fresh->setDefaultFont(shown->defaultFont());
    fresh->setDefaultTextOption(shown->defaultTextOption());
    fresh->setDocumentMargin(shown->documentMargin());
    // Its owner would delete it, all at once, when the memo takes the new one.
    shown->setParent(nullptr);
    mem_codigos->setDocument(fresh);
    // Nothing reads it any more: its mirror would only follow it being let go
    // of.
    qDeleteAll(shown->findChildren<MemoMirror *>(QString(), Qt::FindDirectChildrenOnly));
    // With undo off, removing text compacts the document's whole text each
    // 48 K characters or so (a 64 MB post copied: 140 ms). With undo on and
    // its stacks emptied after each piece, what is removed only stays until
    // the document goes.
    shown->setUndoRedoEnabled(true);
    shown->clearUndoRedoStacks();
    m_setAside.emplace_back(shown);
    m_letGoLength = firstPieceLength;
}

// After the length counter has measured the new post, so that the two never
// share a turn of the event loop.
void Tfrm_codigos::letGoOfSetAsideLater()
{
    if (!m_setAside.empty())
        m_letGoOfPiece.start(letGoDelayMs);
}

void Tfrm_codigos::letGoOfNextPiece()
{
    if (m_setAside.empty())
        return;
    QTextDocument *document = m_setAside.front().get();
    QElapsedTimer took;
    took.start();
    QTextCursor cursor(document);
    cursor.setPosition(int(std::min<qsizetype>(m_letGoLength, document->characterCount() - 1)), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    document->clearUndoRedoStacks();
    m_letGoLength = nextPieceLength(m_letGoLength, took.nsecsElapsed());
    if (document->characterCount() <= 1)
        m_setAside.pop_front();
    if (!m_setAside.empty())
        m_letGoOfPiece.start(0);
}

// Once per post, when the whole of it has gone into the memo: the same post
// opened again ("Último Post") says nothing new.
void Tfrm_codigos::tellOfCharacterReferences()
{
    const ReferenceScan scanned = std::exchange(m_references, ReferenceScan());
    if (scanned.mark == m_toldPost)
        return;
    m_toldPost = scanned.mark;
    const QList<char32_t> &characters = scanned.characters;
    if (characters.isEmpty())
        return;
    QStringList listed;
    for (const char32_t c : characters)
        listed.append(QString::fromUcs4(&c, 1));
    effects::messages().show(
        MessageIcon::Information, u"Aviso"_s,
        u"Alguns caracteres do post não existem na codificação do fórum (Windows-1252): "_s + listed.join(u", "_s)
            + u".\r\nEles foram escritos como códigos numéricos (&#"_s + QString::number(uint(characters.first()))
            + u"; e semelhantes), que o fórum mostra como os próprios caracteres."_s);
}

void Tfrm_codigos::btn_copiarClick()
{
    finishLoading();
    mem_codigos->selectAll();
    QGuiApplication::clipboard()->setText(memoText());
    effects::messages().show(MessageIcon::Warning, u"Aviso"_s,
                             u"Códigos copiado!\r\nSelecione a seção ao lado, crie o tópico e cole os códigos."_s);
    showIndex();
    trv_forum->setFocus(Qt::OtherFocusReason);
    if (!trv_forum->currentItem())
        trv_forum->setCurrentItem(trv_forum->topLevelItem(0));
}

void Tfrm_codigos::btn_salvarClick()
{
    finishLoading();
    const QString start = svd_codigosFileName.isEmpty() ? m_saveFolder : svd_codigosFileName;
    const QString chosen = effects::files().saveFileName(this, u"Salvar como"_s, start, saveFilter, saveSuffix);
    svd_codigosFileName = chosen.isEmpty() ? QString() : withDefaultSuffix(chosen);
    if (svd_codigosFileName.isEmpty())
        return;
    m_saveFolder = QFileInfo(svd_codigosFileName).absolutePath();
    if (QFileInfo::exists(svd_codigosFileName)
        && !effects::messages().confirm(u"Confirmação"_s, u"Deseja Substituir o arquivo?"_s)) {
        svd_codigosFileName.clear();
        return;
    }
    if (const Done written = writeCodes(svd_codigosFileName, memoText()); !written) {
        // The name stays, so the member can correct it in the next save.
        showErrorBox(written.error());
        return;
    }
    effects::messages().show(MessageIcon::Information, u"Informação"_s, u"Arquivo Salvo!"_s);
    svd_codigosFileName.clear();
}

void Tfrm_codigos::btn_fecharClick()
{
    close();
}

void Tfrm_codigos::btn_indiceClick()
{
    showIndex();
    paintHighlight(trv_forum, true);
}

void Tfrm_codigos::btn_indiceMouseLeave()
{
    paintHighlight(trv_forum, false);
}

void Tfrm_codigos::trv_forumChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // A node made current without a selection (the index taking the focus)
    // counts as selected, as it looks to the member.
    if (!node->isSelected())
        node->setSelected(true);
    const QString &path = forumIndex().at(node->data(0, Qt::UserRole).toInt()).path;
    if (!path.isEmpty())
        forum::open(path);
}

void Tfrm_codigos::showIndex()
{
    mem_codigos->resize(memoNarrowWidth, mem_codigos->height());
    trv_forum->show();
}

void Tfrm_codigos::loadPost()
{
    const QByteArrayView bytes = m_post.view();
    const qsizetype first = pieceEnd(bytes, 0, firstPieceLength);
    m_loadedUpTo = first;
    m_references = ReferenceScan();
    m_references.scan(bytes, 0, first);
    if (first == bytes.size()) {
        mem_codigos->setPlainText(pieceText(bytes, 0, first));
        wholePostLoaded();
        return;
    }
    // What the member types meanwhile stays undoable only once the post is whole.
    mem_codigos->setUndoRedoEnabled(false);
    mem_codigos->setPlainText(pieceText(bytes, 0, first));
    m_pieceLength = firstPieceLength;
    m_nextPiece.start();
}

bool Tfrm_codigos::loading() const
{
    return m_loadedUpTo < m_post.view().size();
}

void Tfrm_codigos::appendNextPiece()
{
    if (!loading())
        return;
    const QByteArrayView post = m_post.view();
    QElapsedTimer took;
    took.start();
    const qsizetype end = pieceEnd(post, m_loadedUpTo, m_pieceLength);
    QTextCursor cursor(mem_codigos->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(pieceText(post, m_loadedUpTo, end));
    m_references.scan(post, m_loadedUpTo, end);
    m_pieceLength = nextPieceLength(end - m_loadedUpTo, took.nsecsElapsed());
    m_loadedUpTo = end;
    if (end < post.size()) {
        m_nextPiece.start();
        return;
    }
    mem_codigos->setUndoRedoEnabled(true);
    wholePostLoaded();
}

void Tfrm_codigos::wholePostLoaded()
{
    m_post.release();
    letGoOfSetAsideLater();
    tellOfCharacterReferences();
}

void Tfrm_codigos::finishLoading()
{
    while (loading())
        appendNextPiece();
}

// The rest of a post still loading is not needed: the next show loads
// tempcod.txt anew.
void Tfrm_codigos::stopLoading()
{
    m_nextPiece.stop();
    if (loading())
        mem_codigos->setUndoRedoEnabled(true);
    m_post.release();
    m_loadedUpTo = 0;
    m_references = ReferenceScan();
}

void Tfrm_codigos::hideEvent(QHideEvent *event)
{
    stopLoading();
    letGoOfSetAsideLater();
    QDialog::hideEvent(event);
}

QString Tfrm_codigos::wholePostText()
{
    finishLoading();
    return memoText();
}

QString Tfrm_codigos::memoText() const
{
    // The text as the window copies it: no-break spaces kept, lines by LF.
    return memoTextFromRaw(mem_codigos->document()->toRawText());
}
