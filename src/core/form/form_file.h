#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "core/form/json_long_strings.h"
#include "core/form/memory_form.h"

class QJsonObject;
struct TabDef;

// A form saved as JSON: { "tab": "TabSheet1", "fields": { "edt_nomenot": "..." } }.
// Text fields and memos take strings ("\n" separates a memo's lines), drop-down
// lists a string or {"text": ..., "index": N}, boxes and radios true or false.
struct FormFile
{
    const TabDef *tab = nullptr;
    MemoryForm form;
    bool setsGeneral[3] = {false, false, false}; // edt_grupo, edt_imggrupo, edt_nick
};

// Parses and applies a form file. Radios are clicked first (their handlers
// run), then lists and boxes (with their reactions), then texts and memos, so
// no reaction empties a memo that the file sets. On a bad file returns false
// and sets `error` to one line naming the problem: text from the file shows
// with control characters escaped and cut short (printableExcerpt). A key
// given twice in one object is a bad file. The second form lets go of the
// bytes as soon as its long strings are read out of them; the third only
// reads them (a mapped file), so they may go as soon as it returns.
bool parseFormFile(const QByteArray &json, FormFile &out, QString &error);
bool parseFormFile(QByteArray &&json, FormFile &out, QString &error);
// `passed` hears how far the reading of a long string has come (see
// LongJsonStrings::takeFrom): a mapped file can let go of what is behind.
bool parseFormFile(QByteArrayView json, FormFile &out, QString &error, const LongJsonStrings::Progress &passed = {});

// Applies a form file's checked "fields" to any Form (the window's, when a
// form is opened there) in the same order and with the same reactions.
void applyFormFields(const TabDef &tab, Form &form, const QJsonObject &fields);
