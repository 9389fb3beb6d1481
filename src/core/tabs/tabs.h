#pragma once

#include <functional>

#include <QList>

#include "core/form/field_def.h"

// The Geral tab's settings fields, which the group header and the news
// signature read.
const QList<FieldDef> &generalFields();

// One sheet of the main window after Geral, in the window's order.
struct SheetEntry
{
    QString sheetName; // "tbs_filmes"
    QString caption;   // "Filmes"
    const TabDef *tab; // its form, or nullptr while the sheet has none
};

// The content sheets in the main window's order: the tab registry.
const QList<SheetEntry> &contentSheets();

// Every content tab with a form, in the main window's order.
const QList<const TabDef *> &contentTabs();
const TabDef *findTab(const QString &sheetName);

// The captions of the content tabs that `wanted` takes, as a sentence
// names them: "Filmes, Seriados e Livros".
QString tabCaptionsWhere(const std::function<bool(const TabDef &)> &wanted);

// The tab that declares `control`, or nullptr.
const TabDef *tabOfControl(const QString &control);
