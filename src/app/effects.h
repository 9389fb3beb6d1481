#pragma once

#include <functional>

#include <QList>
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
};

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The chosen file, or empty when the member cancels.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &startPath,
                                 const QString &filter) = 0;
    // No overwrite prompt of the dialog's own; `defaultSuffix` is added to a
    // name typed without one.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &startPath,
                                 const QString &filter, const QString &defaultSuffix) = 0;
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

// What the tests put in place.
class RecordingUrlOpener : public UrlOpener
{
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

class RecordingMessageBoxes : public MessageBoxes
{
public:
    struct Shown
    {
        MessageIcon icon;
        QString caption;
        QString text;
    };
    void show(MessageIcon icon, const QString &caption, const QString &text) override;
    bool confirm(const QString &caption, const QString &text) override;

    QList<Shown> shown;
    QList<bool> answers; // answers for confirm(), in order; No when none is left
    std::function<void()> onShow; // runs inside each box, as a modal box would
};

class RecordingFileDialogs : public FileDialogs
{
public:
    struct Call
    {
        QString title;
        QString startPath;
        QString filter;
        QString defaultSuffix;
    };
    QString openFileName(QWidget *parent, const QString &title, const QString &startPath,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &startPath,
                         const QString &filter, const QString &defaultSuffix) override;

    QStringList answers; // file names to give back in order; empty (cancel) when none is left
    QList<Call> calls;
};
