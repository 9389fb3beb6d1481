#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "ui/effects.h"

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
    bool confirmOrCancel(const QString &caption, const QString &text, const QString &accept) override;

    QList<Shown> shown;
    QList<bool> answers; // answers for confirm() and confirmOrCancel(), in order; No when none is left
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
        FileMustExist mustExist = FileMustExist::Yes;
    };
    QString openFileName(QWidget *parent, const QString &title, const QString &startPath,
                         const QString &filter, FileMustExist mustExist) override;
    // Takes one answer and gives back its lines, one file a line.
    QStringList openFileNames(QWidget *parent, const QString &title, const QString &startPath,
                              const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &startPath,
                         const QString &filter, const QString &defaultSuffix) override;
    QString existingFolder(QWidget *parent, const QString &title, const QString &startPath) override;

    QStringList answers; // file names to give back in order; empty (cancel) when none is left
    QList<Call> calls;
};
