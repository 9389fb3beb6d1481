/*
 * Builds, drives and writes a tab's sharing (Download) section. A Section names its controls by
 * adding its suffix to fixed prefixes, and fields() lays them out from its placement, with the
 * labels, boxes and memos starting hidden. The selector's reaction, and in a five-mode section the
 * http and ed2k boxes' reactions, show, hide, move and resize the link memo, the second ed2k memo
 * and the instruction labels; reset() hides them again. addDownloadBlock() reads the selector
 * index and the boxes and writes the table rows that end the post.
 */
#include "core/post/sharing.h"

#include "core/form/form.h"
#include "core/post/topic_buffer.h"

namespace sharing {

namespace {

using namespace Qt::StringLiterals;

// Sizes in pixels for the selector, the check boxes and the captions.
constexpr int selectorWidth = 170;
constexpr int editHeight = 22;
constexpr int captionHeight = 16;
constexpr int captionGap = 2;
constexpr int boxWidth = 80;
constexpr int boxHeight = 20;
constexpr int boxGap = 2;
// The second box column starts 5 past the first box's right edge, at ed2kMemoLeft + 85.
constexpr int secondBoxColumn = ed2kMemoLeft + boxWidth + 5;
// Two lines: over the narrow memos of mode 4 the instructions wrap.
constexpr int instructionHeight = 32;

// Each label made here starts hidden; showModeRow and showLinksOfBox decide when it appears.
FieldDef label(const QString &name, const QString &caption, const QRect &geometry)
{
    return {.name = name, .kind = FieldKind::Label, .caption = caption, .geometry = geometry, .hidden = true};
}

// A hidden check box of the fixed 80 by 20 size at the given corner.
FieldDef box(const QString &name, const QString &caption, int left, int top)
{
    return {.name = name, .kind = FieldKind::Check, .caption = caption,
            .geometry = {left, top, boxWidth, boxHeight}, .hidden = true};
}

FieldDef memoField(const QString &name, const QRect &geometry)
{
    return {.name = name, .kind = FieldKind::Memo, .geometry = geometry, .hidden = true};
}

// Two rows of two boxes from the selector's top, with torrent and http first, then pando and ed2k
// 22 lower (box height 20 plus gap 2); the caption sits 18 above (16 plus 2), as wide as a narrow
// memo. With selectorTop 100, the second row is at 122 and the caption at 82.
QList<FieldDef> multipleArea(const Section &s)
{
    const int top = s.placement.selectorTop;
    const int secondRow = top + boxHeight + boxGap;
    return {
        box(s.torrentBox(), u"torrent"_s, ed2kMemoLeft, top),
        box(s.httpBox(), u"http"_s, secondBoxColumn, top),
        box(s.pandoBox(), u"pando"_s, ed2kMemoLeft, secondRow),
        box(s.ed2kBox(), u"ed2k"_s, secondBoxColumn, secondRow),
        label(s.multipleLabel(), u"Compartilhamento Múltiplo"_s,
              {ed2kMemoLeft, top - captionHeight - captionGap, narrowMemoWidth, captionHeight}),
    };
}

// All four sit 34 above the memo top (32 plus the 2 gap). The torrent and pando texts, whose modes
// show no memo, span the full width from memoLeft; the http and ed2k texts start at the shared
// place, which the box reactions later move.
QList<FieldDef> instructionLabels(const Section &s)
{
    const int top = s.placement.memoTop - instructionHeight - captionGap;
    const QRect alone(memoLeft, top, fullMemoWidth, instructionHeight);
    const QRect shared(sharedLabelLeft, top, sharedLabelWidth, instructionHeight);
    return {
        label(s.torrentLabel(), u"Você deve anexar o(s) arquivo(s) .torrent no post."_s, alone),
        label(s.httpLabel(), u"Informe o(s) link(s) http abaixo."_s, shared),
        label(s.pandoLabel(), u"Você deve anexar o(s) arquivo(s) .pando no post."_s, alone),
        label(s.ed2kLabel(), u"Informe o(s) link(s) ed2k abaixo."_s, shared),
    };
}

// The four boxes and their caption appear and disappear together.
void setBoxesVisible(const Section &s, Form &form, bool visible)
{
    for (const QString &name : s.boxes())
        form.setVisible(name, visible);
    form.setVisible(s.multipleLabel(), visible);
}

// Only the check state changes; no box reaction runs from here.
void uncheckBoxes(const Section &s, Form &form)
{
    for (const QString &name : s.boxes())
        form.setChecked(name, false);
}

// The row of the mode: which of the link memo and the four labels show.
void showModeRow(const Section &s, Form &form, int mode)
{
    // For Multiple or NoMode this hides the link memo and all four labels; in the multiple mode
    // the box reactions then bring back what the ticked boxes need.
    form.setVisible(s.linkMemo(), mode == Http || mode == Ed2k);
    form.setVisible(s.torrentLabel(), mode == Torrent);
    form.setVisible(s.httpLabel(), mode == Http);
    form.setVisible(s.pandoLabel(), mode == Pando);
    form.setVisible(s.ed2kLabel(), mode == Ed2k);
}

void reactToFiveModeSelector(const Section &s, Form &form)
{
    // The index is compared with the mode constants, in the item order torrent, http, pando, ed2k,
    // Múltiplos.
    const int mode = form.selectedIndex(s.selector());
    // Leaving the multiple mode comes first, so that a box reaction triggered
    // by unticking a box cannot undo the row that follows.
    if (mode != Multiple) {
        uncheckBoxes(s, form);
        form.setVisible(s.ed2kMemo(), false);
        // showLinksOfBox moved these labels over the narrow memos; this puts them back at the
        // shared place and width.
        for (const QString &label : {s.httpLabel(), s.ed2kLabel()}) {
            form.setLeft(label, sharedLabelLeft);
            form.setWidth(label, sharedLabelWidth);
        }
    }
    // Each change of the selector empties the link memo, so links typed under one mode are not
    // carried into the next.
    form.setText(s.linkMemo(), {});
    showModeRow(s, form, mode);
    setBoxesVisible(s, form, mode == Multiple);
    // Undoes the narrowing that a ticked http or ed2k box applied in the multiple mode.
    if (mode >= Torrent && mode <= Ed2k)
        form.setWidth(s.linkMemo(), fullMemoWidth);
    if (mode == Multiple) {
        // Boxes still ticked (the member chose "Múltiplos" again) keep their
        // memos and labels in view.
        reactToHttpBox(s, form);
        reactToEd2kBox(s, form);
    }
}

bool inMultipleMode(const Section &s, const Form &form)
{
    // A four-mode section has no Múltiplos item, so it is never in the multiple mode, whatever its
    // index.
    return s.isFiveMode() && form.selectedIndex(s.selector()) == Multiple;
}

// A ticked box shows its memo with its label over it, and the link memo
// narrows to share the row. The boxes are on screen only in the multiple
// mode: a click reported in any other mode is the selector unticking them,
// which its own row settles.
void showLinksOfBox(const Section &s, Form &form, const QString &box, const QString &memo, const QString &label,
                    int labelLeft)
{
    if (!inMultipleMode(s, form))
        return;
    const bool ticked = form.isChecked(box);
    // For the http box the memo is the link memo itself, so in the multiple mode that box alone
    // decides whether the link memo shows.
    form.setVisible(memo, ticked);
    form.setVisible(label, ticked);
    if (ticked) {
        // Both ticked memos then share the row at the narrow width, the link memo at memoLeft and
        // the ed2k memo at ed2kMemoLeft.
        form.setWidth(s.linkMemo(), narrowMemoWidth);
        form.setLeft(label, labelLeft);
        // Over its own memo only, so the http and ed2k instructions never overlap.
        form.setWidth(label, narrowMemoWidth);
    }
}

// Table markup of the Download rows: closeCell ends the cell that openSection leaves open, and
// endOfTable ends the table.
const QString downloadTitle = u"Download"_s;
const QString closeCell = u"[/td2col][/tr]"_s;
const QString endOfTable = u"[/table]"_s;

QString openSection(const QString &title)
{
    // "Download" gives "[tr][td2kv]Download[/td2kv][/tr][tr][td2col]", a title row followed by a
    // content cell that the caller fills and closes.
    return u"[tr][td2kv]"_s + title + u"[/td2kv][/tr][tr][td2col]"_s;
}

void addTorrentNote(TopicBuffer &buffer)
{
    buffer.add(u"Arquivo .torrent anexado."_s);
    buffer.add(u"[color=red][b]Ao baixar um torrent deixe semeando pelo menos 2x o tamanho do arquivo que baixou. "
               "Ajude a manter o torrent sempre vivo![/b][/color]"_s);
}

void addPandoNote(TopicBuffer &buffer)
{
    buffer.add(u"Arquivo .pando anexado."_s);
    buffer.add(u"[color=red][b]Ao baixar um arquivo pando não se esqueça de clicar em FORWARD do arquivo que "
               "baixou. Ajude a manter o arquivo sempre vivo![/b][/color]"_s);
}

// The contents of the single Download cell of modes 0 to 3.
void addSingleModeContents(const Section &s, const Form &form, TopicBuffer &buffer, int mode)
{
    // Other indexes, Multiple or NoMode among them, add nothing, which leaves the cell empty.
    if (mode == Torrent)
        addTorrentNote(buffer);
    else if (mode == Pando)
        addPandoNote(buffer);
    else if (mode == Http || mode == Ed2k)
        buffer.addAllLines(form.text(s.linkMemo()));
}

void addLinksSection(TopicBuffer &buffer, const QString &title, const QString &memoText)
{
    buffer.add(openSection(title));
    buffer.addAllLines(memoText);
    buffer.add(closeCell);
}

// The attachment modes have no memo, so their note fills the section in place of links.
void addAttachmentSection(TopicBuffer &buffer, const QString &title, void (*addNote)(TopicBuffer &))
{
    buffer.add(openSection(title));
    addNote(buffer);
    buffer.add(closeCell);
}

// One section per ticked box, always http, ed2k, pando, torrent.
void addMultipleSections(const Section &s, const Form &form, TopicBuffer &buffer)
{
    // The http links come from the link memo and the ed2k links from the second memo; when no box
    // is ticked, no section is written.
    if (form.isChecked(s.httpBox()))
        addLinksSection(buffer, u"Download (http)"_s, form.text(s.linkMemo()));
    if (form.isChecked(s.ed2kBox()))
        addLinksSection(buffer, u"Download (ed2k)"_s, form.text(s.ed2kMemo()));
    if (form.isChecked(s.pandoBox()))
        addAttachmentSection(buffer, u"Download (pando)"_s, addPandoNote);
    if (form.isChecked(s.torrentBox()))
        addAttachmentSection(buffer, u"Download (torrent)"_s, addTorrentNote);
}

void addStandardBlock(const Section &s, const Form &form, TopicBuffer &buffer)
{
    // NoMode writes no Download row, but the table is ended whatever the mode.
    const int mode = form.selectedIndex(s.selector());
    if (mode == Multiple) {
        addMultipleSections(s, form, buffer);
    } else if (mode != NoMode) {
        buffer.add(openSection(downloadTitle));
        addSingleModeContents(s, form, buffer, mode);
        buffer.add(closeCell);
    }
    buffer.add(endOfTable);
}

void addFourModeBlock(const Section &s, const Form &form, TopicBuffer &buffer)
{
    // The cell opens even when the index matches no mode, which gives an empty Download cell.
    buffer.add(openSection(downloadTitle));
    addSingleModeContents(s, form, buffer, form.selectedIndex(s.selector()));
    // The close and the end go in as one buffer line, whereas the five-mode block adds them
    // separately.
    buffer.add(closeCell + endOfTable);
}

} // namespace

QStringList Section::items() const
{
    // The item order sets the selector indexes that the mode constants match, with Múltiplos added
    // as the fifth item only in a five-mode section.
    QStringList list = {u"torrent"_s, u"http"_s, u"pando"_s, u"ed2k"_s};
    if (isFiveMode())
        list.append(u"Múltiplos"_s);
    return list;
}

// The suffix keeps the control names of each section apart on one form: suffix S gives
// "cbb_compartS".
QString Section::selector() const { return u"cbb_compart"_s + suffix; }
QString Section::linkMemo() const { return u"mem_compart"_s + suffix; }
QString Section::ed2kMemo() const { return u"mem_multed2k"_s + suffix; }
QString Section::torrentLabel() const { return u"lbl_torrent"_s + suffix; }
QString Section::httpLabel() const { return u"lbl_http"_s + suffix; }
QString Section::pandoLabel() const { return u"lbl_pando"_s + suffix; }
QString Section::ed2kLabel() const { return u"lbl_ed2k"_s + suffix; }
QString Section::multipleLabel() const { return u"lbl_compartmult"_s + suffix; }
QString Section::torrentBox() const { return u"ckb_tor"_s + suffix; }
QString Section::httpBox() const { return u"ckb_http"_s + suffix; }
QString Section::pandoBox() const { return u"ckb_pando"_s + suffix; }
QString Section::ed2kBox() const { return u"ckb_ed2k"_s + suffix; }

// In the order of the box grid; uncheckBoxes and setBoxesVisible go through this list.
QStringList Section::boxes() const
{
    return {torrentBox(), httpBox(), pandoBox(), ed2kBox()};
}

QList<FieldDef> fields(const Section &s)
{
    const Placement &p = s.placement;
    // The selector comes first, carries the required mark with an asterisk named after the suffix,
    // and has an exit handler of its own.
    QList<FieldDef> list = {
        {.name = s.selector(), .kind = FieldKind::Combo, .caption = u"Compartilhamento:"_s,
         .labelName = s.captionName, .items = s.items(), .requiredMark = true,
         .asteriskName = u"lbl_astcompart"_s + s.suffix,
         .geometry = {memoLeft, p.selectorTop, selectorWidth, editHeight}, .onExit = OnExit::Self},
    };
    // Field order: selector, then the five-mode boxes and caption, the link memo, the ed2k memo,
    // and last the instruction labels.
    if (s.isFiveMode())
        list.append(multipleArea(s));
    // The link memo takes its width from the placement; the http box narrows it and the selector
    // widens it to fullMemoWidth.
    list.append(memoField(s.linkMemo(), {memoLeft, p.memoTop, p.formMemoWidth, p.memoHeight}));
    if (s.isFiveMode())
        list.append(memoField(s.ed2kMemo(), {ed2kMemoLeft, p.memoTop, narrowMemoWidth, p.memoHeight}));
    list.append(instructionLabels(s));
    return list;
}

bool react(const Section &section, Form &form, const QString &control)
{
    // True means handled, so reactToControl skips the tab's reaction; the torrent and pando boxes,
    // like any other control, return false and go to the tab.
    if (control == section.selector())
        reactToSelector(section, form);
    else if (section.isFiveMode() && control == section.httpBox())
        reactToHttpBox(section, form);
    else if (section.isFiveMode() && control == section.ed2kBox())
        reactToEd2kBox(section, form);
    else
        return false;
    return true;
}

void reactToSelector(const Section &section, Form &form)
{
    if (section.isFiveMode())
        reactToFiveModeSelector(section, form);
    else
        showModeRow(section, form, form.selectedIndex(section.selector()));
}

void reactToHttpBox(const Section &s, Form &form)
{
    showLinksOfBox(s, form, s.httpBox(), s.linkMemo(), s.httpLabel(), httpLabelMultipleLeft);
}

void reactToEd2kBox(const Section &s, Form &form)
{
    showLinksOfBox(s, form, s.ed2kBox(), s.ed2kMemo(), s.ed2kLabel(), ed2kLabelMultipleLeft);
}

void reset(const Section &s, Form &form)
{
    // The placeholder is set as text, in the same way resetField puts a drop-down back.
    form.setText(s.selector(), comboPlaceholder.toString());
    form.setText(s.linkMemo(), {});
    form.setVisible(s.linkMemo(), false);
    // This hides all four labels and hides the link memo again.
    showModeRow(s, form, NoMode);
    if (!s.isFiveMode())
        return;
    // The boxes are hidden and unticked directly, so no box reaction runs during the reset.
    setBoxesVisible(s, form, false);
    uncheckBoxes(s, form);
    form.setText(s.ed2kMemo(), {});
    form.setVisible(s.ed2kMemo(), false);
}

void addDownloadBlock(const Section &section, const Form &form, TopicBuffer &buffer)
{
    // A five-mode section may write several Download sections or none; a four-mode section writes
    // one Download cell.
    if (section.isFiveMode())
        addStandardBlock(section, form, buffer);
    else
        addFourModeBlock(section, form, buffer);
}

} // namespace sharing
