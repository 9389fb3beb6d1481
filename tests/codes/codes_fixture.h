/*
 * Sets up one test of the codes window. The temporary folder is made current, and recorders for
 * opened addresses, message boxes and file dialogs are installed, before the window is built. The
 * destructor undoes this in reverse order: it destroys the window first, then clears the hooks,
 * then restores the old folder. The free helpers write and read whole files for comparisons, list
 * the index's nodes in the order tests number them, and give a node's depth, with top-level nodes
 * at 1.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "codes/codigos.h"
#include "recording_effects.h"

// One codes window in a temporary working directory, with every outside
// effect recorded. Each test slot gets a fresh one (init/cleanup).
struct CodesFixture
{
    CodesFixture()
        : previousDir(QDir::currentPath())
    {
        // This runs before the window exists, so the tempcod.txt the tests expect the window to
        // read resolves inside the temporary folder.
        QDir::setCurrent(dir.path());
        effects::setUrlOpener(&urls);
        effects::setMessageBoxes(&messages);
        effects::setFileDialogs(&dialogs);
        // The window is built last, so anything it does while being constructed already reaches
        // the recorders.
        window = std::make_unique<Tfrm_codigos>();
    }

    ~CodesFixture()
    {
        // The window is reset explicitly so it is destroyed while the recorders are still
        // installed and the folder is still current. Left to member destruction, it would die only
        // after this body had cleared the hooks and restored the folder.
        window.reset();
        effects::setUrlOpener(nullptr);
        effects::setMessageBoxes(nullptr);
        effects::setFileDialogs(nullptr);
        QDir::setCurrent(previousDir);
    }

    // Copying is forbidden because the effects hooks hold the addresses of this object's recorder
    // members.
    CodesFixture(const CodesFixture &) = delete;
    CodesFixture &operator=(const CodesFixture &) = delete;

    QString path(const QString &name) const { return dir.filePath(name); }

    // Aborts the whole run with qFatal when no child of type T has that object name, so callers
    // can use the result without checking it.
    template<typename T> T *find(const char *name) const
    {
        T *widget = window->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s in the codes window", name);
        return widget;
    }

    // Declared first so the folder exists before the constructor body makes it current.
    QTemporaryDir dir;
    QString previousDir;
    RecordingUrlOpener urls;
    RecordingMessageBoxes messages;
    RecordingFileDialogs dialogs;
    std::unique_ptr<Tfrm_codigos> window;
};

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // On failure these macros record the failure and return from this helper only; the calling
    // slot keeps running.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that is missing or cannot be opened reads as "<missing>", so it can never match an
    // expected empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The index's nodes in depth-first order, as the member sees them.
inline QList<QTreeWidgetItem *> depthFirst(QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> nodes;
    // The lambda is held in a std::function so it can call itself for each child, parent before
    // children.
    const std::function<void(QTreeWidgetItem *)> visit = [&](QTreeWidgetItem *item) {
        nodes.append(item);
        for (int i = 0; i < item->childCount(); ++i)
            visit(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        visit(tree->topLevelItem(i));
    return nodes;
}

inline int depthOf(const QTreeWidgetItem *item)
{
    // Counts the item and each ancestor; for example, a child of a child of a top-level node gets
    // 3.
    int depth = 1;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++depth;
    return depth;
}
