#pragma once

#include <QString>
#include <QStringList>

// What a tab declares about its sharing section: the family, the suffix its
// controls are named after, and where the section stands on the page. The
// framework builds the rest (see sharing.h).
namespace sharing {

enum class Family {
    FiveMode, // torrent, http, pando, ed2k, Múltiplos (the multiple-sharing area)
    FourMode, // torrent, http, pando, ed2k
};

// The sharing modes, as indexes of the selector's items.
enum Mode : int {
    NoMode = -1,
    Torrent = 0,
    Http = 1,
    Pando = 2,
    Ed2k = 3,
    Multiple = 4,
};

// Fixed places of the section: left edges and widths on the tab page.
inline constexpr int memoLeft = 472;
inline constexpr int fullMemoWidth = 350;   // five-mode link memo in modes 0 to 3
inline constexpr int narrowMemoWidth = 170; // each memo of mode 4, side by side
inline constexpr int ed2kMemoLeft = 653;
inline constexpr int sharedLabelLeft = 570; // http and ed2k labels in modes 1 and 3
// There they reach the link memo's right edge, room for the instruction on one line.
inline constexpr int sharedLabelWidth = memoLeft + fullMemoWidth - sharedLabelLeft;
inline constexpr int httpLabelMultipleLeft = memoLeft;
inline constexpr int ed2kLabelMultipleLeft = ed2kMemoLeft;

// Where a tab puts the section vertically; everything else follows.
struct Placement
{
    int selectorTop = 0; // the selector's top; its caption stands above it
    int memoTop = 0;     // the memos' top; the instruction labels stand above it
    int memoHeight = 0;
    int formMemoWidth = 351; // the link memo's width as the window opens
};

// One tab's section. The controls are named after the tab's suffix; only the
// caption label's name breaks the pattern on some tabs.
struct Section
{
    QString suffix;      // "filme"
    Family family = Family::FiveMode;
    QString captionName; // "lbt_compartilhamentofilme"
    Placement placement;

    bool isFiveMode() const { return family == Family::FiveMode; }
    QStringList items() const;

    QString selector() const;  // cbb_compart<suffix>
    QString linkMemo() const;  // mem_compart<suffix>
    QString ed2kMemo() const;  // mem_multed2k<suffix>, five-mode only
    QString torrentLabel() const;
    QString httpLabel() const;
    QString pandoLabel() const;
    QString ed2kLabel() const;
    QString multipleLabel() const; // five-mode only
    QString torrentBox() const;    // the four boxes: five-mode only
    QString httpBox() const;
    QString pandoBox() const;
    QString ed2kBox() const;
    // The boxes in their order on screen: torrent, http, pando, ed2k.
    QStringList boxes() const;
};

} // namespace sharing
