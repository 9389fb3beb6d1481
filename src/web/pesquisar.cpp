/*
 * A dialog that turns the typed keywords into a forum topic-search path and opens it with
 * forum::open. An empty field is highlighted and focused instead, and leaving the field clears
 * that highlight. forumSearchPath builds the path without the dialog, so it can be used on its
 * own.
 */
#include "web/pesquisar.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/focus_exit.h"
#include "ui/colors.h"
#include "core/post/forum.h"
#include "ui/forum_link.h"
#include "web/web_link.h"

using namespace Qt::StringLiterals;

QString forumSearchPath(const QString &keywords)
{
    // Only these five characters are encoded; every other character passes through unchanged,
    // blanks and accented letters included.
    static const QString structural = u"%&#+="_s;
    QString encoded;
    for (QChar c : keywords) {
        // Each code becomes two upper-case hex digits: '&' (0x26) gives "%26" and '=' (0x3D) gives
        // "%3D". All five are below 0x80, so two digits are always enough.
        if (structural.contains(c))
            encoded += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            encoded += c;
    }
    // The fixed parameters follow the encoded keywords, and '&' and '=' are encoded, so a keyword
    // cannot add to them or override one of them.
    return u"/index.php?keywords="_s + encoded
           + u"&act=Search&CODE=01&joinname=1&cats=all&prune=0&sort_key=last_post&forums=all&result_type=topics"_s;
}

Tfrm_pesquisar::Tfrm_pesquisar(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frm_pesquisar"_s);
    setWindowTitle(u"Pesquisar no fórum..."_s);

    auto *label = new QLabel(u"Pesquisar:"_s, this);
    label->setObjectName(u"lbl_pesquisar"_s);
    m_pesquisar = new QLineEdit(this);
    m_pesquisar->setObjectName(u"edt_pesquisar"_s);
    m_pesquisar->setToolTip(u"Digite a(s) palavra(s) a ser pesquisada"_s);
    // Leaving the field removes the highlight left there by a search that was refused.
    onFocusExit(m_pesquisar, [this] { edt_pesquisarExit(); });
    label->setBuddy(m_pesquisar);
    auto *search = new QPushButton(QIcon(u":/images/pesquisar.png"_s), QString(), this);
    search->setObjectName(u"btn_pesquisar"_s);
    search->setToolTip(u"Pesquisar"_s);
    search->setAccessibleName(u"Pesquisar"_s);
    // As the default button, it runs the search when Enter is pressed in the field.
    search->setDefault(true);
    connect(search, &QPushButton::clicked, this, &Tfrm_pesquisar::btn_pesquisarClick);
    auto *advanced = new LinkLabel(u"Label1"_s, u"Pesquisa avançada"_s, u"Pesquisa avançada"_s, this);
    connect(advanced, &LinkLabel::clicked, this, &Tfrm_pesquisar::Label1Click);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 10, 8, 8);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_pesquisar, 0, 1);
    grid->addWidget(search, 0, 2);
    grid->addWidget(advanced, 1, 1, 1, 2, Qt::AlignRight);
    setFixedSize(274, 80);
}

// The font is looked up on the first showing: it costs start-up time.
void Tfrm_pesquisar::showEvent(QShowEvent *event)
{
    // The flag makes every later showing skip the font lookup.
    if (!m_fontSet) {
        m_fontSet = true;
        setFont(QFont(u"Tahoma"_s));
    }
    QDialog::showEvent(event);
}

void Tfrm_pesquisar::btn_pesquisarClick()
{
    // An empty field is refused. A field that holds only blanks passes this check and is searched.
    if (m_pesquisar->text().isEmpty()) {
        paintHighlight(m_pesquisar, true);
        m_pesquisar->setFocus();
        return;
    }
    forum::open(forumSearchPath(m_pesquisar->text()));
}

void Tfrm_pesquisar::Label1Click()
{
    // The advanced-search link opens this fixed forum path and does not pass on the typed
    // keywords.
    forum::open(u"/index.php?act=post&do=new_post&f=34");
}

void Tfrm_pesquisar::edt_pesquisarExit()
{
    paintHighlight(m_pesquisar, false);
}
