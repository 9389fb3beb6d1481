#pragma once

#include <QObject>
#include <QTextCharFormat>

class QEvent;
class QLineEdit;

// A single-line edit has no highlighter: its text layout takes formats
// through an input-method event that carries only formats (no text), which
// is how an input method colours its own text.
class LineEditPainter : public QObject
{
public:
    explicit LineEditPainter(QLineEdit *edit);

    void paint();

protected:
    // While an input method composes a character, its own formats stay.
    bool eventFilter(QObject *, QEvent *event) override;

private:
    QLineEdit *m_edit;
    const QTextCharFormat m_format;
    bool m_painting = false;
    bool m_composing = false;
    bool m_repaintQueued = false;
};
