#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/app_windows.h"
#include "recording_effects.h"
#include "app/gerador.h"
#include "core/tabs/tabs.h"
#include "test_support.h"
#include "core/modules/module_loader.h"
#include "core/spelling/spelling.h"
#include "ui/spell_check.h"
#include "web/web_view_loader.h"

namespace testsupport {

// The program's windows in a temporary working directory with a config.ini of
// their own, every address, message box and file dialog recorded, and the
// browser module pointed at a file that does not exist, so that no window
// test starts the browser engine or reaches an outside address. A test keeps
// one for its whole run and opens fresh windows for each test function; the
// destructor puts everything back.
struct AppFixture
{
    AppFixture()
        : previousDir(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
        // Recent and recovered forms go to a test folder, never the member's.
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setApplicationName(QStringLiteral("Rozevuz id Arurora - Kalvora"));
        useConfigIn(dir.path());
        setModuleMissingForTests(RunTimeModule::WebView);
        // No window test reads the system's dictionary or the member's word list.
        spelling::setDictionaryFolderForTests(dir.filePath(QStringLiteral("sem_dicionario")));
        spelling::setPersonalListPathForTests(dir.filePath(QStringLiteral("dicionario-pessoal.txt")));
    }

    ~AppFixture()
    {
        close();
        resetModuleForTests(RunTimeModule::WebView);
        spelling::setDictionaryFolderForTests(QString());
        spelling::setPersonalListPathForTests(QString());
        setConfigFilePath(QString());
        QDir::setCurrent(previousDir);
    }

    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    // New windows, no tempcod.txt, the main window shown and active.
    bool open()
    {
        urls.opened.clear();
        messages.shown.clear();
        files.answers.clear();
        files.calls.clear();
        effects::setUrlOpener(&urls);
        effects::setMessageBoxes(&messages);
        effects::setFileDialogs(&files);
        QFile::remove(path(QStringLiteral("tempcod.txt")));
        windows = std::make_unique<AppWindows>();
        windows->frm_principal->show();
        return QTest::qWaitForWindowActive(windows->frm_principal);
    }

    void close()
    {
        windows.reset();
        // The next windows start with the dictionary not loaded, as a new session does.
        SpellingService::resetForTests();
        effects::setUrlOpener(nullptr);
        effects::setMessageBoxes(nullptr);
        effects::setFileDialogs(nullptr);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Brings the registered tab `sheet` to the front and returns its page.
    QWidget *showTab(const QString &sheet) const
    {
        auto *tabs = find<QTabWidget>(QStringLiteral("pgc_principal"));
        tabs->setCurrentIndex(findTab(sheet)->index);
        return tabs->currentWidget();
    }

    // The items of the menu `menu` by their names, "-" for a separator.
    QStringList menuItemNames(const QString &menu) const
    {
        QStringList names;
        for (QAction *action : find<QMenu>(menu)->actions())
            names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return names;
    }

    template<typename T> T *find(const QString &name) const
    {
        T *w = windows->frm_principal->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    QTemporaryDir dir;
    QString previousDir;
    RecordingUrlOpener urls;
    RecordingMessageBoxes messages;
    RecordingFileDialogs files;
    std::unique_ptr<AppWindows> windows;
};

} // namespace testsupport
