#pragma once

#include <QList>
#include <QString>

// The web addresses a post holds, for checking them before the post goes up.
// Pure text work: nothing here reaches the network.

// Where the address sits in the post, and what the forum does with it.
enum class AddressRole {
    Image,    // [img], [poster], [shot], [shot2]: the forum shows it as a picture
    Link,     // [url]…[/url] and [url=…]: the forum makes it a link
    Download, // a line of a Download block (the sharing section's links)
};

struct PostAddress
{
    QString address;        // as written, without the blanks around it
    qsizetype position = 0; // where `address` starts in the post's text
    qsizetype length = 0;   // its length there (0 for an empty tag)
    AddressRole role = AddressRole::Link;
    // An http or https address the network can be asked about; otherwise the
    // post holds a bad address (an empty tag, "http://" alone, a typo).
    bool wellFormed = false;
    // Of another kind than the web's (file:, data:, javascript:): listed so
    // that the check says it cannot check it.
    bool otherScheme = false;

    bool expectsImage() const { return role == AddressRole::Image; }
};

// Every http and https address of the post, in the order they appear: the
// contents of the image tags and of the link tags, and the addresses written
// in the lines of its Download blocks. A link to a download of another kind
// (ed2k, magnet, ftp) is left out; any other kind of address (an image from
// file: or data:, a javascript: link) is kept, marked otherScheme; an image
// or link tag that holds no address at all is kept, as a bad address.
// `post` has LF line ends.
QList<PostAddress> addressesInPost(const QString &post);

// True for an address a web request can be made to: http or https, a host,
// no blanks.
bool isWebAddress(const QString &address);
