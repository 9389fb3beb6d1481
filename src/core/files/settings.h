#pragma once

#include <QString>

// The member's three settings, kept in section "config" of config.ini.
struct GeneralSettings
{
    QString grupo;
    QString imggrupo;
    QString nick;
};

// The config.ini in use, whatever the working directory: beside the running
// executable where it may be written (portable use), otherwise in the member's
// configuration folder (installed use); see core/files/config_location.h.
QString configFilePath();

// Points configFilePath() elsewhere, so that tests never write beside the
// test executable; an empty path restores the rule above.
void setConfigFilePath(const QString &path);

// Reads the three keys; a missing file or key reads as empty.
GeneralSettings readGeneralSettings();

// Writes grupo, imggrupo and nick in that order, each with its own atomic
// write, and stops at the first that fails: the keys before it stay written.
// Returns an empty string on success, otherwise the message for the error
// box, naming the file's full path.
QString writeGeneralSettings(const GeneralSettings &settings);
