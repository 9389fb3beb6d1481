/*
 * Holds the codes window's forum index as one table, built on the first call. Each node has its
 * text, its depth and the path its selection opens. Two helpers make the paths by appending a
 * section number to a new-topic query or a listing query.
 */
#include "codes/forum_index.h"

using namespace Qt::StringLiterals;

namespace {

// A new-topic page of a section, or a section's listing.
QString newTopic(int section)
{
    // For example, newTopic(292) gives "/index.php?act=post&do=new_post&f=292".
    return u"/index.php?act=post&do=new_post&f="_s + QString::number(section);
}

QString listing(int section)
{
    // For example, listing(41) gives "/index.php?showforum=41". Windows, Álbuns Completos and
    // Notícias get this listing page instead of a new-topic page.
    return u"/index.php?showforum="_s + QString::number(section);
}

} // namespace

const QList<ForumIndexNode> &forumIndex()
{
    // A function-local static, so the language builds it once, on the first call, and every later
    // call returns the same list. Order carries the tree: a node's parent is the nearest node
    // above it with a level one lower. Moving a row therefore moves it to another parent.
    static const QList<ForumIndexNode> nodes = {
        {u"Filmes"_s, 1, {}},
        {u"AVI"_s, 2, {}},
        {u"Dublado"_s, 3, newTopic(292)},
        {u"Legendado"_s, 3, newTopic(293)},
        {u"Dual Áudio"_s, 3, newTopic(294)},
        {u"Nacionais"_s, 3, newTopic(299)},
        {u"RMVB"_s, 2, {}},
        {u"Dublado/Nacionais"_s, 3, newTopic(295)},
        {u"Legendado"_s, 3, newTopic(296)},
        {u"DVD-R"_s, 2, newTopic(33)},
        {u"Documentários  "_s, 2, newTopic(168)},
        {u"Outro Videos"_s, 2, newTopic(215)},
        {u"Programas"_s, 1, {}},
        {u"Windows"_s, 2, listing(41)},
        {u"Linux"_s, 2, newTopic(42)},
        {u"Jogos"_s, 1, {}},
        {u"PC"_s, 2, newTopic(37)},
        {u"PS1"_s, 2, newTopic(38)},
        {u"PS2"_s, 2, newTopic(39)},
        {u"XBox"_s, 2, newTopic(249)},
        {u"Nintendo Wii"_s, 2, newTopic(232)},
        {u"PSP"_s, 2, newTopic(376)},
        {u"Musicas"_s, 1, {}},
        {u"Shows"_s, 2, {}},
        {u"Nacionais"_s, 3, newTopic(135)},
        {u"Internacionais"_s, 3, newTopic(136)},
        {u"Video Clipes"_s, 2, newTopic(65)},
        {u"Álbuns Completos"_s, 2, listing(137)},
        {u"Seriados"_s, 1, {}},
        {u"SmallVille"_s, 2, newTopic(53)},
        {u"Supernatural"_s, 2, newTopic(186)},
        {u"Prison Break"_s, 2, newTopic(54)},
        {u"Lost"_s, 2, newTopic(55)},
        {u"Heroes"_s, 2, newTopic(214)},
        {u"24 Horas"_s, 2, newTopic(270)},
        {u"House M.D."_s, 2, newTopic(389)},
        // Both a section of its own and the parent of its DVD-R section.
        {u"Outros Seriados"_s, 2, newTopic(60)},
        {u"DVD-R"_s, 3, newTopic(312)},
        {u"Desenhos"_s, 1, {}},
        {u"Dragon Ball"_s, 2, newTopic(92)},
        {u"Simpsons"_s, 2, newTopic(95)},
        {u"Cavaleiros do Zodiaco"_s, 2, newTopic(97)},
        {u"Outros Desenhos"_s, 2, newTopic(105)},
        {u"Outros Animes"_s, 2, newTopic(100)},
        {u"Diversos"_s, 1, {}},
        {u"Cursos"_s, 2, newTopic(81)},
        {u"Livros"_s, 2, newTopic(82)},
        {u"Revistas"_s, 2, newTopic(273)},
        {u"Notícias"_s, 2, listing(272)},
    };
    // Returns a reference to the static, which stays valid for the rest of the program.
    return nodes;
}
