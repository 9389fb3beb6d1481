#pragma once

// Releases made by the tests: files of chosen sizes (sparse where large,
// with a few bytes written here and there so no two files hash alike), and a
// folder with everything the walk must take and leave.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <cstdio>

namespace release_folder {

// A file of `size` bytes: sparse, with its size, its name and a few bytes
// written at its start, its middle and its end.
inline void makeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
    const QByteArray mark = QByteArray::number(size) + path.toUtf8();
    for (const qint64 at : {qint64(0), size / 2, size - qint64(mark.size())}) {
        if (at < 0 || at + mark.size() > size)
            continue;
        QVERIFY(file.seek(at));
        QVERIFY(file.write(mark) == mark.size());
    }
}

// What the walk takes from makeMessyRelease(), in the walk's name order
// (case folded), with sizes.
struct Entry
{
    QString name;
    qint64 size;
};
inline QList<Entry> messyReleaseFiles()
{
    return {{QStringLiteral("extras/um/dois/três.txt"), 1234567},
            {QStringLiteral("Filme.mkv"), 12000000},
            {QStringLiteral("Legendas/pt-BR/ação|um.srt"), 77777},
            {QStringLiteral("Legendas/vazia.srt"), 0}};
}

// The release, and beside it what must be left out: a hidden file, a Sample
// folder, and links to a file outside.
inline void makeMessyRelease(const QString &folder)
{
    for (const Entry &entry : messyReleaseFiles())
        makeFile(folder + u'/' + entry.name, entry.size);
    makeFile(folder + QStringLiteral("/.escondido"), 1000);
    makeFile(folder + QStringLiteral("/Sample/amostra.mkv"), 50000);
    makeFile(folder + QStringLiteral("/../fora.txt"), 3000);
    QVERIFY(QFile::link(folder + QStringLiteral("/../fora.txt"), folder + QStringLiteral("/fora.txt")));
    QVERIFY(QFile::link(QStringLiteral("../fora.txt"), folder + QStringLiteral("/extras/relativo.txt")));
}

struct Ran
{
    int status = -1;
    QString out;
    QString err;
};

inline Ran run(const QString &program, const QStringList &args, const QString &workingFolder = {})
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, args);
    Ran ran;
    if (!process.waitForFinished(240000)) {
        ran.err = process.errorString();
        return ran;
    }
    ran.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.out = QString::fromUtf8(process.readAllStandardOutput());
    ran.err = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

} // namespace release_folder
