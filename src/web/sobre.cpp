/*
 * Builds the about box once in the constructor from the about:: texts and the forum's address, and
 * leaves decoding the logo to showEvent. The two links open a mail to the developer and the
 * forum's root page through their slots. Each showing that the program starts puts the focus back
 * on OK.
 */
#include "web/sobre.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "web/about_info.h"
#include "ui/effects.h"
#include "core/post/forum.h"
#include "ui/forum_link.h"
#include "web/web_link.h"

using namespace Qt::StringLiterals;

namespace {

// Only the caption and objectName are set; styling is left to the callers.
QLabel *makeLabel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// The slogan's halves: red, bold italic.
QLabel *makeSloganLabel(const QString &name, const QString &caption, Qt::Alignment alignment, QWidget *parent)
{
    QLabel *label = makeLabel(name, caption, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setItalic(true);
    label->setFont(font);
    // The copied palette changes only WindowText, so the label keeps the dialog's other colours.
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    label->setAlignment(alignment);
    return label;
}

} // namespace

Tfrm_sobre::Tfrm_sobre(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frm_sobre"_s);
    setWindowTitle(u"Sobre"_s);
    // Auto-fill makes the white Window colour paint the whole dialog behind its children.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // Kept in m_logo so showEvent can fill it later. The fixed 240x147 box with scaled contents
    // stretches any pixmap it is given to that size.
    auto *logo = m_logo = new QLabel(this);
    logo->setObjectName(u"img_ico"_s);
    logo->setFixedSize(240, 147);
    logo->setScaledContents(true);

    QLabel *gerador = makeLabel(u"lbl_gerador"_s, about::programName.toString(), this);
    QFont bold = gerador->font();
    bold.setBold(true);
    gerador->setFont(bold);

    auto *contato = new LinkLabel(u"lbl_contato"_s, about::developerNick.toString(),
                                  u"Entre em contato com o desenvolvedor"_s, this);
    connect(contato, &LinkLabel::clicked, this, &Tfrm_sobre::lbl_contatoClick);
    // The caption is the host of the forum's root address, so it follows forum::address.
    auto *site = new LinkLabel(u"lbl_sitekalvora"_s, forum::address(u"").host(), u"Entre no site do Kalvora!"_s, this);
    connect(site, &LinkLabel::clicked, this, &Tfrm_sobre::lbl_sitekalvoraClick);

    QLabel *agradecimento2 = makeLabel(u"lbl_agradecimento2"_s, about::thanks.toString(), this);
    // Wrapping keeps the thanks text inside the dialog's fixed 244-pixel width.
    agradecimento2->setWordWrap(true);

    auto *ok = m_ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"btn_ok"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The logo sits centred at the top with the text block below it, and the stretch keeps OK at
    // the bottom of the fixed height.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 8);
    column->setSpacing(4);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    auto *text = new QVBoxLayout;
    text->setContentsMargins(8, 0, 8, 0);
    text->setSpacing(4);
    text->addWidget(gerador);
    text->addLayout(buildLinkRow(u"lbl_desenvolvedor"_s, u"Desenvolvedor:"_s, contato));
    text->addLayout(buildLinkRow(u"lbl_site"_s, u"Site:"_s, site));
    text->addSpacing(6);
    text->addWidget(makeSloganLabel(u"lbl_frase1"_s, u"\"Somos Kalvora..."_s, Qt::AlignLeft, this));
    text->addWidget(makeSloganLabel(u"lbl_frase2"_s, u"...e não desistimos nunca!\""_s, Qt::AlignRight, this));
    text->addSpacing(6);
    text->addWidget(makeLabel(u"lbl_agradecimento"_s, u"Agradecimentos:"_s, this));
    text->addWidget(agradecimento2);
    column->addLayout(text);
    column->addStretch(1);
    column->addWidget(ok, 0, Qt::AlignHCenter);
    setFixedSize(244, 354);
}

// A caption, its link and then a stretch, so the link stays next to its caption instead of
// spreading across the row.
QHBoxLayout *Tfrm_sobre::buildLinkRow(const QString &labelName, const QString &caption, QWidget *link)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(makeLabel(labelName, caption, this));
    line->addWidget(link);
    line->addStretch(1);
    return line;
}

// The logo is read on the first showing: decoding it costs start-up time.
void Tfrm_sobre::showEvent(QShowEvent *event)
{
    // A null pixmap means the logo has not been loaded yet. It is never cleared, so only the first
    // showing decodes it.
    if (m_logo->pixmap().isNull())
        // Through QIcon, which takes the double-size drawing on a high-density screen.
        m_logo->setPixmap(QIcon(about::logo.toString()).pixmap(m_logo->size(), devicePixelRatioF()));
    // Every showing starts on OK, so Enter closes the box; the links before it
    // in the tab order would otherwise take the focus and Enter would open them.
    if (!event->spontaneous())
        m_ok->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void Tfrm_sobre::lbl_contatoClick()
{
    // Hands a mailto address to the shared URL opener, which leaves it to the system's mail
    // handler.
    effects::urls().open(QUrl(u"mailto:"_s + about::developerEmail.toString()));
}

void Tfrm_sobre::lbl_sitekalvoraClick()
{
    // An empty path gives the forum's root page, the same address whose host the link shows.
    forum::open(u"");
}
