/*
 * Writes a post's data lines: written() decides from a line's When rule whether it goes in, and
 * addDataLines() formats each kept line with dataLine() in list order, reading the value from the
 * line's field.
 */
#include "core/post/data_lines.h"

#include "core/form/form.h"
#include "core/post/field_tests.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;

namespace {

bool written(const Form &form, const DataLine &line)
{
    switch (line.when) {
    case DataLine::When::Always: return true;
    case DataLine::When::Filled: return filled(form, line.field);
    case DataLine::When::Chosen: return chosen(form, line.field);
    }
    // Reached only for a value outside the enumeration; such a line is written.
    return true;
}

} // namespace

QString dataLine(QStringView label, const QString &value)
{
    // Label "Editora" and value "X" give "[b]Editora:[/b] X".
    return u"[b]"_s + label + u":[/b] "_s + value;
}

void addDataLines(const Form &form, TopicBuffer &buffer, std::initializer_list<DataLine> lines)
{
    for (const DataLine &line : lines) {
        if (written(form, line))
            buffer.add(dataLine(line.label, form.text(line.field)));
    }
}
