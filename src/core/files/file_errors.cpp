/*
 * Words a file failure for the person reading the error box: reasonOfError turns an errno value
 * into a Portuguese phrase, and fileFailure puts a verb, the file's full native path and that
 * reason into one sentence, closed by withFullStop.
 */
#include "core/files/file_errors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using namespace Qt::StringLiterals;

QString reasonOfError(int error)
{
    // Qt translates a few of these and leaves the rest to the C library, in
    // English: a disk that is full and one that is read-only must read alike.
    switch (error) {
    // EACCES and EPERM share one phrase, so a caller need not tell which of the two the system
    // gave.
    case EACCES:
    case EPERM: return u"permissão negada"_s;
    case ENOENT: return u"arquivo ou pasta não encontrado"_s;
    case ENOSPC: return u"não há espaço livre no dispositivo"_s;
#ifdef EDQUOT // not on Windows
    case EDQUOT: return u"a cota de disco do usuário acabou"_s;
#endif
    case EROFS: return u"o sistema de arquivos é somente leitura"_s;
    case EISDIR: return u"é uma pasta, não um arquivo"_s;
    case ENOTDIR: return u"uma parte do caminho não é uma pasta"_s;
    case ELOOP: return u"links simbólicos demais no caminho"_s;
    case ENAMETOOLONG: return u"nome de arquivo longo demais"_s;
    case EIO: return u"erro de entrada e saída do dispositivo"_s;
    case EBUSY:
    case ETXTBSY: return u"o arquivo está em uso"_s;
    case EMFILE:
    case ENFILE: return u"arquivos abertos demais"_s;
    case ENXIO: return u"o dispositivo não existe ou não está pronto"_s;
    case EPIPE: return u"o leitor do outro lado fechou a saída"_s;
    case EBADF: return u"o arquivo não está aberto"_s;
    case EINVAL: return u"operação inválida para este arquivo"_s;
    case EFBIG: return u"o arquivo passa do tamanho que o sistema permite"_s;
    // Any errno not listed here falls through to Qt's own wording of the system error.
    default: return qt_error_string(error);
    }
}

QString withFullStop(const QString &message)
{
    return message.endsWith(u'.') ? message : message + u'.';
}

QString fileFailure(const QString &verb, const QString &path, const QString &reason)
{
    // A relative path is made absolute against the working directory and shown with the system's
    // separators, backslashes on Windows.
    const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return withFullStop(u"Não foi possível " + verb + u" o arquivo \"" + full + u"\": " + reason);
}
