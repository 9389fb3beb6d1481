#pragma once

#include <QList>
#include <QStringView>
#include <QUrl>

// The browser's addresses, all in one table: the favourites menu, the image
// host of the upload buttons and the start page.
namespace web {

struct Favourite
{
    QStringView name;        // the menu item's objectName
    QStringView caption;
    QStringView menuName;    // its submenu's objectName; empty: directly in "Favoritos"
    QStringView menuCaption;
    QStringView address;     // a whole address, or a forum path when onForum
    bool onForum = false;
    bool showsInStatus = false; // the address also goes into the status panel
};

// In menu order; the entry captioned "-" is a separator.
const QList<Favourite> &favourites();

QUrl favouriteAddress(const Favourite &favourite);

// Where the upload buttons send the member: the favourite "TinyPic".
QUrl imageHost();

// The forum's page for this browser, loaded every time the window is shown.
QUrl startPage();

// Tests point every browser address at a local server: "http://host/path"
// becomes `root` + "/host/path". An empty root restores the real addresses.
void redirectAddressesForTests(const QUrl &root);

} // namespace web
