#pragma once

#include <QString>

class Form;
class TopicBuffer;

// The blocks that the movie, series and concert posts share. Each takes the
// tab's suffix ("filme", "seriado", "show"), after which its controls are
// named: edt_screen03<suffix>, cbb_videocodec<suffix>, mem_informacoes<suffix>...
namespace video_release {

// Screenshots 3 and 4 share one line; the fourth counts only beside the third.
void addExtraScreenshots(const Form &form, TopicBuffer &buffer, const QString &suffix);

// The file data under the credits: the credits cell closes, the "Dados do
// Arquivo" row opens with the media count, then size, audio language,
// subtitles and sharing type, one line each.
void addFileData(const Form &form, TopicBuffer &buffer, const QString &suffix);

// The right-hand column of the file data: quality, then each optional
// technical line whose field holds a value, then the row's end.
void addTechnicalData(const Form &form, TopicBuffer &buffer, const QString &suffix);

// "Outras Informações" takes the trailer into its own cell; a trailer alone
// gets a section of its own.
void addInformationAndTrailer(const Form &form, TopicBuffer &buffer, const QString &suffix);

// "Curiosidades", when the memo's first line holds text.
void addCuriosities(const Form &form, TopicBuffer &buffer, const QString &suffix);

} // namespace video_release
