/*
 * Underlines a single-line edit's unknown words. paint() rebuilds the misspelled spans on each
 * text change or service change and sends them as the formats of a text-less input-method event;
 * it does nothing while an input method is composing. Words that the turn's budget left unchecked
 * queue one repaint for the next turn.
 */
#include "ui/spelling/line_edit_painter.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTimer>

#include "core/spelling/spell_words.h"
#include "core/spelling/spelling.h"
#include "ui/spelling/spell_lookup.h"
#include "ui/spelling/spelling_service.h"

LineEditPainter::LineEditPainter(QLineEdit *edit)
    : QObject(edit), m_edit(edit), m_format(misspelledFormat())
{
    connect(edit, &QLineEdit::textChanged, this, &LineEditPainter::paint);
    connect(SpellingService::instance(), &SpellingService::changed, this, &LineEditPainter::paint);
    edit->installEventFilter(this);
    paint();
}

void LineEditPainter::paint()
{
    if (m_composing)
        return;
    QList<QInputMethodEvent::Attribute> attributes;
    bool pending = false;
    SpellingService *service = SpellingService::instance();
    if (service->checking()) {
        const QString text = m_edit->text();
        for (const spelling::WordSpan &span : spelling::checkableWords(text)) {
            const Look look = lookUp(*service->speller(), text.sliced(span.start, span.length));
            if (look == Look::Misspelled)
                attributes.append({QInputMethodEvent::TextFormat, int(span.start) - m_edit->cursorPosition(),
                                   int(span.length), m_format});
            pending = pending || look == Look::Later;
        }
    }
    // Our own event also passes through the filter, and the flag keeps it from being taken as the
    // end of a composition.
    m_painting = true;
    // Sent even with no attributes, so underlines painted earlier are cleared when the check goes
    // off.
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(m_edit, &event);
    m_painting = false;
    if (pending && !m_repaintQueued) {
        m_repaintQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_repaintQueued = false;
            paint();
        });
    }
}

bool LineEditPainter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::InputMethod && !m_painting)
        m_composing = !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty();
    return false;
}
