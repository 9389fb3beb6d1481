#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// The program's name: the main window's title, the commands' application
// name and the service its keys are kept under in the keyring.
QString applicationTitle();

// The command line as --help tells it: the commands without a window, and
// the options of the window's start.
void describeCommandLine(QCommandLineParser &parser);

// The words after the program's name, in the system's encoding.
QStringList commandArguments(int argc, char **argv);
