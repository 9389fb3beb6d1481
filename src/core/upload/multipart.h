#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>

#include <memory>

class QFile;

// A multipart/form-data body, as a browser's upload form sends it: named
// text fields, then one file. The form holds the bytes around the file's;
// the file's own are read from it as the body goes out (MultipartBody), so
// a big picture is never held in memory.
class MultipartForm
{
public:
    // `boundary` is chosen by the caller so a test can read the body back;
    // it must not occur in any part.
    explicit MultipartForm(QByteArray boundary);

    void addField(const QByteArray &name, const QByteArray &value);
    // The file's part: its header now, its bytes when the body is read.
    void setFile(const QByteArray &name, const QString &fileName, const QByteArray &contentType);

    QByteArray contentType() const;
    // The body's bytes before the file's, and after them.
    const QByteArray &head() const { return m_head; }
    QByteArray tail() const;

private:
    QByteArray m_boundary;
    QByteArray m_head;
};

// A boundary that none of `texts` holds, nor the open `file`, whose bytes are
// searched where they lie: mapped a window at a time, neither copied nor all
// held at once. Empty when the file cannot be read.
QByteArray boundaryFor(const QList<QByteArray> &texts, QFile &file);

// A form's body read as it is sent: the head, the file's bytes as they are
// on the disk, the tail. Random access (the network may send it again from
// the start), of a size known at once, read straight from the file.
class MultipartBody : public QIODevice
{
public:
    // Opens the file at `path`; isOpen() is false, with the reason in
    // errorString(), when it cannot be read.
    MultipartBody(const MultipartForm &form, const QString &path);
    ~MultipartBody() override;

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 position) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    qint64 readFile(qint64 at, char *data, qint64 maxSize);

    QByteArray m_head;
    QByteArray m_tail;
    std::unique_ptr<QFile> m_file;
    qint64 m_fileSize = 0;
};
