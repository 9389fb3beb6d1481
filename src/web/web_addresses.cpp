/*
 * Holds the favourites table and turns its entries into addresses. Forum entries go through
 * forum::address and the others are parsed as they stand. Every result passes through resolve,
 * which moves it under a test root when one is set. imageHost and startPage come out through the
 * same path.
 */
#include "web/web_addresses.h"

#include "core/post/forum.h"

using namespace Qt::StringLiterals;

namespace web {

namespace {

// Empty unless redirectAddressesForTests sets it.
QUrl redirectRoot;

QUrl resolve(const QUrl &address)
{
    if (redirectRoot.isEmpty())
        return address;
    QUrl local = redirectRoot;
    local.setPath(redirectRoot.path() + u'/' + address.host() + address.path());
    local.setQuery(address.query());
    return local;
}

} // namespace

const QList<Favourite> &favourites()
{
    // Built on the first call. The views point at string literals, which last as long as the
    // program, so they never dangle.
    static const QList<Favourite> table{
        {u"mnu_kalvora", u"Kalvora", {}, {}, u"", true, true},
        {u"N1", u"-", {}, {}, {}, false, false},
        {u"mnu_tinypic", u"TinyPic", u"Imagens1", u"Imagens", u"http://tinypic.com/", false, true},
        {u"PhotoBucket1", u"PhotoBucket", u"Imagens1", u"Imagens", u"https://photobucket.com/", false, false},
        {u"ImageShack", u"ImageShack", u"Imagens1", u"Imagens", u"https://imageshack.com/", false, false},
        {u"mnu_rapidshare", u"RapidShare", u"Arquivos1", u"Arquivos", u"http://www.rapidshare.com/", false, true},
        {u"MediaFire1", u"MediaFire", u"Arquivos1", u"Arquivos", u"https://www.mediafire.com/", false, false},
        {u"MegaUpload1", u"MegaUpload", u"Arquivos1", u"Arquivos", u"http://www.megaupload.com/", false, false},
        {u"LegendasTV1", u"Legendas.TV", u"Legendas1", u"Legendas", u"http://legendas.tv/", false, false},
        {u"Mininova1", u"Mininova", u"orrent1", u"Torrent", u"http://www.mininova.org/", false, false},
        {u"ThePirateBay1", u"The Pirate Bay", u"orrent1", u"Torrent", u"https://thepiratebay.org/", false, false},
        {u"Google1", u"Google", u"Pesquisa1", u"Pesquisa", u"https://www.google.com.br/", false, false},
        {u"Yahoo1", u"Yahoo", u"Pesquisa1", u"Pesquisa", u"https://br.yahoo.com/", false, false},
    };
    return table;
}

QUrl favouriteAddress(const Favourite &favourite)
{
    // A forum entry's address is a path given to forum::address; any other entry's address is
    // parsed whole.
    return resolve(favourite.onForum ? forum::address(favourite.address) : QUrl(favourite.address.toString()));
}

QUrl imageHost()
{
    // Found by name, so moving the entry within the table does not change the host. Q_UNREACHABLE
    // assumes the entry is always present.
    for (const Favourite &favourite : favourites()) {
        if (favourite.name == u"mnu_tinypic")
            return favouriteAddress(favourite);
    }
    Q_UNREACHABLE();
}

QUrl startPage()
{
    return resolve(forum::address(u"/gerador/navegador.htm"));
}

void redirectAddressesForTests(const QUrl &root)
{
    redirectRoot = root;
}

} // namespace web
