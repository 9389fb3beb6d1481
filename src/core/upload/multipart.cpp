#include "core/upload/multipart.h"

#include <QRandomGenerator>

namespace {

// A file name inside the header's quotes: quotes and line breaks would end
// the header early, so they go, and non-ASCII names travel as UTF-8, which
// is what servers read.
QByteArray quotedFileName(const QString &fileName)
{
    QByteArray name = fileName.toUtf8();
    name.replace('"', "'");
    name.replace('\r', ' ');
    name.replace('\n', ' ');
    return '"' + name + '"';
}

} // namespace

MultipartForm::MultipartForm(QByteArray boundary)
    : m_boundary(std::move(boundary))
{
}

void MultipartForm::addField(const QByteArray &name, const QByteArray &value)
{
    m_parts += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value
               + "\r\n";
}

void MultipartForm::addFile(const QByteArray &name, const QString &fileName, const QByteArray &contentType,
                            const QByteArray &content)
{
    m_parts += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=\"" + name
               + "\"; filename=" + quotedFileName(fileName) + "\r\nContent-Type: " + contentType + "\r\n\r\n"
               + content + "\r\n";
}

QByteArray MultipartForm::contentType() const
{
    return "multipart/form-data; boundary=" + m_boundary;
}

QByteArray MultipartForm::body() const
{
    return m_parts + "--" + m_boundary + "--\r\n";
}

QByteArray boundaryFor(const QList<QByteArray> &contents)
{
    for (;;) {
        const QByteArray boundary = "----RozevuzForm" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        bool unused = true;
        for (const QByteArray &content : contents)
            unused = unused && !content.contains(boundary);
        if (unused)
            return boundary;
    }
}
