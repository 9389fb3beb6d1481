/*
 * Holds the process's one speller and the member's switch. load() reads the dictionary once on a
 * low-priority thread. takeLoaded() then takes the result on the service's thread and attaches a
 * painter to each tracked field still alive, and track() attaches one at once when the service is
 * Ready. Each change to what is underlined emits changed.
 */
#include "ui/spelling/spelling_service.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QThread>

#include "core/spelling/spelling.h"
#include "ui/spelling/line_edit_painter.h"
#include "ui/spelling/memo_highlighter.h"

using namespace Qt::StringLiterals;

namespace {

QPointer<SpellingService> theService;

void attachPainter(QWidget *field)
{
    // The property keeps a field that is tracked twice from getting a second painter.
    if (field->property("spellPainter").toBool())
        return;
    field->setProperty("spellPainter", true);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        new MemoHighlighter(memo);
    else if (auto *edit = qobject_cast<QLineEdit *>(field))
        new LineEditPainter(edit);
}

} // namespace

SpellingService *SpellingService::instance()
{
    if (!theService)
        theService = new SpellingService(QCoreApplication::instance());
    return theService;
}

void SpellingService::resetForTests()
{
    delete theService;
}

SpellingService::SpellingService(QObject *parent)
    : QObject(parent)
{
}

SpellingService::~SpellingService()
{
    if (m_thread) {
        // A load still running writes into this object's members, so the destructor waits for it
        // first.
        m_thread->wait();
        delete m_thread;
    }
}

bool SpellingService::isOn() const
{
    if (!m_on)
        m_on = spelling::checkEnabled();
    return *m_on;
}

void SpellingService::load()
{
    if (m_state != State::NotLoaded || !isOn())
        return;
    m_state = State::Loading;
    // The thread writes only m_loaded and m_loadError, which takeLoaded reads after finished, once
    // the thread has stopped.
    m_thread = QThread::create([this] { m_loaded = spelling::Speller::open(&m_loadError); });
    connect(m_thread, &QThread::finished, this, &SpellingService::takeLoaded);
    m_thread->start(QThread::LowPriority);
}

void SpellingService::takeLoaded()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_speller = std::move(m_loaded);
    if (!m_speller) {
        m_state = State::Unavailable;
        // An empty affix path from findDictionary means no dictionary was found; otherwise the
        // load error goes into the caption.
        m_unavailableReason = spelling::findDictionary().affix.isEmpty()
                                  ? u"Verificar ortografia (dicionário não instalado)"_s
                                  : u"Verificar ortografia (indisponível: "_s + m_loadError + u')';
        return;
    }
    m_state = State::Ready;
    for (const QPointer<QWidget> &field : std::as_const(m_fields)) {
        if (field)
            attachPainter(field);
    }
    emit changed();
}

QString SpellingService::setOn(bool on)
{
    const QString error = spelling::setCheckEnabled(on);
    m_on = on;
    if (on && m_state == State::NotLoaded)
        load();
    emit changed();
    return error;
}

void SpellingService::ignore(const QString &word)
{
    if (!m_speller)
        return;
    m_speller->ignore(word);
    emit changed();
}

QString SpellingService::addToDictionary(const QString &word)
{
    if (!m_speller)
        return {};
    const QString error = m_speller->addToDictionary(word);
    emit changed();
    return error;
}

void SpellingService::track(QWidget *field)
{
    // Entries whose widgets were deleted have turned null and are dropped before the new field is
    // added.
    m_fields.removeAll(nullptr);
    m_fields.append(field);
    if (m_state == State::Ready)
        attachPainter(field);
}
