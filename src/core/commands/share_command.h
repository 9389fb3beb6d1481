#pragma once

#include <QStringList>

class QTextStream;

// `rozevuz torrent PATH [-o FILE.torrent] [--tracker URL]... [--private]
// [--source TEXT] [--comment TEXT] [--piece-size KIB] [--hybrid]
// [--threads N]`: writes the release's .torrent (NAME.torrent in the working
// folder unless -o names it) and prints its magnet link.
//
// `rozevuz ed2k [--threads N] PATH...`: prints one ed2k link per file, in the
// order given (a folder: its files in name order).
//
// Both show their progress on standard error when it is a terminal. Exit
// status: 0 done; 2 bad arguments or input that cannot be read (or changed
// while it was read); 3 the sharing module is missing or the .torrent could
// not be written.
int runTorrentCommand(const QStringList &args, QTextStream &out, QTextStream &err);
int runEd2kCommand(const QStringList &args, QTextStream &out, QTextStream &err);
