#include "core/commands/link_check_command.h"

#include <QEventLoop>
#include <QTextStream>

#include "core/commands/check_command.h"
#include "core/linkcheck/link_check.h"
#include "core/linkcheck/link_prober_loader.h"
#include "core/text/printable_text.h"

using namespace Qt::StringLiterals;

namespace {

// The line of each finding, counted on from the last one: the findings come
// in the order of the post, so the whole post is read once however many of
// its addresses fail.
class LineCounter
{
public:
    explicit LineCounter(QStringView text)
        : m_text(text)
    {
    }

    qsizetype lineAt(qsizetype position)
    {
        if (position < m_position) {
            m_position = 0;
            m_line = 1;
        }
        m_line += m_text.sliced(m_position, position - m_position).count(u'\n');
        m_position = position;
        return m_line;
    }

private:
    QStringView m_text;
    qsizetype m_position = 0;
    qsizetype m_line = 1;
};

// A tag or an address longer than this is cut in a message.
constexpr qsizetype shownTextLimit = 200;

// The address is the post's text and the detail may be a server's header:
// both are escaped, so that each entry stays one line of text.
QString describe(const LinkCheck::Entry &entry)
{
    QString status = statusCaption(entry.verdict.status);
    if (!entry.verdict.detail.isEmpty())
        status += u" ("_s + printableExcerpt(entry.verdict.detail, shownTextLimit) + u')';
    return status + u": "_s
        + (entry.address.address.isEmpty() ? u"(vazio)"_s : printableExcerpt(entry.address.address, shownTextLimit));
}

} // namespace

int runLinkCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CheckArguments parsed;
    QString error;
    QString post;
    if (!parseCheckArguments(args, parsed, error) || !readPostToCheck(parsed.path, post, error)) {
        err << "rozevuz check: " << error << Qt::endl;
        return 2;
    }
    const QString &fileName = parsed.path;

    // Never destroyed: tearing the network down waits up to 5 s for Qt's
    // network thread while an answer cut off at its deadline still streams
    // in. The process ends as soon as the command returns (see main).
    auto *check = new LinkCheck;
    QEventLoop loop;
    QObject::connect(check, &LinkCheck::finished, &loop, &QEventLoop::quit);
    if (!check->start(post, &error)) {
        err << u"rozevuz check: "_s << networkModuleFailure(error) << Qt::endl;
        return 3;
    }
    if (check->isRunning())
        loop.exec();

    bool anyBad = false;
    LineCounter lines(post);
    const QString shownPath = printableExcerpt(fileName, shownTextLimit);
    for (const LinkCheck::Entry &entry : check->entries()) {
        if (!isBadStatus(entry.verdict.status))
            continue;
        anyBad = true;
        out << shownPath << ':' << lines.lineAt(entry.address.position) << ": " << describe(entry) << '\n';
    }
    out.flush();
    return anyBad ? 1 : 0;
}
