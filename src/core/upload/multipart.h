#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A multipart/form-data body, as a browser's upload form sends it: named
// text fields and one or more files. Built in memory; the network module
// only sends the bytes.
class MultipartForm
{
public:
    // `boundary` is chosen by the caller so a test can read the body back;
    // it must not occur in any part.
    explicit MultipartForm(QByteArray boundary);

    void addField(const QByteArray &name, const QByteArray &value);
    void addFile(const QByteArray &name, const QString &fileName, const QByteArray &contentType,
                 const QByteArray &content);

    QByteArray contentType() const;
    QByteArray body() const;

private:
    QByteArray m_boundary;
    QByteArray m_parts;
};

// A boundary that none of `contents` holds.
QByteArray boundaryFor(const QList<QByteArray> &contents);
