#include "codigos.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "effects.h"
#include "memo_text.h"
#include "publish.h"
#include "text_codec.h"
#include "text_file.h"

using namespace Qt::StringLiterals;

Tfrm_codigos::Tfrm_codigos(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"frm_codigos"_s);
    setWindowTitle(u"Vevoruv de Códigos"_s);
    setFixedSize(654, 544);
    auto *label = new QLabel(u"Códigos:"_s, this);
    label->setObjectName(u"lbl_codigos"_s);
    label->setGeometry(8, 6, 200, 16);
    mem_codigos = new QPlainTextEdit(this);
    mem_codigos->setObjectName(u"mem_codigos"_s);
    mem_codigos->setLineWrapMode(QPlainTextEdit::NoWrap);
    mem_codigos->setGeometry(1, 24, 652, 440);
}

void Tfrm_codigos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tfrm_codigos::FormShow()
{
    QString error;
    const QByteArray bytes = readWholeFile(topicFileName.toString(), &error);
    if (!error.isEmpty()) {
        showErrorBox(error);
        return;
    }
    QString text = textcodec::decode(bytes);
    text.replace(u"\r\n"_s, u"\n"_s);
    mem_codigos->setPlainText(text);
}
