#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

class Form;
class TopicBuffer;

// The lines of a post's data columns: "[b]Label:[/b] value", one a line,
// some written only when the member gave the field.
struct DataLine
{
    enum class When {
        Always,
        Filled, // the field's text is not empty
        Chosen, // an item of the drop-down list is selected
    };
    QStringView label; // "Editora", without the colon
    QString field;     // the control whose text is the value
    When when = When::Always;
};

// "[b]Label:[/b] value".
QString dataLine(QStringView label, const QString &value);

// Each of `lines` whose field passes its test, in order.
void addDataLines(const Form &form, TopicBuffer &buffer, std::initializer_list<DataLine> lines);
