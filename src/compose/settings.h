#pragma once

#include <QString>

// The member's three settings, kept in config.ini beside the executable.
struct GeneralSettings
{
    QString grupo;
    QString imggrupo;
    QString nick;
};

// config.ini beside the running executable, whatever the working directory.
QString configFilePath();

// Reads the three keys of section "config"; a missing file or key reads as
// empty.
GeneralSettings readGeneralSettings();
