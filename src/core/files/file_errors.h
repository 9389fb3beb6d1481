#pragma once

#include <QString>

// How the file code words a failure, in one place: every message names the
// file's full path and the system's reason, ending with a full stop.

// The system's reason for `error` (an errno value) in Portuguese, the same
// whichever of them it is.
QString reasonOfError(int error);

// The error box's rule: a message always ends with a full stop.
QString withFullStop(const QString &message);

// "Não foi possível <verb> o arquivo "<full path>": <reason>."
QString fileFailure(const QString &verb, const QString &path, const QString &reason);
