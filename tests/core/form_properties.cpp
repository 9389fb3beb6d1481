/*
 * Checks, for any bytes, what must hold when they are read as a form file and when they are
 * composed. checkFormFileProperties parses the bytes twice and compares the tab and each field's
 * text, index and checked state. checkComposeProperties writes the bytes as form.json in the work
 * folder and points the settings at config.ini there. It then runs the compose command twice in
 * process, checking the exit status, the shape of a refusal, the CR LF line ends of the post and
 * that both runs give the same bytes. messageProblem is the rule that applies to every refusal
 * text.
 */
#include "form_properties.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "core/commands/compose_command.h"
#include "core/form/form_file.h"
#include "core/files/settings.h"
#include "core/tabs/tabs.h"

namespace {

using namespace Qt::StringLiterals;

// Long enough for the longest message with an 80-character excerpt and the
// form file's path; far below the text a file could put in one.
constexpr qsizetype longestMessage = 400;

QString messageProblem(const QString &message)
{
    if (message.isEmpty())
        return u"a refusal without a message"_s;
    if (message.size() > longestMessage)
        return u"a message of %1 characters"_s.arg(message.size());
    // Any Cc or Cf character fails the message; it is reported as four hex digits, so a tab gives
    // U+0009.
    for (const QChar c : message) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return u"a control character (U+%1) in the message: "_s.arg(uint(c.unicode()), 4, 16, QChar(u'0'))
                + message.left(longestMessage);
    }
    return {};
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives empty bytes, which callers take to mean no post was
    // written.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString postProblem(const QByteArray &post)
{
    if (!post.endsWith("\r\n"))
        return u"the post does not end with CR LF"_s;
    // Every LF must come right after a CR; an LF at byte 0 has no byte before it and fails too.
    for (qsizetype i = post.indexOf('\n'); i >= 0; i = post.indexOf('\n', i + 1)) {
        if (i == 0 || post.at(i - 1) != '\r')
            return u"a line break without CR at byte %1"_s.arg(i);
    }
    return {};
}

struct ComposeRun
{
    int status = -1;
    QString err;
    QByteArray post;
};

ComposeRun compose(const QString &form, const QString &post)
{
    // The old post is removed first so that a run that writes nothing cannot leave an earlier post
    // to be read as its output.
    QFile::remove(post);
    ComposeRun run;
    QTextStream err(&run.err);
    run.status = runComposeCommand({form, u"-o"_s, post}, err);
    // The stream is flushed so that all of its buffered text has reached run.err before the string
    // is kept.
    err.flush();
    run.post = fileBytes(post);
    return run;
}

} // namespace

QString checkFormFileProperties(const QByteArray &bytes)
{
    FormFile first;
    QString error;
    if (!parseFormFile(bytes, first, error)) {
        // The reader's error must be a single line before the other message rules apply.
        if (error.contains(u'\n'))
            return u"a message of more than one line: "_s + error.left(longestMessage);
        return messageProblem(error);
    }
    if (!error.isEmpty())
        return u"a message for a form that was taken: "_s + error.left(longestMessage);
    FormFile second;
    // Parsing the same bytes again must give the same tab pointer and, below, the same state for
    // every field of that tab.
    if (!parseFormFile(bytes, second, error) || second.tab != first.tab)
        return u"the same bytes read differently the second time"_s;
    for (const FieldDef &field : first.tab->fields) {
        if (first.form.text(field.name) != second.form.text(field.name)
            || first.form.selectedIndex(field.name) != second.form.selectedIndex(field.name)
            || first.form.isChecked(field.name) != second.form.isChecked(field.name))
            return u"the same bytes set "_s + field.name + u" differently the second time"_s;
    }
    return {};
}

QString checkComposeProperties(const QByteArray &bytes, const QString &workFolder)
{
    const QDir folder(workFolder);
    const QString form = folder.filePath(u"form.json"_s);
    const QString post = folder.filePath(u"post.txt"_s);
    if (!writeFile(form, bytes))
        return u"the form file could not be written in "_s + workFolder;
    setConfigFilePath(folder.filePath(u"config.ini"_s));

    const ComposeRun first = compose(form, post);
    // Any status other than 0, 1 or 2 is a problem in itself.
    if (first.status != 0 && first.status != 1 && first.status != 2)
        return u"exit status %1: "_s.arg(first.status) + first.err.left(longestMessage);
    if (first.status != 0) {
        // A refusal is exactly one line ending in a newline; chopped(1) drops that newline before
        // the text is checked.
        if (first.err.count(u'\n') != 1 || !first.err.endsWith(u'\n'))
            return u"a refusal of more than one line: "_s + first.err.left(longestMessage);
        if (!first.post.isEmpty())
            return u"a refused form wrote a post"_s;
        return messageProblem(first.err.chopped(1));
    }
    if (!first.err.isEmpty())
        return u"a written post with a message: "_s + first.err.left(longestMessage);
    if (const QString problem = postProblem(first.post); !problem.isEmpty())
        return problem;
    const ComposeRun second = compose(form, post);
    // The second run starts by removing the first run's post, so matching bytes mean it really
    // wrote them again.
    if (second.status != 0 || second.post != first.post)
        return u"the same form gave a different post the second time"_s;
    return {};
}
