// The sharing section on the core: the selector and box reactions of both
// families, the sharing reset, and the two Download blocks.
#include <QTest>

#include "core/form/memory_form.h"
#include "core/post/sharing.h"
#include "sharing_state.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;
using namespace sharing;

namespace {

// Exercises the sharing section of both families through MemoryForm. The helpers choose, click and
// tickBoxes act like the member: they change the form first and call react second, and react reads
// the state that results. bringTo puts a section into a starting mode with boxes ticked and links
// typed, captureSection takes a snapshot of visibility, geometry and texts, and expectedFiveMode
// works out the snapshot the five-mode table requires, so the selector test can sweep every start
// and target. ClickReportingForm runs a box reaction inside each programmatic uncheck to show that
// the reactions still hold when they re-enter. The block tests compose through addDownloadBlock
// into a TopicBuffer and compare the exact post text.
Section fiveModeSection()
{
    return {.suffix = u"filme"_s, .family = Family::FiveMode, .captionName = u"lbt_compartilhamentofilme"_s,
            .placement = {.selectorTop = 326, .memoTop = 404, .memoHeight = 106, .formMemoWidth = 350}};
}

// No four-mode tab exists yet: a table of the music tab's shape stands in.
Section fourModeSection()
{
    // The four-mode link memo is 351 wide, and the four-mode tests expect it to stay that width
    // through every mode.
    return {.suffix = u"musica"_s, .family = Family::FourMode, .captionName = u"lbl_compartmusica"_s,
            .placement = {.selectorTop = 300, .memoTop = 380, .memoHeight = 100, .formMemoWidth = 351}};
}

// A form whose toolkit reports every programmatic uncheck of a box as a
// click, running the box's reaction in the middle of whatever unticks it.
class ClickReportingForm : public MemoryForm
{
public:
    // Declares the section's fields and keeps a copy of the section, so setChecked can tell the
    // section's boxes apart from other controls.
    explicit ClickReportingForm(const Section &section)
        : MemoryForm(fields(section))
        , m_section(section)
    {
    }

    // Only a box of the section going from ticked to unticked reacts. The new state is stored
    // first, so the reaction sees the box already off, as a real click would leave it.
    void setChecked(const QString &name, bool on) override
    {
        const bool wasOn = isChecked(name);
        MemoryForm::setChecked(name, on);
        if (wasOn && !on && m_section.boxes().contains(name)) {
            ++reportedClicks;
            react(m_section, *this, name);
        }
    }

    // Counts the reactions that ran inside an uncheck, so tests can prove the re-entry really
    // happened.
    int reportedClicks = 0;

private:
    Section m_section;
};

// Both kinds come back as a MemoryForm pointer, so one test body can run against either form.
std::unique_ptr<MemoryForm> makeForm(const Section &section, bool reportsUncheckAsClick)
{
    if (reportsUncheckAsClick)
        return std::make_unique<ClickReportingForm>(section);
    return std::make_unique<MemoryForm>(fields(section));
}

// What the member does: pick an item (the index changes, then the reaction
// runs) or click a box (its state flips, then the reaction runs).
void choose(const Section &s, Form &form, int mode)
{
    // The index must be set before react, because react decides from the index it reads.
    form.setSelectedIndex(s.selector(), mode);
    react(s, form, s.selector());
}

void click(const Section &s, Form &form, const QString &box)
{
    // Toggles the box rather than setting it, so clicking a ticked box unticks it.
    form.setChecked(box, !form.isChecked(box));
    react(s, form, box);
}

// Each set bit clicks, that is toggles, the box at the same position in boxes(). On boxes already
// ticked this unticks them, which standardBlockMultiple relies on.
void tickBoxes(const Section &s, Form &form, int mask)
{
    // Assumes boxes() lists torrent, http, pando and ed2k in that order.
    const int bits[4] = {TorrentBox, HttpBox, PandoBox, Ed2kBox};
    for (int i = 0; i < 4; ++i) {
        if (mask & bits[i])
            click(s, form, s.boxes().at(i));
    }
}

// The links have no final line break. The block tests expect one to be added after the last line.
const QString someLinks = u"http://a.example/1\r\nhttp://a.example/2"_s;
const QString someEd2kLinks = u"ed2k://|file|x.avi|1|ABC|/"_s;

// The section in mode `from` with `boxes` ticked, links typed in both memos.
void bringTo(const Section &s, Form &form, int from, int boxes)
{
    // The mode is chosen first and the links are typed last, because changing the selector empties
    // the link memo.
    choose(s, form, from);
    tickBoxes(s, form, boxes);
    form.setText(s.linkMemo(), someLinks);
    if (s.isFiveMode())
        form.setText(s.ed2kMemo(), someEd2kLinks);
}

// The five-mode table, read off the section's description: the row of the
// new index, then the rules for leaving or staying in the multiple mode.
SectionState expectedFiveMode(const SectionState &before, int to)
{
    // Starts from the snapshot before the change, so fields not set below, such as ed2kText and
    // linkLeft, are expected to stay as they were.
    SectionState st = before;
    const bool multiple = to == Multiple;
    // Boxes survive only when the target is Multiple. For example, going from Multiple with
    // HttpBox to Multiple again keeps HttpBox.
    st.checkedBoxes = multiple ? before.checkedBoxes : NoBox;
    const bool http = multiple && (st.checkedBoxes & HttpBox);
    const bool ed2k = multiple && (st.checkedBoxes & Ed2kBox);
    // In a single mode the link memo holds both http and ed2k links. In Multiple it serves only
    // http, and ed2k has its own memo.
    st.linkMemo = to == Http || to == Ed2k || http;
    st.ed2kMemo = ed2k;
    st.torrentLabel = to == Torrent;
    st.pandoLabel = to == Pando;
    st.httpLabel = to == Http || http;
    st.ed2kLabel = to == Ed2k || ed2k;
    st.multipleArea = multiple;
    // Torrent to Ed2k widen the link memo to 350, and Multiple with an http or ed2k box narrows it
    // to 170. Otherwise the width stays as before: going from Http to Multiple with no box keeps
    // 350.
    if (to >= Torrent && to <= Ed2k)
        st.linkWidth = 350;
    else if (http || ed2k)
        st.linkWidth = 170;
    // Outside Multiple both labels return to 570. In Multiple a ticked box moves its label over
    // its memo (472 for http, 653 for ed2k), and an unticked one stays where it was.
    st.httpLeft = !multiple ? 570 : http ? 472 : before.httpLeft;
    st.ed2kLeft = !multiple ? 570 : ed2k ? 653 : before.ed2kLeft;
    // Every selector change empties the link memo's text, while the ed2k memo's text is left
    // alone.
    st.linkText.clear();
    return st;
}

// Indexes with mode + 1, so the table assumes NoMode is -1 and Multiple is 4.
const char *modeName(int mode)
{
    static const char *names[] = {"none", "torrent", "http", "pando", "ed2k", "multiple"};
    return names[mode + 1];
}

// Bit i names the box at position i, so the names assume TorrentBox, HttpBox, PandoBox and Ed2kBox
// are 1, 2, 4 and 8. A mask of 10 reads "http+ed2k".
QString boxesName(int mask)
{
    if (mask == NoBox)
        return u"no box"_s;
    QStringList names;
    const char *labels[4] = {"torrent", "http", "pando", "ed2k"};
    for (int i = 0; i < 4; ++i) {
        if (mask & (1 << i))
            names.append(QString::fromLatin1(labels[i]));
    }
    return names.join(u'+');
}

// Download block texts, exactly as the post must carry them.
const QString download = u"[tr][td2kv]Download[/td2kv][/tr][tr][td2col]\r\n"_s;
const QString closeCell = u"[/td2col][/tr]\r\n"_s;
const QString endOfTable = u"[/table]\r\n"_s;
const QString torrentNote = u"Arquivo .torrent anexado.\r\n"
                            "[color=red][b]Ao baixar um torrent deixe semeando pelo menos 2x o tamanho do arquivo "
                            "que baixou. Ajude a manter o torrent sempre vivo![/b][/color]\r\n"_s;
const QString pandoNote = u"Arquivo .pando anexado.\r\n"
                          "[color=red][b]Ao baixar um arquivo pando não se esqueça de clicar em FORWARD do arquivo "
                          "que baixou. Ajude a manter o arquivo sempre vivo![/b][/color]\r\n"_s;

// The heading for one kind in the multiple-mode block, with the kind in parentheses.
QString downloadSection(const QString &kind)
{
    return u"[tr][td2kv]Download ("_s + kind + u")[/td2kv][/tr][tr][td2col]\r\n"_s;
}

// A new buffer for each call, so the result holds only the Download block.
QString composeBlock(const Section &s, const Form &form)
{
    TopicBuffer buffer;
    addDownloadBlock(s, form, buffer);
    return buffer.text();
}

} // namespace

class TestSharing : public QObject
{
    Q_OBJECT

private slots:
    void declaresTheSectionHiddenButCaptionAndSelector_data();
    void declaresTheSectionHiddenButCaptionAndSelector();
    void fiveModeSelector_data();
    void fiveModeSelector();
    void leavingMultipleForEd2kWithHttpTicked();
    void fiveModeSelectorEmptiesOnlyTheLinkMemo();
    void typedSelectorTextHidesTheSection();
    void boxReactions_data();
    void boxReactions();
    void multipleModeLinksComeBack();
    void fourModeSelector_data();
    void fourModeSelector();
    void fourModeKeepsLinksAcrossModes();
    void reset_data();
    void reset();
    void singleModeBlocks_data();
    void singleModeBlocks();
    void standardBlockMultiple_data();
    void standardBlockMultiple();
};

void TestSharing::declaresTheSectionHiddenButCaptionAndSelector_data()
{
    QTest::addColumn<bool>("fiveMode");
    QTest::newRow("five-mode") << true;
    QTest::newRow("four-mode") << false;
}

// The selector must be the first declared field, and every other field must start hidden.
void TestSharing::declaresTheSectionHiddenButCaptionAndSelector()
{
    QFETCH(bool, fiveMode);
    const Section s = fiveMode ? fiveModeSection() : fourModeSection();
    const QList<FieldDef> declared = fields(s);
    QCOMPARE(declared.first().name, s.selector());
    QCOMPARE(declared.first().labelName, s.captionName);
    QCOMPARE(declared.first().caption, u"Compartilhamento:"_s);
    QStringList items = {u"torrent"_s, u"http"_s, u"pando"_s, u"ed2k"_s};
    if (fiveMode)
        items.append(u"Múltiplos"_s);
    QCOMPARE(declared.first().items, items);
    for (const FieldDef &f : declared)
        QCOMPARE(f.hidden, f.name != s.selector());

    // A form built straight from the declarations shows the initial state: the prompt text with no
    // item chosen (index -1).
    const MemoryForm form(declared);
    QVERIFY(form.isVisible(s.selector()));
    QCOMPARE(form.text(s.selector()), u"Selecione..."_s);
    QCOMPARE(form.selectedIndex(s.selector()), -1);
    QCOMPARE(form.text(s.torrentLabel()), u"Você deve anexar o(s) arquivo(s) .torrent no post."_s);
    QCOMPARE(form.text(s.httpLabel()), u"Informe o(s) link(s) http abaixo."_s);
    QCOMPARE(form.text(s.pandoLabel()), u"Você deve anexar o(s) arquivo(s) .pando no post."_s);
    QCOMPARE(form.text(s.ed2kLabel()), u"Informe o(s) link(s) ed2k abaixo."_s);
    QCOMPARE(form.left(s.linkMemo()), 472);
    QCOMPARE(form.width(s.linkMemo()), fiveMode ? 350 : 351);
    QCOMPARE(form.left(s.httpLabel()), 570);
    QCOMPARE(form.left(s.ed2kLabel()), 570);
    // Each instruction runs from 570 to the memo's right edge at 822, so it is 252 wide.
    QCOMPARE(form.width(s.httpLabel()), 822 - 570);
    QCOMPARE(form.width(s.ed2kLabel()), 822 - 570);
    const SectionState st = captureSection(s, form);
    QVERIFY(!st.linkMemo && !st.ed2kMemo && !st.torrentLabel && !st.httpLabel && !st.pandoLabel && !st.ed2kLabel);
    QVERIFY(!st.multipleArea);
    QCOMPARE(st.checkedBoxes, int(NoBox));
    if (fiveMode) {
        QCOMPARE(form.text(s.multipleLabel()), u"Compartilhamento Múltiplo"_s);
        QCOMPARE(form.left(s.ed2kMemo()), 653);
        QCOMPARE(form.width(s.ed2kMemo()), 170);
        const QStringList captions = {u"torrent"_s, u"http"_s, u"pando"_s, u"ed2k"_s};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(form.text(s.boxes().at(i)), captions.at(i));
    }
}

// 11 starts by 6 targets by 2 kinds of form gives 132 rows.
void TestSharing::fiveModeSelector_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("reportsUncheckAsClick");
    // The last start ticks only boxes that own no memo, so the link memo keeps whatever width it
    // had before.
    const QList<std::pair<int, int>> starts = {
        {NoMode, NoBox}, {Torrent, NoBox}, {Http, NoBox}, {Pando, NoBox}, {Ed2k, NoBox}, {Multiple, NoBox},
        {Multiple, HttpBox}, {Multiple, Ed2kBox}, {Multiple, HttpBox | Ed2kBox}, {Multiple, AllBoxes},
        {Multiple, TorrentBox | PandoBox},
    };
    for (bool reports : {false, true}) {
        for (const auto &[from, boxes] : starts) {
            for (int to = NoMode; to <= Multiple; ++to) {
                QTest::addRow("%s (%s) to %s%s", modeName(from), qPrintable(boxesName(boxes)), modeName(to),
                              reports ? ", uncheck reported as click" : "")
                    << from << boxes << to << reports;
            }
        }
    }
}

void TestSharing::fiveModeSelector()
{
    QFETCH(int, from);
    QFETCH(int, boxes);
    QFETCH(int, to);
    QFETCH(bool, reportsUncheckAsClick);
    const Section s = fiveModeSection();
    const auto form = makeForm(s, reportsUncheckAsClick);
    bringTo(s, *form, from, boxes);
    const SectionState before = captureSection(s, *form);
    // Confirms the start really has the intended boxes before the change is made.
    QCOMPARE(before.checkedBoxes, boxes);

    choose(s, *form, to);

    // The whole snapshot is compared, so any side effect not in the table fails the test.
    QCOMPARE(captureSection(s, *form), expectedFiveMode(before, to));
    // The memos' left edges never move. Only widths and the labels' left edges change.
    QCOMPARE(form->left(s.linkMemo()), 472);
    QCOMPARE(form->left(s.ed2kMemo()), 653);
    QCOMPARE(form->width(s.ed2kMemo()), 170);
    // Alone at 570 an instruction reaches the memo's right edge; in mode 4
    // each one is as wide as its memo, so the two never overlap.
    if (to != Multiple) {
        QCOMPARE(form->width(s.httpLabel()), 822 - 570);
        QCOMPARE(form->width(s.ed2kLabel()), 822 - 570);
    }
    for (const QString &label : {s.httpLabel(), s.ed2kLabel()}) {
        if (to == Multiple && form->isVisible(label))
            QCOMPARE(form->width(label), 170);
    }
    if (reportsUncheckAsClick && to != Multiple && boxes != NoBox) {
        // The simulation must really have run a box reaction mid-way.
        QVERIFY(static_cast<ClickReportingForm &>(*form).reportedClicks > 0);
    }
}

// Leaving Multiple with all four boxes ticked runs four box reactions inside the change. The end
// state must still be plain Ed2k mode, with the http label hidden even though the http box reacted
// on its way out.
void TestSharing::leavingMultipleForEd2kWithHttpTicked()
{
    const Section s = fiveModeSection();
    ClickReportingForm form(s);
    bringTo(s, form, Multiple, AllBoxes);
    choose(s, form, Ed2k);
    QVERIFY(form.isVisible(s.linkMemo()));
    QCOMPARE(form.text(s.linkMemo()), QString());
    QCOMPARE(form.width(s.linkMemo()), 350);
    QVERIFY(form.isVisible(s.ed2kLabel()));
    QCOMPARE(form.left(s.ed2kLabel()), 570);
    QVERIFY(!form.isVisible(s.httpLabel()));
    QVERIFY(!form.isVisible(s.ed2kMemo()));
    for (const QString &box : s.boxes()) {
        QVERIFY(!form.isChecked(box));
        QVERIFY(!form.isVisible(box));
    }
    // Exactly one reported click per box.
    QCOMPARE(form.reportedClicks, 4);
}

// A selector change empties the link memo but keeps the ed2k memo's text.
void TestSharing::fiveModeSelectorEmptiesOnlyTheLinkMemo()
{
    const Section s = fiveModeSection();
    MemoryForm form(fields(s));
    choose(s, form, Http);
    form.setText(s.linkMemo(), someLinks);
    form.setText(s.ed2kMemo(), someEd2kLinks);
    choose(s, form, Ed2k);
    QCOMPARE(form.text(s.linkMemo()), QString());
    QCOMPARE(form.text(s.ed2kMemo()), someEd2kLinks);
}

// Text matching no item leaves the index at -1, which is handled like no mode: boxes are cleared,
// the link memo is emptied, and the ed2k memo keeps its text.
void TestSharing::typedSelectorTextHidesTheSection()
{
    const Section s = fiveModeSection();
    MemoryForm form(fields(s));
    bringTo(s, form, Multiple, HttpBox | Ed2kBox);
    // The member types over the item: no item matches, none is chosen.
    form.setComboState(s.selector(), u"Múltiplosx"_s, -1);
    react(s, form, s.selector());
    const SectionState st = captureSection(s, form);
    QVERIFY(!st.linkMemo && !st.ed2kMemo && !st.httpLabel && !st.ed2kLabel && !st.multipleArea);
    QCOMPARE(st.checkedBoxes, int(NoBox));
    QCOMPARE(st.linkText, QString());
    QCOMPARE(st.ed2kText, someEd2kLinks);
}

// Each row is the state after one click on the http or ed2k box, starting in Multiple with the
// ticked boxes given.
void TestSharing::boxReactions_data()
{
    QTest::addColumn<int>("ticked");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("linkMemo");
    QTest::addColumn<int>("linkWidth");
    QTest::addColumn<bool>("httpLabel");
    QTest::addColumn<int>("httpLeft");
    QTest::addColumn<bool>("ed2kMemo");
    QTest::addColumn<bool>("ed2kLabel");
    QTest::addColumn<int>("ed2kLeft");
    const QString http = u"http"_s;
    const QString ed2k = u"ed2k"_s;
    // The section came from mode 1: the link memo is 350 wide until a box narrows it.
    QTest::newRow("tick http") << int(NoBox) << http << true << 170 << true << 472 << false << false << 570;
    QTest::newRow("tick ed2k") << int(NoBox) << ed2k << false << 170 << false << 570 << true << true << 653;
    // Unticking hides the memo and label but moves nothing back: the width stays 170 and the label
    // stays at 472.
    QTest::newRow("untick http") << int(HttpBox) << http << false << 170 << false << 472 << false << false << 570;
    // An unticked ed2k box leaves its hidden label at 653.
    QTest::newRow("untick ed2k") << int(Ed2kBox) << ed2k << false << 170 << false << 570 << false << false << 653;
    QTest::newRow("tick ed2k beside http") << int(HttpBox) << ed2k << true << 170 << true << 472 << true << true << 653;
    QTest::newRow("tick http beside ed2k") << int(Ed2kBox) << http << true << 170 << true << 472 << true << true << 653;
    QTest::newRow("untick http of both") << int(HttpBox | Ed2kBox) << http << false << 170 << false << 472 << true
                                         << true << 653;
    QTest::newRow("untick ed2k of both") << int(HttpBox | Ed2kBox) << ed2k << true << 170 << true << 472 << false
                                         << false << 653;
}

void TestSharing::boxReactions()
{
    QFETCH(int, ticked);
    QFETCH(QString, clicked);
    const Section s = fiveModeSection();
    MemoryForm form(fields(s));
    // Going through Http first makes the link memo 350 wide, and the check below shows that
    // entering Multiple alone does not change that width.
    choose(s, form, Http);
    choose(s, form, Multiple);
    QCOMPARE(form.width(s.linkMemo()), 350);
    tickBoxes(s, form, ticked);
    form.setText(s.linkMemo(), someLinks);
    form.setText(s.ed2kMemo(), someEd2kLinks);

    // The clicked column is http or ed2k and names which box to toggle.
    click(s, form, clicked == u"http" ? s.httpBox() : s.ed2kBox());

    QTEST(form.isVisible(s.linkMemo()), "linkMemo");
    QTEST(form.width(s.linkMemo()), "linkWidth");
    QTEST(form.isVisible(s.httpLabel()), "httpLabel");
    QTEST(form.left(s.httpLabel()), "httpLeft");
    QTEST(form.isVisible(s.ed2kMemo()), "ed2kMemo");
    QTEST(form.isVisible(s.ed2kLabel()), "ed2kLabel");
    QTEST(form.left(s.ed2kLabel()), "ed2kLeft");
    // A box keeps its memo's text whatever happens to it.
    QCOMPARE(form.text(s.linkMemo()), someLinks);
    QCOMPARE(form.text(s.ed2kMemo()), someEd2kLinks);
    QVERIFY(!form.isVisible(s.torrentLabel()));
    QVERIFY(!form.isVisible(s.pandoLabel()));
}

// Unticking and ticking a box again hides and shows its memo without losing the text. Leaving
// Multiple clears the boxes, so the ed2k memo stays hidden on return until its box is ticked, and
// its text comes back and reaches the block.
void TestSharing::multipleModeLinksComeBack()
{
    const Section s = fiveModeSection();
    MemoryForm form(fields(s));
    choose(s, form, Multiple);
    click(s, form, s.httpBox());
    click(s, form, s.ed2kBox());
    form.setText(s.linkMemo(), someLinks);
    form.setText(s.ed2kMemo(), someEd2kLinks);

    click(s, form, s.httpBox());
    click(s, form, s.httpBox());
    QVERIFY(form.isVisible(s.linkMemo()));
    QCOMPARE(form.text(s.linkMemo()), someLinks);

    choose(s, form, Torrent);
    QVERIFY(!form.isVisible(s.ed2kMemo()));
    choose(s, form, Multiple);
    QVERIFY(!form.isVisible(s.ed2kMemo()));
    click(s, form, s.ed2kBox());
    QVERIFY(form.isVisible(s.ed2kMemo()));
    QCOMPARE(form.text(s.ed2kMemo()), someEd2kLinks);
    QVERIFY(composeBlock(s, form).contains(someEd2kLinks));
}

// NoMode through Ed2k gives five modes, so 25 rows.
void TestSharing::fourModeSelector_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    for (int from = NoMode; from <= Ed2k; ++from) {
        for (int to = NoMode; to <= Ed2k; ++to)
            QTest::addRow("%s to %s", modeName(from), modeName(to)) << from << to;
    }
}

void TestSharing::fourModeSelector()
{
    QFETCH(int, from);
    QFETCH(int, to);
    const Section s = fourModeSection();
    MemoryForm form(fields(s));
    bringTo(s, form, from, NoBox);

    choose(s, form, to);

    // Left at their defaults, the boxes and the multiple area stay off, as four-mode has neither.
    SectionState expected;
    expected.linkMemo = to == Http || to == Ed2k;
    expected.torrentLabel = to == Torrent;
    expected.httpLabel = to == Http;
    expected.pandoLabel = to == Pando;
    expected.ed2kLabel = to == Ed2k;
    // Nothing moves or changes size, and the links stay.
    expected.linkWidth = 351;
    expected.linkLeft = 472;
    expected.httpLeft = 570;
    expected.ed2kLeft = 570;
    // Unlike five-mode, the typed links survive every switch.
    expected.linkText = someLinks;
    QCOMPARE(captureSection(s, form), expected);
}

void TestSharing::fourModeKeepsLinksAcrossModes()
{
    const Section s = fourModeSection();
    MemoryForm form(fields(s));
    choose(s, form, Http);
    form.setText(s.linkMemo(), someLinks);
    choose(s, form, Torrent);
    // Links still in the hidden memo do not enter a torrent or pando block.
    QCOMPARE(composeBlock(s, form), download + torrentNote + u"[/td2col][/tr][/table]\r\n"_s);
    choose(s, form, Pando);
    QCOMPARE(composeBlock(s, form), download + pandoNote + u"[/td2col][/tr][/table]\r\n"_s);
    choose(s, form, Http);
    QVERIFY(form.isVisible(s.linkMemo()));
    QCOMPARE(form.text(s.linkMemo()), someLinks);
}

void TestSharing::reset_data()
{
    QTest::addColumn<bool>("fiveMode");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<bool>("reportsUncheckAsClick");
    QTest::newRow("five-mode, multiple, all boxes") << true << int(Multiple) << int(AllBoxes) << false;
    QTest::newRow("five-mode, multiple, all boxes, uncheck reported as click")
        << true << int(Multiple) << int(AllBoxes) << true;
    QTest::newRow("five-mode, http") << true << int(Http) << int(NoBox) << false;
    QTest::newRow("four-mode, ed2k") << false << int(Ed2k) << int(NoBox) << false;
    QTest::newRow("four-mode, torrent") << false << int(Torrent) << int(NoBox) << false;
}

void TestSharing::reset()
{
    QFETCH(bool, fiveMode);
    QFETCH(int, mode);
    QFETCH(int, boxes);
    QFETCH(bool, reportsUncheckAsClick);
    const Section s = fiveMode ? fiveModeSection() : fourModeSection();
    const auto form = makeForm(s, reportsUncheckAsClick);
    // A fresh form from the same declarations, which the reset must match.
    const MemoryForm fresh(fields(s));
    bringTo(s, *form, mode, boxes);

    sharing::reset(s, *form);

    QCOMPARE(form->selectedIndex(s.selector()), -1);
    QCOMPARE(form->text(s.selector()), u"Selecione..."_s);
    // The fresh snapshot is the target, apart from the three geometry values loosened just below.
    SectionState expected = captureSection(s, fresh);
    const SectionState after = captureSection(s, *form);
    // The reset may leave the hidden memo's width and the labels' places.
    expected.linkWidth = after.linkWidth;
    expected.httpLeft = after.httpLeft;
    expected.ed2kLeft = after.ed2kLeft;
    QCOMPARE(after, expected);
}

void TestSharing::singleModeBlocks_data()
{
    QTest::addColumn<bool>("fiveMode");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("expected");
    const QString links = u"http://a.example/1\r\nhttp://a.example/2"_s;
    const QString linkLines = u"http://a.example/1\r\nhttp://a.example/2\r\n"_s;
    // Already ends with a break and has empty lines. The expected block shows neither a doubled
    // final break nor any line dropped.
    const QString oddLinks = u"\r\nhttp://a\r\n\r\nhttp://b\r\n"_s;
    // The standard block closes with two lines, the four-mode block with one.
    const QString standardEnd = closeCell + endOfTable;
    const QString fourModeEnd = u"[/td2col][/tr][/table]\r\n"_s;
    for (bool fiveMode : {true, false}) {
        const char *family = fiveMode ? "standard" : "four-mode";
        const QString end = fiveMode ? standardEnd : fourModeEnd;
        QTest::addRow("%s, torrent", family) << fiveMode << int(Torrent) << links << download + torrentNote + end;
        QTest::addRow("%s, http", family) << fiveMode << int(Http) << links << download + linkLines + end;
        QTest::addRow("%s, pando", family) << fiveMode << int(Pando) << links << download + pandoNote + end;
        QTest::addRow("%s, ed2k", family) << fiveMode << int(Ed2k) << links << download + linkLines + end;
        // An empty memo gives just the heading and the end.
        QTest::addRow("%s, http, empty memo", family) << fiveMode << int(Http) << QString() << download + end;
        QTest::addRow("%s, ed2k, empty memo", family) << fiveMode << int(Ed2k) << QString() << download + end;
        QTest::addRow("%s, http, empty lines and a final break", family)
            << fiveMode << int(Http) << oddLinks << download + oddLinks + end;
    }
}

void TestSharing::singleModeBlocks()
{
    QFETCH(bool, fiveMode);
    QFETCH(int, mode);
    QFETCH(QString, links);
    const Section s = fiveMode ? fiveModeSection() : fourModeSection();
    MemoryForm form(fields(s));
    choose(s, form, mode);
    form.setText(s.linkMemo(), links);
    // The ed2k memo is filled to show that single ed2k mode takes its links from the link memo,
    // not from the ed2k memo.
    if (fiveMode)
        form.setText(s.ed2kMemo(), someEd2kLinks);
    QTEST(composeBlock(s, form), "expected");
}

void TestSharing::standardBlockMultiple_data()
{
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("expected");
    // The http memo's two lines each get a break. The ed2k text already ends with one and is not
    // doubled.
    const QString http = downloadSection(u"http"_s) + u"http://h1\r\nhttp://h2\r\n"_s + closeCell;
    const QString ed2k = downloadSection(u"ed2k"_s) + u"ed2k://e1\r\n"_s + closeCell;
    const QString pando = downloadSection(u"pando"_s) + pandoNote + closeCell;
    const QString torrent = downloadSection(u"torrent"_s) + torrentNote + closeCell;
    // Loops over all 16 masks, which assumes AllBoxes is 15.
    for (int mask = NoBox; mask <= AllBoxes; ++mask) {
        // Always http, ed2k, pando, torrent, whatever the order on screen.
        QString expected;
        if (mask & HttpBox)
            expected += http;
        if (mask & Ed2kBox)
            expected += ed2k;
        if (mask & PandoBox)
            expected += pando;
        if (mask & TorrentBox)
            expected += torrent;
        // Every block ends with a single endOfTable. Mask 0 gives that alone.
        QTest::addRow("%s", qPrintable(boxesName(mask))) << mask << expected + endOfTable;
    }
}

void TestSharing::standardBlockMultiple()
{
    QFETCH(int, boxes);
    const Section s = fiveModeSection();
    MemoryForm form(fields(s));
    choose(s, form, Multiple);
    // Ticked and unticked again: links left in a memo whose box is off stay out.
    tickBoxes(s, form, AllBoxes);
    form.setText(s.linkMemo(), u"http://h1\r\nhttp://h2"_s);
    form.setText(s.ed2kMemo(), u"ed2k://e1\r\n"_s);
    // Toggling AllBoxes & ~boxes unticks exactly the unwanted boxes. For boxes = HttpBox (2) it
    // clicks mask 13: torrent, pando and ed2k.
    tickBoxes(s, form, AllBoxes & ~boxes);
    QCOMPARE(checkedBoxes(s, form), boxes);
    QTEST(composeBlock(s, form), "expected");
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSharing)
#include "test_sharing.moc"
