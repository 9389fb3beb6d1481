#pragma once

#include <QStringView>

namespace forum {

// Opens a forum page (the base address followed by `path`) in the member's
// default web browser.
void open(QStringView path);

} // namespace forum
