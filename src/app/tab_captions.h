#pragma once

#include <QString>

struct TabDef;

// The captions of the content tabs that `has` picks, as a sentence names
// them: "Filmes, Seriados e Livros".
QString tabCaptionsWith(bool (*has)(const TabDef &tab));
