#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/app_windows.h"
#include "recording_effects.h"
#include "app/gerador.h"
#include "test_support.h"

namespace testsupport {

// The program's windows in a temporary working directory with a config.ini of
// their own, every address and message box recorded. A test keeps one for its
// whole run and opens fresh windows for each test function.
struct AppFixture
{
    AppFixture()
        : previousDir(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
        QApplication::setApplicationName(QStringLiteral("Rozevuz id Arurora - Kalvora"));
        useConfigIn(dir.path());
    }

    ~AppFixture()
    {
        close();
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
        effects::setUrlOpener(&urls);
        effects::setMessageBoxes(&messages);
        QFile::remove(path(QStringLiteral("tempcod.txt")));
        windows = std::make_unique<AppWindows>();
        windows->frm_principal->show();
        return QTest::qWaitForWindowActive(windows->frm_principal);
    }

    void close()
    {
        windows.reset();
        effects::setUrlOpener(nullptr);
        effects::setMessageBoxes(nullptr);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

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
    std::unique_ptr<AppWindows> windows;
};

} // namespace testsupport
