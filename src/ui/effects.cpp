/*
 * Holds the production forms of the effect interfaces: the desktop's URL service, QMessageBox and
 * QFileDialog. Each interface is reached through a file-scope pointer that starts at its
 * production object. The setters swap in another object and fall back to the production one on
 * nullptr. Callers go through effects::urls(), messages() and files() and never name the concrete
 * classes.
 */
#include "ui/effects.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "core/files/text_file.h"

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
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    return QMessageBox::NoIcon;
}

// A box as wide as its title needs: the box fits its text alone, and the
// window system cuts a longer title ("Informação" over "Arquivo Salvo!"
// showed as "Inf…ção"). Room for the title bar's own buttons too.
void fitTitle(QMessageBox &box)
{
    // The title is fitted only when the box uses a grid layout; with any other layout the box
    // keeps its own width.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
    // A new bottom row spanning every column holds a spacer that is wide but 0 high, so it sets a
    // minimum width without adding height.
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

class WidgetMessageBoxes : public MessageBoxes
{
public:
    void show(MessageIcon icon, const QString &caption, const QString &text) override
    {
        QMessageBox box(toQt(icon), caption, text, QMessageBox::Ok);
        fitTitle(box);
        // exec blocks in a local event loop until the box closes.
        box.exec();
    }
    bool confirm(const QString &caption, const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
        fitTitle(box);
        // Here Enter answers Yes, unlike confirmOrCancel, where it cancels.
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    }
    bool confirmOrCancel(const QString &caption, const QString &text, const QString &accept) override
    {
        QMessageBox box(QMessageBox::Question, caption, text);
        QPushButton *yes = box.addButton(accept, QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        fitTitle(box);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        // Escape clicks the cancel button, so true comes only from a click on `accept`.
        return box.clickedButton() == yes;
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
        // With AnyFile, a name that does not exist yet can be typed and is returned as it stands.
        dialog.setFileMode(mustExist == FileMustExist::Yes ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // An accepted dialog with no selection gives an empty name, the same as a cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
    QStringList openFileNames(QWidget *parent, const QString &title, const QString &startPath,
                              const QString &filter) override
    {
        QFileDialog dialog(parent, title, startPath, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles();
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
    QString existingFolder(QWidget *parent, const QString &title, const QString &startPath) override
    {
        QFileDialog dialog(parent, title, startPath);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        // Directory mode makes the dialog return a folder; ShowDirsOnly also hides files from its
        // listing.
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
};

// These objects last for the whole program, so each pointer below always has a fallback to return
// to.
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

// The replacement is not owned here: it stays in use until another call swaps it out, so it must
// live at least that long.
void setUrlOpener(UrlOpener *opener) { currentUrls = opener ? opener : &desktopUrls; }
void setMessageBoxes(MessageBoxes *boxes) { currentMessages = boxes ? boxes : &widgetMessages; }
void setFileDialogs(FileDialogs *dialogs) { currentFiles = dialogs ? dialogs : &widgetFiles; }

} // namespace effects

void showErrorBox(const QString &message)
{
    // Because the box goes through messages(), a replacement set by a test receives the error in
    // place of a real box.
    effects::messages().show(MessageIcon::Error, QCoreApplication::applicationName(), withFullStop(message));
}
