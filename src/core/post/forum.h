#pragma once

#include <QString>
#include <QUrl>

// The forum's addresses: one base, to which every forum path is appended.
namespace forum {

// The forum's root, scheme included, no trailing slash.
inline constexpr QStringView baseAddress = u"http://www.kalvora.com.br/forum";

// The base followed by `path`, which begins with "/" (or is empty for the base itself).
inline QUrl address(QStringView path)
{
    return QUrl(baseAddress.toString() + path.toString(), QUrl::TolerantMode);
}

} // namespace forum
