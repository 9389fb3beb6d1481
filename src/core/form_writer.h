#pragma once

#include <QByteArray>
#include <QJsonObject>

class Form;
struct TabDef;

// The other half of the form file (form_file.h): a tab's whole form as the
// compose command reads it. Every input field of the tab is written: texts and
// memos as strings ("\n" between a memo's lines), lists as
// {"text": ..., "index": N}, boxes and radios as true or false. The Geral
// fields are left out, so a saved form takes the settings of the machine it
// is opened on.
QJsonObject formFields(const TabDef &tab, const Form &form);
QByteArray formFileJson(const TabDef &tab, const Form &form);
