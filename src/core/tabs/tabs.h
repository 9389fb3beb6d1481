#pragma once

#include <QList>

#include "core/field_def.h"

// The Geral tab's settings fields, which the group header and the news
// signature read.
const QList<FieldDef> &generalFields();

const TabDef &movieTab();
const TabDef &newsTab();

// Every content tab built so far, in the main window's order.
const QList<const TabDef *> &contentTabs();
const TabDef *findTab(const QString &sheetName);
