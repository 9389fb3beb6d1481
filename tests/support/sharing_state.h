/*
 * Reads what the member sees of a sharing section through the Form interface into a plain
 * SectionState, so that one check runs on both Form implementations. States compare with ==, and
 * the QTest::toString specialisation prints a state as one line, so a failed QCOMPARE shows both
 * states. Controls that exist only in five mode are read only when the section is in that mode.
 */
#pragma once

// What the member sees of a sharing section, read through the Form, so that
// the same checks run on MemoryForm and on the real widgets.

#include <QString>
#include <QTest>

#include "core/form/form.h"
#include "core/post/sharing.h"

// One bit per box, in the order of the section's boxes(); AllBoxes is the four bits together.
enum BoxMask : int { NoBox = 0, TorrentBox = 1, HttpBox = 2, PandoBox = 4, Ed2kBox = 8, AllBoxes = 15 };

struct SectionState
{
    bool linkMemo = false;
    bool ed2kMemo = false;
    bool torrentLabel = false;
    bool httpLabel = false;
    bool pandoLabel = false;
    bool ed2kLabel = false;
    // Stays false, like every five-mode field, when the section is not in five mode.
    bool multipleArea = false; // the multiple label and the four boxes
    int linkWidth = 0;
    int linkLeft = 0;
    int httpLeft = 0;
    int ed2kLeft = 0;
    // A BoxMask value: the OR of the bits of the checked boxes.
    int checkedBoxes = NoBox;
    QString linkText;
    QString ed2kText;

    // Compares every field, so two captures are equal only when visibility, positions, box mask
    // and texts all match.
    bool operator==(const SectionState &) const = default;
};

inline int checkedBoxes(const sharing::Section &s, const Form &form)
{
    // Index i of boxes() maps to bits[i], so the section must list at least four boxes, in
    // torrent, http, pando, ed2k order.
    const int bits[4] = {TorrentBox, HttpBox, PandoBox, Ed2kBox};
    int mask = NoBox;
    for (int i = 0; i < 4; ++i) {
        // With the first and third boxes checked, the mask is 1 | 4 = 5.
        if (form.isChecked(s.boxes().at(i)))
            mask |= bits[i];
    }
    return mask;
}

// The multiple area shows or hides as one piece; a mismatch fails the test.
inline bool multipleAreaVisible(const sharing::Section &s, const Form &form)
{
    const bool shown = form.isVisible(s.multipleLabel());
    for (const QString &box : s.boxes()) {
        // qFail records the failure without leaving this function; the label's visibility is still
        // returned.
        if (form.isVisible(box) != shown)
            QTest::qFail(qPrintable(box + QStringLiteral(" is not shown with the multiple label")), __FILE__,
                         __LINE__);
    }
    return shown;
}

inline SectionState captureSection(const sharing::Section &s, const Form &form)
{
    SectionState st;
    st.linkMemo = form.isVisible(s.linkMemo());
    st.torrentLabel = form.isVisible(s.torrentLabel());
    st.httpLabel = form.isVisible(s.httpLabel());
    st.pandoLabel = form.isVisible(s.pandoLabel());
    st.ed2kLabel = form.isVisible(s.ed2kLabel());
    st.linkWidth = form.width(s.linkMemo());
    st.linkLeft = form.left(s.linkMemo());
    st.httpLeft = form.left(s.httpLabel());
    st.ed2kLeft = form.left(s.ed2kLabel());
    st.linkText = form.text(s.linkMemo());
    // Outside five mode the ed2k memo, multiple area, boxes and ed2k text keep their defaults, so
    // they never make two captures differ.
    if (s.isFiveMode()) {
        st.ed2kMemo = form.isVisible(s.ed2kMemo());
        st.multipleArea = multipleAreaVisible(s, form);
        st.checkedBoxes = checkedBoxes(s, form);
        st.ed2kText = form.text(s.ed2kMemo());
    }
    return st;
}

inline char *describeSection(const SectionState &st)
{
    const QString text = QStringLiteral(
                             "link memo %1 w%2 x%3 | ed2k memo %4 | labels T%5 H%6@%7 P%8 E%9@%10 | multiple %11 "
                             "boxes %12 | link \"%13\" ed2k \"%14\"")
                             .arg(int(st.linkMemo))
                             .arg(st.linkWidth)
                             .arg(st.linkLeft)
                             .arg(int(st.ed2kMemo))
                             .arg(int(st.torrentLabel))
                             .arg(int(st.httpLabel))
                             .arg(st.httpLeft)
                             .arg(int(st.pandoLabel))
                             .arg(int(st.ed2kLabel))
                             .arg(st.ed2kLeft)
                             .arg(int(st.multipleArea))
                             .arg(st.checkedBoxes)
                             .arg(st.linkText, st.ed2kText);
    // QTest deletes the returned string once it has printed it, so the copy is made with qstrdup.
    return qstrdup(text.toUtf8().constData());
}

namespace QTest {
template <>
inline char *toString(const SectionState &st)
{
    return describeSection(st);
}
} // namespace QTest
