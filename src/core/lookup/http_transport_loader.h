#pragma once

#include <QString>

#include "core/lookup/http_transport.h"

// The lookups' requests travel through the link check's module: one module
// carries the program's requests. Opened through the one module loader the
// first time a lookup asks (tests point it elsewhere with its seam, for the
// module RunTimeModule::Network). On failure returns null and says why in `error`.
CreateHttpTransportFunction loadHttpTransportModule(QString *error);
