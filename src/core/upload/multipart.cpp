#include "core/upload/multipart.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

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

// Copies what of `part` (which starts at `partStart` of the body) lies from
// `at` on, at most `maxSize` bytes; returns how many.
qint64 copyPart(const QByteArray &part, qint64 partStart, qint64 at, char *data, qint64 maxSize)
{
    const qint64 offset = at - partStart;
    if (offset < 0 || offset >= part.size())
        return 0;
    const qint64 length = std::min(maxSize, part.size() - offset);
    std::memcpy(data, part.constData() + offset, size_t(length));
    return length;
}

} // namespace

MultipartForm::MultipartForm(QByteArray boundary)
    : m_boundary(std::move(boundary))
{
}

void MultipartForm::addField(const QByteArray &name, const QByteArray &value)
{
    m_head += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value
              + "\r\n";
}

void MultipartForm::setFile(const QByteArray &name, const QString &fileName, const QByteArray &contentType)
{
    m_head += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=\"" + name
              + "\"; filename=" + quotedFileName(fileName) + "\r\nContent-Type: " + contentType + "\r\n\r\n";
}

QByteArray MultipartForm::contentType() const
{
    return "multipart/form-data; boundary=" + m_boundary;
}

QByteArray MultipartForm::tail() const
{
    return "\r\n--" + m_boundary + "--\r\n";
}

namespace {

// Bytes of the file mapped at once while it is searched: few enough that the
// search adds little to the program's memory, many enough that mapping
// costs little beside the search.
constexpr qint64 searchWindow = 8 * 1024 * 1024;

// Whether `file` holds `text`: false too when it cannot be mapped (set in `readable`).
bool fileHolds(QFile &file, const QByteArray &text, bool *readable)
{
    const qint64 size = file.size();
    // Windows overlap by a byte less than the text, so none is missed at an edge.
    for (qint64 at = 0; at < size; at += searchWindow - (text.size() - 1)) {
        const qint64 length = std::min(searchWindow, size - at);
        uchar *window = file.map(at, length);
        if (!window) {
            *readable = false;
            return false;
        }
        const bool found = QByteArrayMatcher(text).indexIn(reinterpret_cast<const char *>(window), length) >= 0;
        file.unmap(window);
        if (found)
            return true;
        if (at + length >= size)
            break;
    }
    return false;
}

} // namespace

QByteArray boundaryFor(const QList<QByteArray> &texts, QFile &file)
{
    for (;;) {
        const QByteArray boundary = "----RozevuzForm" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        bool readable = true;
        const bool used = std::any_of(texts.cbegin(), texts.cend(),
                                      [&](const QByteArray &text) { return text.contains(boundary); })
                          || fileHolds(file, boundary, &readable);
        if (!readable)
            return {};
        if (!used)
            return boundary;
    }
}

MultipartBody::MultipartBody(const MultipartForm &form, const QString &path)
    : m_head(form.head())
    , m_tail(form.tail())
    , m_file(std::make_unique<QFile>(path))
{
    if (!m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        setErrorString(m_file->errorString());
        return;
    }
    m_fileSize = m_file->size();
    // Unbuffered: the network's reads go straight to the file, with no
    // second buffer of the device's own between.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

MultipartBody::~MultipartBody() = default;

qint64 MultipartBody::size() const
{
    return m_head.size() + m_fileSize + m_tail.size();
}

bool MultipartBody::seek(qint64 position)
{
    return position <= size() && QIODevice::seek(position);
}

// Fills as much of `data` as the body has from pos() on, across the parts'
// edges: a short read would end the reader's read.
qint64 MultipartBody::readData(char *data, qint64 maxSize)
{
    const qint64 fileStart = m_head.size();
    const qint64 tailStart = fileStart + m_fileSize;
    qint64 at = pos();
    qint64 done = 0;
    while (done < maxSize && at < size()) {
        qint64 got;
        if (at < fileStart)
            got = copyPart(m_head, 0, at, data + done, maxSize - done);
        else if (at < tailStart)
            got = readFile(at - fileStart, data + done, std::min(maxSize - done, tailStart - at));
        else
            got = copyPart(m_tail, tailStart, at, data + done, maxSize - done);
        if (got < 0)
            return done > 0 ? done : -1;
        done += got;
        at += got;
    }
    return done;
}

qint64 MultipartBody::readFile(qint64 at, char *data, qint64 maxSize)
{
    if (m_file->pos() != at && !m_file->seek(at))
        return -1;
    const qint64 got = m_file->read(data, maxSize);
    // A file cut short since it was opened would leave the body shorter
    // than the length announced: an error, not a short upload.
    if (got <= 0) {
        setErrorString(m_file->errorString());
        return -1;
    }
    return got;
}

qint64 MultipartBody::writeData(const char *, qint64)
{
    return -1;
}
