#pragma once

#include <QByteArray>
#include <QString>

// What the BBCode reading keeps for any text at all: the tree gives back the
// source character for character, every node lies inside its parent, and the
// findings are in source order, inside the source, on the right line and
// column; and every opening tag that no closing answers is reported. Returns an empty string when they hold, otherwise what broke.
// The bytes are read as UTF-8, so that any text can be reached.
QString checkBbcodeProperties(const QByteArray &bytes);
