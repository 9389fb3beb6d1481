#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

// Every effect that leaves the program or blocks on the member goes through one
// of these small interfaces, so that tests can record and answer them.

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Hands the address to the default web browser; the result is not examined.
    virtual void open(const QUrl &url) = 0;
};

enum class MessageIcon { Error, Warning, Information, Question };

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // A box with one OK button and no owner window.
    virtual void show(MessageIcon icon, const QString &caption, const QString &text) = 0;
    // A Yes/No confirmation; true for Yes.
    virtual bool confirm(const QString &caption, const QString &text) = 0;
    // A question whose safe answer is the default: buttons `accept` and
    // "Cancelar", Enter and Escape choose "Cancelar"; true for `accept`.
    virtual bool confirmOrCancel(const QString &caption, const QString &text, const QString &accept) = 0;
};

// Whether an open dialog takes only the name of an existing file.
enum class FileMustExist { Yes, No };

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The chosen file, or empty when the member cancels.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &startPath,
                                 const QString &filter, FileMustExist mustExist = FileMustExist::Yes) = 0;
    // Several existing files at once, in the order chosen; empty when the member cancels.
    virtual QStringList openFileNames(QWidget *parent, const QString &title, const QString &startPath,
                                      const QString &filter) = 0;
    // No overwrite prompt of the dialog's own; `defaultSuffix` is added to a
    // name typed without one.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &startPath,
                                 const QString &filter, const QString &defaultSuffix) = 0;
    // An existing folder, or empty when the member cancels.
    virtual QString existingFolder(QWidget *parent, const QString &title, const QString &startPath) = 0;
};

namespace effects {

UrlOpener &urls();
MessageBoxes &messages();
FileDialogs &files();

// Tests put recording implementations in place; nullptr restores production.
void setUrlOpener(UrlOpener *opener);
void setMessageBoxes(MessageBoxes *boxes);
void setFileDialogs(FileDialogs *dialogs);

} // namespace effects

// The toolkit's error box: error icon, the application title as caption, the
// message ending with a full stop.
void showErrorBox(const QString &message);
