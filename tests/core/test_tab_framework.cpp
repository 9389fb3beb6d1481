// The tab framework over every registered tab, headless: each tab's table
// against its documented fields, control names that exist, the registry, and
// the framework's own pieces (radio groups, derived reset, exit attributes,
// list refills, hidden captions, length limits) on a small tab of its own.
#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

#include "core/form/field_def.h"
#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "core/form/memory_form.h"
#include "core/post/sharing.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"
#include "field_table.h"
#include "small_tab.h"
#include "tab_checks.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

namespace {

QString requiredTestName(FieldTest test)
{
    switch (test) {
    case FieldTest::Filled: return u"filled"_s;
    case FieldTest::MemoFilled: return u"filled"_s;
    case FieldTest::FirstLineFilled: return u"first line filled"_s;
    case FieldTest::AddressFilled: return u"address filled"_s;
    case FieldTest::Chosen: return u"chosen"_s;
    case FieldTest::Checked: return u"checked"_s;
    case FieldTest::NotPlaceholder: return u"selected index not 0"_s;
    }
    return {};
}

int placeInValidation(const TabDef &tab, const QString &name)
{
    for (qsizetype i = 0; i < tab.required.size(); ++i) {
        if (tab.required.at(i).name == name)
            return int(i) + 1;
    }
    return 0;
}

// A form strict about names, with everything a tab may name: its own
// fields, the Geral settings and the other tabs' controls its exit handlers
// paint back.
MemoryForm strictFormOf(const TabDef &tab)
{
    MemoryForm form(tab.fields);
    for (const FieldDef &f : generalFields())
        form.declare(f);
    for (const QString &foreign : tab.foreignExitTargets())
        form.declare({.name = foreign});
    form.setStrict(true);
    return form;
}

// Every change a member can make to the form, each followed by its reaction.
void exerciseReactions(const TabDef &tab, MemoryForm &form)
{
    for (const FieldDef &f : tab.fields) {
        if (f.kind == FieldKind::Combo) {
            for (int i = -1; i < f.items.size(); ++i) {
                form.setSelectedIndex(f.name, i);
                reactToControl(tab, form, f.name);
            }
        } else if (f.kind == FieldKind::Check || f.kind == FieldKind::Radio) {
            clickControl(tab, form, f.name);
            clickControl(tab, form, f.name);
        } else if (isInputKind(f.kind)) {
            reactToControl(tab, form, f.name);
        }
    }
}

} // namespace

class TestTabFramework : public QObject
{
    Q_OBJECT

private slots:
    void registryListsEverySheetInWindowOrder();
    void tablesMatchTheirDocumentation_data();
    void tablesMatchTheirDocumentation();
    void everyNameATabUsesExists_data();
    void everyNameATabUsesExists();
    void fieldsFitThePage_data();
    void fieldsFitThePage();
    void everyTabHasGoldenPosts_data();
    void everyTabHasGoldenPosts();
    void goldenPostsComeOutByteForByte_data();
    void goldenPostsComeOutByteForByte();
    void checksStopAtTheFirstFailingField_data();
    void checksStopAtTheFirstFailingField();
    void radioClicks_data();
    void radioClicks();
    void resetIsDerivedFromTheTable();
    void exitAttributes();
    void refillingAListKeepsItsText();
    void hiddenFieldsTakeCaptionAndAsterisk();
    void editsKeepTheirLengthLimit();
};

// The registry is the one list of the tabs: each tab's place and sheet name
// lead back to it.
void TestTabFramework::registryListsEverySheetInWindowOrder()
{
    QVERIFY(!contentTabs().isEmpty());
    QStringList sheetNames;
    for (const SheetEntry &sheet : contentSheets()) {
        QVERIFY2(!sheetNames.contains(sheet.sheetName), qPrintable(sheet.sheetName));
        sheetNames.append(sheet.sheetName);
    }
    for (const TabDef *tab : contentTabs()) {
        QCOMPARE(contentSheets().at(tab->index - 1).tab, tab);
        QCOMPARE(findTab(tab->sheetName), tab);
    }
}

// Every tab has its documented field table, so that a tab without one fails
// here instead of giving no rows to the tests that read it.
void TestTabFramework::tablesMatchTheirDocumentation_data()
{
    everyNameATabUsesExists_data();
}

void TestTabFramework::tablesMatchTheirDocumentation()
{
    QFETCH(QString, sheet);
    const TabDef &tab = *findTab(sheet);
    const QString path = testsupport::dataPath(sheet + u"/fields.md"_s);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QList<testsupport::DocumentedField> documented = testsupport::readFieldTable(path);
    QVERIFY(!documented.isEmpty());
    // Every field the tab declares itself is documented; the sharing section's
    // own are the framework's, documented once for every tab.
    const QList<FieldDef> sharingFields = tab.sharing ? sharing::fields(*tab.sharing) : QList<FieldDef>();
    for (const FieldDef &f : tab.fields) {
        const bool fromSharing = std::any_of(sharingFields.cbegin(), sharingFields.cend(),
                                             [&f](const FieldDef &shared) { return shared.name == f.name; });
        const bool isDocumented = std::any_of(documented.cbegin(), documented.cend(),
                                              [&f](const testsupport::DocumentedField &d) { return d.name == f.name; });
        if (isInputKind(f.kind) && !fromSharing)
            QVERIFY2(isDocumented, qPrintable(f.name + u" is missing from "_s + path));
    }
    qsizetype lastPlace = -1;
    for (const testsupport::DocumentedField &d : documented) {
        const FieldDef *f = tab.field(d.name);
        QVERIFY2(f, qPrintable(d.name));
        // The documented order is the tab order of the table.
        const qsizetype place = f - tab.fields.constData();
        QVERIFY2(place > lastPlace, qPrintable(d.name));
        lastPlace = place;
        QCOMPARE(int(f->kind), int(d.kind));
        if (f->kind != FieldKind::Radio && f->kind != FieldKind::Check)
            QCOMPARE(f->caption, d.caption);
        if (f->kind == FieldKind::Combo)
            QCOMPARE(f->items, d.items);
        else
            QCOMPARE(f->initialText, d.initialText);
        QCOMPARE(placeInValidation(tab, d.name), d.requiredPlace);
        if (d.requiredPlace > 0) {
            QCOMPARE(requiredTestName(tab.required.at(d.requiredPlace - 1).test), d.requiredTest);
            QVERIFY2(f->requiredMark == d.asterisk, qPrintable(d.name));
        }
        QVERIFY2(tab.exitTargets(d.name) == d.exitRepaints, qPrintable(d.name));
        QCOMPARE(f->uploadButton, d.uploadButton);
    }
    // A field with an upload button is a documented one, so the column above
    // has seen every upload button of the tab.
    for (const FieldDef &f : tab.fields) {
        const bool isDocumented = std::any_of(documented.cbegin(), documented.cend(),
                                              [&f](const testsupport::DocumentedField &d) { return d.name == f.name; });
        QVERIFY2(f.uploadButton.isEmpty() || isDocumented, qPrintable(f.name));
    }
    const testsupport::DocumentedButtons buttons = testsupport::readButtons(path);
    QCOMPARE(tab.generateButton, buttons.generate);
    QCOMPARE(tab.clearButton, buttons.clear);
}

void TestTabFramework::everyNameATabUsesExists_data()
{
    QTest::addColumn<QString>("sheet");
    for (const TabDef *tab : contentTabs())
        QTest::newRow(qPrintable(tab->sheetName)) << tab->sheetName;
}

// A misspelt control name in a template, a reaction, a reset or an exit rule
// would read as empty and write nowhere; a strict form catches it.
void TestTabFramework::everyNameATabUsesExists()
{
    QFETCH(QString, sheet);
    const TabDef &tab = *findTab(sheet);
    MemoryForm form = strictFormOf(tab);
    resetTab(tab, form);
    exerciseReactions(tab, form);
    for (const FieldDef &f : tab.fields)
        runExitHandler(tab, form, f.name);
    TopicBuffer buffer;
    tab.compose(form, buffer);
    if (tab.sharing) {
        for (int mode = sharing::Torrent; mode <= sharing::Multiple; ++mode) {
            form.setSelectedIndex(tab.sharing->selector(), mode);
            for (const QString &box : tab.sharing->isFiveMode() ? tab.sharing->boxes() : QStringList())
                form.setChecked(box, true);
            sharing::addDownloadBlock(*tab.sharing, form, buffer);
        }
    }
    tab.validate(form);
    resetTab(tab, form);
    QCOMPARE(form.unknownNames(), QStringList());
}

void TestTabFramework::fieldsFitThePage_data()
{
    everyNameATabUsesExists_data();
}

// Above the buttons at the page's foot, which stand inside the fixed window;
// a field in a group box inside the box.
void TestTabFramework::fieldsFitThePage()
{
    QFETCH(QString, sheet);
    const TabDef &tab = *findTab(sheet);
    const QRect page(0, 0, 836, tab.footTop);
    // The foot row's 28-pixel buttons inside the 586 pixels of a page of the
    // fixed window, with the margin the top has.
    QVERIFY2(tab.footTop + 28 <= 586 - 6, qPrintable(QString::number(tab.footTop)));
    for (const FieldDef &f : tab.fields) {
        QVERIFY2(f.geometry.isValid(), qPrintable(f.name));
        const QRect area = f.parent.isEmpty() ? page : QRect(QPoint(0, 0), tab.field(f.parent)->geometry.size());
        QVERIFY2(area.contains(f.geometry), qPrintable(f.name));
    }
}

void TestTabFramework::everyTabHasGoldenPosts_data()
{
    everyNameATabUsesExists_data();
}

// Each tab's folder of golden posts holds a full form that passes every check.
void TestTabFramework::everyTabHasGoldenPosts()
{
    QFETCH(QString, sheet);
    const QDir folder(testsupport::dataPath(sheet));
    QVERIFY2(folder.exists(u"full.json"_s), qPrintable(folder.path()));
    for (const QString &name : folder.entryList({u"*.json"_s}, QDir::Files)) {
        const QString golden = name.chopped(5) + u".txt"_s;
        QVERIFY2(folder.exists(golden), qPrintable(folder.filePath(golden)));
    }
    FormFile file;
    QString error;
    QVERIFY2(parseFormFile(testsupport::readBytes(folder.filePath(u"full.json"_s)), file, error), qPrintable(error));
    QCOMPARE(file.tab->sheetName, sheet);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(*file.tab, file.form, buffer), QString());
}

void TestTabFramework::goldenPostsComeOutByteForByte_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("name");
    for (const TabDef *tab : contentTabs()) {
        const QDir folder(testsupport::dataPath(tab->sheetName));
        for (const QString &file : folder.entryList({u"*.json"_s}, QDir::Files, QDir::Name))
            QTest::addRow("%s/%s", qPrintable(tab->sheetName), qPrintable(file)) << tab->sheetName << file.chopped(5);
    }
}

void TestTabFramework::goldenPostsComeOutByteForByte()
{
    QFETCH(QString, sheet);
    QFETCH(QString, name);
    FormFile file = tabchecks::loadForm(sheet, name);
    QCOMPARE(file.tab->sheetName, sheet);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(*file.tab, file.form, buffer), QString());
    QCOMPARE(buffer.bytes(), tabchecks::expectedPost(sheet, name));
}

// The tabs whose every check runs on their full form; the game and portal
// tabs, whose checks depend on a platform or a type, have their own.
void TestTabFramework::checksStopAtTheFirstFailingField_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("position");
    for (const TabDef *tab : contentTabs()) {
        const bool conditional = tab->precheck || std::any_of(tab->required.cbegin(), tab->required.cend(),
                                                             [](const RequiredField &r) { return r.onlyIf; });
        if (conditional)
            continue;
        const QString sheet = tab->sheetName;
        const auto order = tabchecks::validationOrder(sheet);
        for (qsizetype i = 0; i < order.size(); ++i)
            QTest::addRow("%s %d %s", qPrintable(sheet), int(i + 1), qPrintable(order.at(i).name)) << sheet << int(i);
    }
}

// This field and every later one fail, in the documented order: the check
// stops at this one, paints it alone and leaves the previous post as it was.
void TestTabFramework::checksStopAtTheFirstFailingField()
{
    QFETCH(QString, sheet);
    QFETCH(int, position);
    const auto order = tabchecks::validationOrder(sheet);
    const TabDef &tab = *findTab(sheet);
    QCOMPARE(tab.required.size(), order.size());
    FormFile file = tabchecks::loadForm(sheet, u"full"_s);
    MemoryForm &form = file.form;
    for (qsizetype i = position; i < order.size(); ++i)
        tabchecks::breakField(form, order.at(i));
    TopicBuffer buffer;
    buffer.add(u"the previous post"_s);

    const QString expected = order.at(position).name;
    QCOMPARE(composeTopic(tab, form, buffer), expected);
    QCOMPARE(form.focused(), expected);
    for (const FieldDef &f : tab.fields)
        QVERIFY2(form.isHighlighted(f.name) == (f.name == expected), qPrintable(f.name));
    QCOMPARE(buffer.text(), u"the previous post\r\n"_s);
}

void TestTabFramework::radioClicks_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("checkedAfter");
    QTest::addColumn<int>("reactionRuns");
    QTest::newRow("one") << QStringList{u"rdb_a"_s} << QStringList{u"rdb_a"_s} << 1;
    QTest::newRow("the checked one again runs nothing")
        << QStringList{u"rdb_a"_s, u"rdb_a"_s} << QStringList{u"rdb_a"_s} << 1;
    QTest::newRow("the other of the group") << QStringList{u"rdb_a"_s, u"rdb_b"_s} << QStringList{u"rdb_b"_s} << 2;
    QTest::newRow("groups are apart")
        << QStringList{u"rdb_a"_s, u"rbt_y"_s, u"rbt_x"_s} << QStringList{u"rdb_a"_s, u"rbt_x"_s} << 3;
}

void TestTabFramework::radioClicks()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, checkedAfter);
    QFETCH(int, reactionRuns);
    const TabDef tab = testsupport::smallTab();
    MemoryForm form(tab.fields);
    testsupport::reacted.clear();
    for (const QString &radio : clicks)
        clickControl(tab, form, radio);
    QStringList checked;
    for (const FieldDef &f : tab.fields) {
        if (form.isChecked(f.name))
            checked.append(f.name);
    }
    QCOMPARE(checked, checkedAfter);
    QCOMPARE(testsupport::reacted.size(), reactionRuns);
    // The reset unchecks every radio of every group and runs no reaction.
    resetTab(tab, form);
    for (const FieldDef &f : tab.fields)
        QVERIFY2(!form.isChecked(f.name), qPrintable(f.name));
    QCOMPARE(testsupport::reacted.size(), reactionRuns);
}

void TestTabFramework::resetIsDerivedFromTheTable()
{
    const TabDef &movie = *findTab(u"tbs_filmes"_s);
    FormFile file;
    QString error;
    QVERIFY(parseFormFile(testsupport::readBytes(testsupport::dataPath(u"tbs_filmes/full.json"_s)), file, error));
    resetTab(movie, file.form);
    const MemoryForm opening(movie.fields);
    for (const FieldDef &f : movie.fields) {
        QCOMPARE(file.form.text(f.name), opening.text(f.name));
        QCOMPARE(file.form.selectedIndex(f.name), opening.selectedIndex(f.name));
        QCOMPARE(file.form.isChecked(f.name), opening.isChecked(f.name));
        QCOMPARE(file.form.isVisible(f.name), opening.isVisible(f.name));
    }
    QCOMPARE(file.form.focused(), u"edt_nomefilme"_s);

    // A reset text stands where the table gives one; the focus goes to the
    // tab's target.
    TabDef tab = testsupport::smallTab();
    tab.resetFocus = u"cbb_lista"_s;
    MemoryForm form(tab.fields);
    form.setText(u"edt_oculto"_s, u"texto"_s);
    resetTab(tab, form);
    QCOMPARE(form.text(u"edt_oculto"_s), u"Selecione"_s);
    QCOMPARE(form.focused(), u"cbb_lista"_s);
}

void TestTabFramework::exitAttributes()
{
    const TabDef tab = testsupport::smallTab();
    QCOMPARE(tab.exitTargets(u"edt_titulo"_s), QStringList());
    QCOMPARE(tab.exitTargets(u"cbb_lista"_s), (QStringList{u"edt_titulo"_s, u"edt_fora"_s}));
    QCOMPARE(tab.foreignExitTargets(), QStringList{u"edt_fora"_s});
    MemoryForm form(tab.fields);
    form.declare({.name = u"edt_fora"_s});
    form.highlight(u"edt_titulo"_s);
    form.highlight(u"edt_fora"_s);
    form.highlight(u"cbb_lista"_s);
    runExitHandler(tab, form, u"cbb_lista"_s);
    QVERIFY(!form.isHighlighted(u"edt_titulo"_s));
    QVERIFY(!form.isHighlighted(u"edt_fora"_s));
    QVERIFY(form.isHighlighted(u"cbb_lista"_s));
}

void TestTabFramework::refillingAListKeepsItsText()
{
    MemoryForm form(testsupport::smallTab().fields);
    form.setSelectedIndex(u"cbb_lista"_s, 1);
    form.setItems(u"cbb_lista"_s, {u"Selecione..."_s, u"três"_s});
    QCOMPARE(form.items(u"cbb_lista"_s), (QStringList{u"Selecione..."_s, u"três"_s}));
    QCOMPARE(form.selectedIndex(u"cbb_lista"_s), -1);
    QCOMPARE(form.text(u"cbb_lista"_s), u"dois"_s);
    form.setSelectedIndex(u"cbb_lista"_s, 0);
    QCOMPARE(form.text(u"cbb_lista"_s), u"Selecione..."_s);
}

void TestTabFramework::hiddenFieldsTakeCaptionAndAsterisk()
{
    MemoryForm form(testsupport::smallTab().fields);
    QVERIFY(!form.isVisible(u"lbl_oculto"_s));
    QVERIFY(!form.isVisible(u"lbl_astoculto"_s));
    form.setVisible(u"edt_oculto"_s, true);
    QVERIFY(form.isVisible(u"lbl_oculto"_s));
    QVERIFY(form.isVisible(u"lbl_astoculto"_s));
    form.setVisible(u"edt_oculto"_s, false);
    QVERIFY(!form.isVisible(u"lbl_oculto"_s));
    QVERIFY(!form.isVisible(u"lbl_astoculto"_s));
}

void TestTabFramework::editsKeepTheirLengthLimit()
{
    MemoryForm form(testsupport::smallTab().fields);
    form.setText(u"edt_titulo"_s, u"0123456789abc"_s);
    QCOMPARE(form.text(u"edt_titulo"_s), u"0123456789"_s);
}

QTEST_GUILESS_MAIN(TestTabFramework)
#include "test_tab_framework.moc"
