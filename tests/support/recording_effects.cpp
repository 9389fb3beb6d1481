/*
 * Stands in for the program's message boxes and file dialogs in tests: each call is appended to a
 * public list for the test to inspect, and the answer is taken from the front of a queue the test
 * filled beforehand. An empty queue gives the cancelling answer: false for a question and an empty
 * name for a dialog. Because nothing here blocks, a test can run code that would otherwise wait on
 * a modal window.
 */
#include "recording_effects.h"

void RecordingMessageBoxes::show(MessageIcon icon, const QString &caption, const QString &text)
{
    // The box is recorded before onShow runs, so the callback already finds it in `shown`.
    shown.append({icon, caption, text});
    if (onShow)
        onShow();
}

bool RecordingMessageBoxes::confirm(const QString &caption, const QString &text)
{
    // A question is recorded with the Question icon whatever the caller would show.
    shown.append({MessageIcon::Question, caption, text});
    if (onShow)
        onShow();
    // The first answer is used up and removed, so the answers serve the questions in the order
    // they are asked.
    return answers.isEmpty() ? false : answers.takeFirst();
}

bool RecordingMessageBoxes::confirmOrCancel(const QString &caption, const QString &text, const QString &)
{
    // The accept caption is dropped: this is recorded and answered exactly like confirm().
    return confirm(caption, text);
}

QString RecordingFileDialogs::openFileName(QWidget *, const QString &title, const QString &startPath,
                                           const QString &filter, FileMustExist mustExist)
{
    calls.append({title, startPath, filter, {}, mustExist});
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QStringList RecordingFileDialogs::openFileNames(QWidget *, const QString &title, const QString &startPath,
                                                const QString &filter)
{
    calls.append({title, startPath, filter, {}, FileMustExist::Yes});
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    // An empty answer means a cancel and gives no files; otherwise "a\nb" gives the two names a
    // and b.
    return answer.isEmpty() ? QStringList() : answer.split(u'\n');
}

QString RecordingFileDialogs::saveFileName(QWidget *, const QString &title, const QString &startPath,
                                           const QString &filter, const QString &defaultSuffix)
{
    // mustExist is not passed, so the call keeps its default of Yes.
    calls.append({title, startPath, filter, defaultSuffix});
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString RecordingFileDialogs::existingFolder(QWidget *, const QString &title, const QString &startPath)
{
    calls.append({title, startPath, {}, {}});
    return answers.isEmpty() ? QString() : answers.takeFirst();
}
