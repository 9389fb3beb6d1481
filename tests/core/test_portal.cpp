// The portal tab on the core: what each type radio does to its topic's
// controls, the check order across the three topics, and the clear.
#include <QTest>

#include "core/form_file.h"
#include "core/generation.h"
#include "core/memory_form.h"
#include "core/tabs/tabs.h"
#include "core/topic_buffer.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

namespace {

const TabDef &portal()
{
    return *findTab(u"tbs_portal"_s);
}

FormFile fullForm()
{
    FormFile file;
    QString error;
    if (!parseFormFile(testsupport::readBytes(testsupport::dataPath(u"tbs_portal/full.json"_s)), file, error))
        qFatal("%s", qPrintable(error));
    return file;
}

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
    QCOMPARE(form.selectedIndex(u"cbb_tiposegundo"_s), 0);
    QCOMPARE(form.isVisible(u"cbb_tipojogosegundo"_s), platformShown);
    QVERIFY(!form.isVisible(u"edt_outrosegundo"_s));
    // Each topic's radios act on their own topic only.
    QVERIFY(form.isVisible(u"cbb_tipojogoprimeiro"_s));
    QVERIFY(form.isChecked(u"rdb_jogoprimeiro"_s));
}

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
    clickControl(portal(), form, u"rdb_outroprimeiro"_s);
    QVERIFY(!form.isVisible(u"cbb_tipoprimeiro"_s));
    QVERIFY(!form.isVisible(u"lbl_tipoprimeiro"_s));
    QVERIFY(form.isVisible(u"edt_outroprimeiro"_s));
    QCOMPARE(form.selectedIndex(u"cbb_tipoprimeiro"_s), 2);
    clickControl(portal(), form, u"rdb_musicaprimeiro"_s);
    QVERIFY(!form.isVisible(u"edt_outroprimeiro"_s));
    QCOMPARE(form.text(u"edt_outroprimeiro"_s), u"Anime"_s);
}

void TestPortal::checksInOrder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("failed");
    QTest::newRow("first topic's title") << u"edt_tituloprimeiro"_s << QString() << u"edt_tituloprimeiro"_s;
    QTest::newRow("second topic's sharing list")
        << u"cbb_compartsegundo"_s << u"#0"_s << u"cbb_compartsegundo"_s;
    QTest::newRow("Multiplo with an empty text") << u"edt_multiploterceiro"_s << QString() << u"edt_multiploterceiro"_s;
    QTest::newRow("the platform list of a game") << u"cbb_tipojogosegundo"_s << u"#0"_s << u"cbb_tipojogosegundo"_s;
    QTest::newRow("the type list on its placeholder") << u"cbb_tipoprimeiro"_s << u"#0"_s << u"cbb_tipoprimeiro"_s;
    QTest::newRow("an image of seven characters") << u"edt_postersegundo"_s << u"http://"_s << u"edt_postersegundo"_s;
    QTest::newRow("the third topic's poster name") << u"edt_postadoterceiro"_s << QString() << u"edt_postadoterceiro"_s;
}

void TestPortal::checksInOrder()
{
    QFETCH(QString, change);
    QFETCH(QString, value);
    QFETCH(QString, failed);
    FormFile file = fullForm();
    if (value.startsWith(u'#'))
        file.form.setSelectedIndex(change, value.mid(1).toInt());
    else
        file.form.setText(change, value);
    TopicBuffer buffer;
    buffer.add(u"the previous post"_s);
    QCOMPARE(composeTopic(portal(), file.form, buffer), failed);
    QVERIFY(file.form.isHighlighted(failed));
    QCOMPARE(file.form.focused(), failed);
    QCOMPARE(buffer.text(), u"the previous post\r\n"_s);
}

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
    QCOMPARE(form.selectedIndex(u"cbb_tipojogosegundo"_s), 3); // the platform keeps its choice
    QCOMPARE(form.text(u"edt_posterprimeiro"_s), u"http://"_s);
    QVERIFY(!form.isChecked(u"rdb_jogosegundo"_s));
    QCOMPARE(composeTopic(portal(), form, buffer), u"edt_tituloprimeiro"_s);
    form.setText(u"edt_tituloprimeiro"_s, u"A"_s);
    QCOMPARE(composeTopic(portal(), form, buffer), u"cbb_compartprimeiro"_s);
}

QTEST_GUILESS_MAIN(TestPortal)
#include "test_portal.moc"
