#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The length of a post as the forum receives it: line breaks as CR LF, the
// bytes in Windows-1252 with a numeric reference for a character the code
// page lacks (what tempcod.txt holds and what a browser sends).
struct PostLength
{
    qsizetype characters = 0;
    qsizetype bytes = 0;
};

PostLength measurePost(QStringView text);

// The same measure taken over a text handed over in pieces (a memo's mirror):
// a CR LF or a surrogate pair cut between two pieces counts as it does whole,
// so the figures are those of measurePost() over the pieces joined.
class PostMeasure
{
public:
    void add(QStringView piece);
    PostLength result() const;

private:
    void addCharacter(char32_t c);

    PostLength m_length;
    bool m_afterCarriageReturn = false;
    char16_t m_highSurrogate = 0;
};

PostLength measurePostInPieces(const QStringList &pieces);

// The forum's limit in characters: key "limite" of section "config" in
// config.ini; missing, empty or not a positive number, the default.
constexpr qsizetype defaultPostLengthLimit = 60000;
qsizetype postLengthLimit();

// "1.234 caracteres, 1.240 bytes (limite: 60.000)", or, over the limit,
// "... 5 caracteres acima do limite de 60.000".
QString describePostLength(const PostLength &length, qsizetype limit);
// The same, short enough for the codes window's counter over the limit too:
// "65.432 de 60.000 caracteres (5.432 acima), 130.864 bytes".
QString describePostLengthBriefly(const PostLength &length, qsizetype limit);
