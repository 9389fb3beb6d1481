#pragma once

#include <QString>

#include "core/lookup/http_transport.h"

// Opens the network module (beside the executable) the first time a lookup
// asks for it and keeps it open. On failure returns null and says why in
// `error`.
CreateHttpTransportFunction loadHttpTransportModule(QString *error);

// Tests name the module file to load; empty restores the search beside the executable.
void setHttpTransportModuleForTests(const QString &fileName);
