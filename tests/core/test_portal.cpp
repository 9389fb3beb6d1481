// The portal tab on the core: what each type radio does to its topic's
// controls, the check order across the three topics, and the clear.
#include <QTest>

#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "core/form/memory_form.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"
#include "tab_checks.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

namespace {

// Looks the portal tab up by name; every test here uses this one definition.
const TabDef &portal()
{
    return *findTab(u"tbs_portal"_s);
}

// Loads the filled portal fixture. A parse error stops the whole run through qFatal, because the
// helper returns a FormFile by value and cannot fail a single test.
FormFile fullForm()
{
    FormFile file;
    QString error;
    if (!parseFormFile(testsupport::readBytes(testsupport::dataPath(u"tbs_portal/full.json"_s)), file, error))
        qFatal("%s", qPrintable(error));
    return file;
}

// Thirteen entries: the "Selecione..." placeholder at index 0, then twelve qualities ending in
// "Outro". Index 6 is HDTV, which the type-change test relies on.
const QStringList videoQualities = {u"Selecione..."_s, u"DVDRip"_s, u"DVDScreen"_s, u"DVD-R"_s, u"RatDVD"_s,
                                    u"R5"_s,           u"HDTV"_s,   u"TeleCine"_s,  u"TeleSync"_s, u"CAM"_s,
                                    u"TVRip"_s,        u"VHSRip"_s, u"Outro"_s};

} // namespace

class TestPortal : public QObject
{
    Q_OBJECT

private slots:
    void typeRadios_data();
    void typeRadios();
    void typeChangeLosesTheChoiceAndOutroKeepsIt();
    void checksInOrder_data();
    void checksInOrder();
    void clearThenFirstFailures();
};

// One row per type radio of the second topic. Each row gives the caption of the list's label, the
// item count and last item of the refilled list, and whether the platform list appears (only for
// Jogo).
void TestPortal::typeRadios_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("lastItem");
    QTest::addColumn<bool>("platformShown");
    QTest::newRow("Filme") << u"rdb_filmesegundo"_s << u"Qualidade:"_s << 13 << u"Outro"_s << false;
    QTest::newRow("Seriado") << u"rdb_seriadosegundo"_s << u"Qualidade:"_s << 13 << u"Outro"_s << false;
    QTest::newRow("Show") << u"rdb_showsegundo"_s << u"Qualidade:"_s << 13 << u"Outro"_s << false;
    QTest::newRow("Jogo") << u"rdb_jogosegundo"_s << u"Gênero/Plataforma:"_s << 12 << u"Tabuleiro"_s << true;
    QTest::newRow("Música") << u"rdb_musicasegundo"_s << u"Gênero:"_s << 16 << u"Outros"_s << false;
    QTest::newRow("Programa") << u"rdb_programasegundo"_s << u"Categoria:"_s << 15 << u"Diversos"_s << false;
}

// Jogo is checked on the first topic first. The final checks then show that clicking a
// second-topic radio leaves the first topic's radio and platform list as they were.
void TestPortal::typeRadios()
{
    QFETCH(QString, radio);
    QFETCH(QString, caption);
    QFETCH(int, items);
    QFETCH(QString, lastItem);
    QFETCH(bool, platformShown);
    MemoryForm form(portal().fields);
    clickControl(portal(), form, u"rdb_jogoprimeiro"_s);
    clickControl(portal(), form, radio);
    QVERIFY(form.isVisible(u"lbl_tiposegundo"_s));
    QCOMPARE(form.text(u"lbl_tiposegundo"_s), caption);
    QVERIFY(form.isVisible(u"cbb_tiposegundo"_s));
    QCOMPARE(form.items(u"cbb_tiposegundo"_s).size(), items);
    QCOMPARE(form.items(u"cbb_tiposegundo"_s).last(), lastItem);
    // Every type refills the list and resets the choice to index 0, the placeholder, and keeps the
    // "Outro" text box hidden.
    QCOMPARE(form.selectedIndex(u"cbb_tiposegundo"_s), 0);
    QCOMPARE(form.isVisible(u"cbb_tipojogosegundo"_s), platformShown);
    QVERIFY(!form.isVisible(u"edt_outrosegundo"_s));
    // Each topic's radios act on their own topic only.
    QVERIFY(form.isVisible(u"cbb_tipojogoprimeiro"_s));
    QVERIFY(form.isChecked(u"rdb_jogoprimeiro"_s));
}

// Re-clicking the checked radio keeps the HDTV choice. Moving from Filme to Seriado, which have
// the same list, still drops the choice back to index 0.
void TestPortal::typeChangeLosesTheChoiceAndOutroKeepsIt()
{
    MemoryForm form(portal().fields);
    clickControl(portal(), form, u"rdb_filmeprimeiro"_s);
    QCOMPARE(form.items(u"cbb_tipoprimeiro"_s), videoQualities);
    form.setSelectedIndex(u"cbb_tipoprimeiro"_s, 6); // HDTV
    clickControl(portal(), form, u"rdb_filmeprimeiro"_s); // already checked: nothing refills
    QCOMPARE(form.text(u"cbb_tipoprimeiro"_s), u"HDTV"_s);
    clickControl(portal(), form, u"rdb_seriadoprimeiro"_s);
    QCOMPARE(form.selectedIndex(u"cbb_tipoprimeiro"_s), 0);
    QCOMPARE(form.items(u"cbb_tipoprimeiro"_s), videoQualities);

    form.setSelectedIndex(u"cbb_tipoprimeiro"_s, 2);
    form.setText(u"edt_outroprimeiro"_s, u"Anime"_s);
    // "Outro" hides the list and its label and shows the text box, but keeps the list's index 2.
    // Switching to Música then hides the text box and keeps its text "Anime".
    clickControl(portal(), form, u"rdb_outroprimeiro"_s);
    QVERIFY(!form.isVisible(u"cbb_tipoprimeiro"_s));
    QVERIFY(!form.isVisible(u"lbl_tipoprimeiro"_s));
    QVERIFY(form.isVisible(u"edt_outroprimeiro"_s));
    QCOMPARE(form.selectedIndex(u"cbb_tipoprimeiro"_s), 2);
    clickControl(portal(), form, u"rdb_musicaprimeiro"_s);
    QVERIFY(!form.isVisible(u"edt_outroprimeiro"_s));
    QCOMPARE(form.text(u"edt_outroprimeiro"_s), u"Anime"_s);
}

// The documented order, all 27 checks across the three topics.
void TestPortal::checksInOrder_data()
{
    // One row per entry of the documented order. Its size must equal the tab's required list, so
    // each required check gets a row, named by its 1-based position and field name.
    QTest::addColumn<int>("position");
    const auto order = tabchecks::validationOrder(u"tbs_portal"_s);
    QCOMPARE(order.size(), portal().required.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        QTest::addRow("%d %s", int(i + 1), qPrintable(order.at(i).name)) << int(i);
}

// Every topic shares "Multiplo" and is a game, so that every check applies;
// this field and every later one fail, and the check stops at this one.
void TestPortal::checksInOrder()
{
    // Each topic is given sharing index 6 and the Multiplo text, and is set to Jogo with the first
    // real entry in both lists, so that every check applies. reactToControl runs the tab's
    // reaction to the sharing choice, as a user's choice would.
    QFETCH(int, position);
    const auto order = tabchecks::validationOrder(u"tbs_portal"_s);
    FormFile file = fullForm();
    MemoryForm &form = file.form;
    for (const QString &ordinal : {u"primeiro"_s, u"segundo"_s, u"terceiro"_s}) {
        form.setSelectedIndex(u"cbb_compart"_s + ordinal, 6);
        reactToControl(portal(), form, u"cbb_compart"_s + ordinal);
        form.setText(u"edt_multiplo"_s + ordinal, u"http/tor"_s);
        clickControl(portal(), form, u"rdb_jogo"_s + ordinal);
        form.setSelectedIndex(u"cbb_tipo"_s + ordinal, 1);
        form.setSelectedIndex(u"cbb_tipojogo"_s + ordinal, 1);
    }
    // The whole form must pass before anything is broken, so that any refusal below comes only
    // from breakField.
    QCOMPARE(portal().validate(form), QString());
    // Breaking every field from position onward leaves earlier fields valid. The refusal must then
    // name exactly order[position], and only that field may be highlighted.
    for (qsizetype i = position; i < order.size(); ++i)
        tabchecks::breakField(form, order.at(i));
    TopicBuffer buffer;
    buffer.add(u"the previous post"_s);

    const QString failed = order.at(position).name;
    QCOMPARE(composeTopic(portal(), form, buffer), failed);
    QCOMPARE(form.focused(), failed);
    for (const FieldDef &f : portal().fields)
        QVERIFY2(form.isHighlighted(f.name) == (f.name == failed), qPrintable(f.name));
    // A refused compose appends nothing: the buffer still holds only the earlier entry and its
    // CRLF.
    QCOMPARE(buffer.text(), u"the previous post\r\n"_s);
}

// Seriado followed by Outro leaves the hidden type list on its placeholder. The refusal therefore
// names cbb_tipoprimeiro, and the list and its label are shown again so they can be fixed.
void TestPortal::clearThenFirstFailures()
{
    FormFile file = fullForm();
    MemoryForm &form = file.form;
    // The first topic: "Outro" after a type left its list on the placeholder.
    clickControl(portal(), form, u"rdb_seriadoprimeiro"_s);
    clickControl(portal(), form, u"rdb_outroprimeiro"_s);
    form.setText(u"edt_outroprimeiro"_s, u"Anime"_s);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(portal(), form, buffer), u"cbb_tipoprimeiro"_s);
    // The hidden list is brought into view to be fixed.
    QVERIFY(form.isVisible(u"cbb_tipoprimeiro"_s));
    QVERIFY(form.isVisible(u"lbl_tipoprimeiro"_s));

    resetTab(portal(), form);
    QCOMPARE(form.focused(), u"edt_tituloprimeiro"_s);
    for (const QString &name : {u"cbb_tipojogosegundo"_s, u"edt_multiploterceiro"_s, u"edt_outroterceiro"_s})
        QVERIFY2(!form.isVisible(name), qPrintable(name));
    // The platform list keeps index 3 from the fixture through the reset, while rdb_jogosegundo
    // ends unchecked.
    QCOMPARE(form.selectedIndex(u"cbb_tipojogosegundo"_s), 3); // the platform keeps its choice
    QCOMPARE(form.text(u"edt_posterprimeiro"_s), u"http://"_s);
    QVERIFY(!form.isChecked(u"rdb_jogosegundo"_s));
    // On the reset form the empty title is refused first. Once it holds "A", the next refusal is
    // the sharing selector.
    QCOMPARE(composeTopic(portal(), form, buffer), u"edt_tituloprimeiro"_s);
    form.setText(u"edt_tituloprimeiro"_s, u"A"_s);
    QCOMPARE(composeTopic(portal(), form, buffer), u"cbb_compartprimeiro"_s);
}

QTEST_GUILESS_MAIN(TestPortal)
#include "test_portal.moc"
