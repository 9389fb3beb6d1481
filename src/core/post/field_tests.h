#pragma once

#include <QString>

class Form;

// The tests a generator runs on its required fields. Nothing is trimmed: a
// single space counts as text.
enum class FieldTest {
    Filled,          // single-line edit or drop-down text: length > 0
    MemoFilled,      // memo, whole text: length > 0 (a lone line break counts)
    FirstLineFilled, // memo: its first line has length > 0
    AddressFilled,   // longer than the default "http://"
    Chosen,          // drop-down list: an item is selected
    Checked,         // check box or radio button
    NotPlaceholder,  // drop-down list whose item 0 is "Selecione...": that item is not selected
};

inline constexpr QStringView defaultAddress = u"http://";

bool filled(const Form &form, const QString &name);
bool memoFilled(const Form &form, const QString &name);
bool firstLineFilled(const Form &form, const QString &name);
bool addressFilled(const Form &form, const QString &name);
bool chosen(const Form &form, const QString &name);
bool checked(const Form &form, const QString &name);
bool placeholderNotSelected(const Form &form, const QString &name);

bool passes(const Form &form, const QString &name, FieldTest test);
