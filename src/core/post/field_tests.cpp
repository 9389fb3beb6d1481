/*
 * The field tests that generators run on required controls, each reading one control of the Form
 * by name; passes() picks the function for a FieldTest.
 */
#include "core/post/field_tests.h"

#include "core/form/form.h"

bool filled(const Form &form, const QString &name)
{
    return !form.text(name).isEmpty();
}

bool memoFilled(const Form &form, const QString &name)
{
    return !form.text(name).isEmpty();
}

bool firstLineFilled(const Form &form, const QString &name)
{
    return !form.firstLine(name).isEmpty();
}

bool addressFilled(const Form &form, const QString &name)
{
    return form.text(name).size() > defaultAddress.size();
}

bool chosen(const Form &form, const QString &name)
{
    // Index -1 means no item of the list is selected.
    return form.selectedIndex(name) != -1;
}

bool checked(const Form &form, const QString &name)
{
    return form.isChecked(name);
}

bool placeholderNotSelected(const Form &form, const QString &name)
{
    // Only item 0 fails, so a list with nothing selected (index -1) also passes.
    return form.selectedIndex(name) != 0;
}

bool passes(const Form &form, const QString &name, FieldTest test)
{
    switch (test) {
    case FieldTest::Filled: return filled(form, name);
    case FieldTest::MemoFilled: return memoFilled(form, name);
    case FieldTest::FirstLineFilled: return firstLineFilled(form, name);
    case FieldTest::AddressFilled: return addressFilled(form, name);
    case FieldTest::Chosen: return chosen(form, name);
    case FieldTest::Checked: return checked(form, name);
    case FieldTest::NotPlaceholder: return placeholderNotSelected(form, name);
    }
    // Reached only for a value outside the enumeration, which fails.
    return false;
}
