#include "ui/effects.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

#include "core/text_file.h"

namespace {

class DesktopUrlOpener : public UrlOpener
{
public:
    void open(const QUrl &url) override { QDesktopServices::openUrl(url); }
};

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

class WidgetMessageBoxes : public MessageBoxes
{
public:
    void show(MessageIcon icon, const QString &caption, const QString &text) override
    {
        QMessageBox box(toQt(icon), caption, text, QMessageBox::Ok);
        box.exec();
    }
    bool confirm(const QString &caption, const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    }
};

class WidgetFileDialogs : public FileDialogs
{
public:
    QString openFileName(QWidget *parent, const QString &title, const QString &startPath,
                         const QString &filter, FileMustExist mustExist) override
    {
        QFileDialog dialog(parent, title, startPath, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(mustExist == FileMustExist::Yes ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
    QString saveFileName(QWidget *parent, const QString &title, const QString &startPath,
                         const QString &filter, const QString &defaultSuffix) override
    {
        QFileDialog dialog(parent, title, startPath, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDefaultSuffix(defaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
};

DesktopUrlOpener desktopUrls;
WidgetMessageBoxes widgetMessages;
WidgetFileDialogs widgetFiles;
UrlOpener *currentUrls = &desktopUrls;
MessageBoxes *currentMessages = &widgetMessages;
FileDialogs *currentFiles = &widgetFiles;

} // namespace

namespace effects {

UrlOpener &urls() { return *currentUrls; }
MessageBoxes &messages() { return *currentMessages; }
FileDialogs &files() { return *currentFiles; }

void setUrlOpener(UrlOpener *opener) { currentUrls = opener ? opener : &desktopUrls; }
void setMessageBoxes(MessageBoxes *boxes) { currentMessages = boxes ? boxes : &widgetMessages; }
void setFileDialogs(FileDialogs *dialogs) { currentFiles = dialogs ? dialogs : &widgetFiles; }

} // namespace effects

void showErrorBox(const QString &message)
{
    effects::messages().show(MessageIcon::Error, QCoreApplication::applicationName(), withFullStop(message));
}
