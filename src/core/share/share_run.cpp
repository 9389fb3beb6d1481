/*
 * Wraps the sharing module for the task. runShareJob loads and calls its entry point; the other
 * functions turn its ShareResult into text: the failure line, one ed2k link per file, the
 * .torrent's file name, and the sizes and times shown meanwhile.
 */
#include "core/share/share_run.h"

#include <QFileInfo>

#include "core/text/printable_text.h"
#include "core/share/ed2k_link.h"
#include "core/share/share_loader.h"
#include "core/files/text_file.h"

using namespace Qt::StringLiterals;

bool runShareJob(const ShareJob &job, ShareProgress *progress, ShareResult *result, QString *moduleError)
{
    const MakeShareFunction make = loadShareModule(moduleError);
    if (!make)
        return false;
    // The module's own true/false is dropped; callers read `result->failure` and
    // `result->cancelled` instead.
    make(job, progress, result);
    return true;
}

QString shareFailureMessage(const ShareResult &result)
{
    const QString file = printableExcerpt(result.failedFile, 4096);
    switch (result.failure) {
    case ShareFailure::Open:
        return u"não foi possível abrir "_s + file + u": "_s + reasonOfError(result.systemError);
    case ShareFailure::Read:
        return u"não foi possível ler "_s + file + u": "_s + reasonOfError(result.systemError);
    case ShareFailure::Shrank:
        return file + u" ficou menor enquanto era lido; nada foi escrito"_s;
    case ShareFailure::Changed:
        return file + u" mudou enquanto era lido; nada foi escrito"_s;
    case ShareFailure::Metainfo:
        return u"o .torrent não pôde ser feito: "_s + printableExcerpt(result.detail, 4096);
    case ShareFailure::None:
        break;
    }
    // With no failure, a cancelled job gets the cancel line and a finished one an empty string.
    return result.cancelled ? u"cancelado; nada foi escrito"_s : QString();
}

QStringList ed2kLinks(const ShareJob &job, const ShareResult &result)
{
    QStringList links;
    // Bounded by both lists, so a result with fewer hashes than files gives fewer links.
    for (qsizetype i = 0; i < job.files.size() && i < result.ed2k.size(); ++i) {
        const ShareFile &file = job.files[i];
        // Only the last part of the file's name inside the release goes into the link, not its
        // folders.
        links.append(ed2kLink(QFileInfo(file.name).fileName(), file.size, result.ed2k[i].md4, result.ed2k[i].aich));
    }
    return links;
}

QString torrentFileName(const ShareJob &job)
{
    QString name = job.name;
    for (QChar &c : name)
        if (c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c))
            c = u'_';
    return name + u".torrent"_s;
}

QString sizeText(qint64 bytes)
{
    static const char16_t *const units[] = {u"bytes", u"KB", u"MB", u"GB", u"TB"};
    double value = double(bytes);
    int unit = 0;
    // Decimal units, 1000 a step, stopping at TB. 1,234,567,890 bytes is divided three times to
    // 1.23…, shown with one decimal as "1,2 GB". 350,000,000 gives "350 MB". Under 1000 the exact
    // byte count is shown.
    while (value >= 1000 && unit < 4) {
        value /= 1000;
        ++unit;
    }
    const QString number = unit == 0 ? QString::number(bytes) : QString::number(value, 'f', value < 10 ? 1 : 0);
    return QString(number).replace(u'.', u',') + u' ' + QString::fromUtf16(units[unit]);
}

QString timeLeftText(qint64 seconds)
{
    if (seconds < 60)
        return QString::number(seconds) + u" s"_s;
    if (seconds < 3600)
        return QString::number(seconds / 60) + u" min "_s + QString::number(seconds % 60) + u" s"_s;
    // From an hour up the seconds are dropped: 3725 gives "1 h 2 min".
    return QString::number(seconds / 3600) + u" h "_s + QString::number(seconds % 3600 / 60) + u" min"_s;
}
