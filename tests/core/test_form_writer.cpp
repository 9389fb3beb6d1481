// Saved forms: every tab's form written as a form file reads back into the
// same form, which composes the same post.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "core/form/form_file.h"
#include "core/form/form_writer.h"
#include "core/post/generation.h"
#include "core/form/recent_forms.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so a missing path is passed on as empty
// input instead of stopping here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A parse failure is only logged; the FormFile is returned as parseFormFile left it, so callers
// check its tab pointer to tell a bad file from a good one.
FormFile parsed(const QByteArray &json)
{
    FormFile file;
    QString error;
    if (!parseFormFile(json, file, error))
        qWarning().noquote() << error;
    return file;
}

// The Geral settings are the machine's, not the form's: both forms get the same.
void setGeneral(Form &form)
{
    form.setText(u"edt_grupo"_s, u"Grupo"_s);
    form.setText(u"edt_imggrupo"_s, u"http://img/grupo.png"_s);
    form.setText(u"edt_nick"_s, u"membro"_s);
}

// Holds both the failure text and the bytes, so a form that fails must fail the same way after it
// is saved and reopened.
struct Composed
{
    QString failure;
    QByteArray bytes;
};

// Takes the file by non-const reference because setGeneral writes the Geral fields into its form
// first. Both sides of a comparison then get the same values, and only what was saved can differ.
Composed compose(FormFile &file)
{
    setGeneral(file.form);
    TopicBuffer buffer;
    // The buffer's bytes are taken whether or not composing failed, so whatever it holds is
    // compared as well.
    const QString failure = composeTopic(*file.tab, file.form, buffer);
    return {failure, buffer.bytes()};
}

} // namespace

class TestFormWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void writesEveryInputFieldAndNoSetting();
    void recentKeepsTheLastTwentyPerTab();
    void recentEntriesKeepTheTitleAsTyped();
};

// Every example form and every golden form of every registered tab.
void TestFormWriter::roundTrip_data()
{
    QTest::addColumn<QString>("path");
    QStringList paths;
    const QDir examples(QStringLiteral(ROZEVUZ_EXAMPLES));
    for (const QString &name : examples.entryList({u"*.json"_s}, QDir::Files))
        paths << examples.filePath(name);
    for (const TabDef *tab : contentTabs()) {
        // Each tab's golden forms sit in a folder named after its sheetName under the test data
        // root.
        const QDir sheet(QStringLiteral(ROZEVUZ_TEST_DATA) + u'/' + tab->sheetName);
        for (const QString &name : sheet.entryList({u"*.json"_s}, QDir::Files))
            paths << sheet.filePath(name);
    }
    // A wrong data path would give zero rows, and roundTrip would then pass without checking
    // anything.
    QVERIFY(!paths.isEmpty());
    // Row names are relative to the test data folder, so example files outside it show with
    // leading ".." segments.
    for (const QString &path : paths)
        QTest::newRow(qPrintable(QDir(QStringLiteral(ROZEVUZ_TEST_DATA)).relativeFilePath(path))) << path;
}

void TestFormWriter::roundTrip()
{
    QFETCH(QString, path);
    FormFile original = parsed(readAll(path));
    QVERIFY(original.tab);
    // The saved bytes are parsed and saved again below and must match exactly: the writer gives
    // the same output each time, and parsing keeps everything the writer puts in.
    const QByteArray saved = formFileJson(*original.tab, original.form);
    FormFile reopened = parsed(saved);
    QVERIFY(reopened.tab);
    // Compares pointers, so the reopened file must resolve to the same registered TabDef, not an
    // equal copy.
    QCOMPARE(reopened.tab, original.tab);
    QCOMPARE(formFileJson(*reopened.tab, reopened.form), saved);
    // Equal bytes only cover the saved forms; comparing the composed posts, failure text included,
    // ties the reopened form back to the original file.
    const Composed before = compose(original);
    const Composed after = compose(reopened);
    QCOMPARE(after.failure, before.failure);
    QCOMPARE(after.bytes, before.bytes);
}

void TestFormWriter::writesEveryInputFieldAndNoSetting()
{
    for (const TabDef *tab : contentTabs()) {
        MemoryForm form(tab->fields);
        // Resetting first gives every field its starting value, so each combo can be checked
        // against its initialIndex.
        resetTab(*tab, form);
        const QJsonObject fields = formFields(*tab, form);
        QStringList expected;
        for (const FieldDef &field : tab->fields) {
            if (isInputKind(field.kind))
                expected << field.name;
        }
        // Both lists are sorted, so only the set of names is compared, not the tab's field order.
        QStringList written = fields.keys();
        expected.sort();
        written.sort();
        QCOMPARE(written, expected);
        // Fields from generalFields() are the machine's settings and must be left out even if a
        // tab lists one.
        for (const FieldDef &general : generalFields())
            QVERIFY(!fields.contains(general.name));
        for (const FieldDef &field : tab->fields) {
            if (field.kind == FieldKind::Combo) {
                const QJsonObject combo = fields.value(field.name).toObject();
                // A combo is written as an object holding both the selected index and the
                // displayed text.
                QCOMPARE(combo.value(u"index").toInt(), field.initialIndex);
                QCOMPARE(combo.value(u"text").toString(), form.text(field.name));
            } else if (field.kind == FieldKind::Check || field.kind == FieldKind::Radio) {
                // Checks and radios are stored as JSON booleans, not as text.
                QVERIFY(fields.value(field.name).isBool());
            }
        }
    }
}

void TestFormWriter::recentKeepsTheLastTwentyPerTab()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const TabDef &tab = *contentTabs().first();
    const TabDef &other = *contentTabs().last();
    MemoryForm form(tab.fields);
    resetTab(tab, form);
    // The first plain or bold edit of the tab stands in for the title. The lambda returns an empty
    // name if there is none.
    const QString titleField = [&] {
        for (const FieldDef &f : tab.fields) {
            if (f.kind == FieldKind::Edit || f.kind == FieldKind::BoldEdit)
                return f.name;
        }
        return QString();
    }();
    const QDateTime start(QDate(2026, 1, 15), QTime(10, 0));
    MemoryForm otherForm(other.fields);
    resetTab(other, otherForm);
    // An empty return means remember succeeded. The other tab's single entry is written first, so
    // trimming this tab later must leave it alone.
    QCOMPARE(recent::remember(folder.path(), other, otherForm, start), QString());
    // keptPerTab + 1 saves, each a minute apart. With 20 kept, saves 1 to 21 land at 60 to 1260 s
    // after start. Entries come back newest first, so the first is 21 at 1260 s and the last is 2,
    // because 1 was dropped.
    for (int i = 1; i <= recent::keptPerTab + 1; ++i) {
        form.setText(titleField, u"Episódio "_s + QString::number(i));
        QCOMPARE(recent::remember(folder.path(), tab, form, start.addSecs(60 * i)), QString());
    }
    const QList<recent::Entry> entries = recent::entries(folder.path(), tab);
    QCOMPARE(entries.size(), recent::keptPerTab);
    QCOMPARE(entries.first().title, u"Episódio 21"_s);
    QCOMPARE(entries.first().when, start.addSecs(60 * 21));
    QCOMPARE(entries.last().title, u"Episódio 2"_s);
    QCOMPARE(recent::entries(folder.path(), other).size(), 1);
    // The entry's path points at a real form file that parses back to the same tab and title.
    FormFile newest = parsed(readAll(entries.first().path));
    QCOMPARE(newest.tab, &tab);
    QCOMPARE(newest.form.text(titleField), u"Episódio 21"_s);
}

// The menu shows the title as it was typed, and a game's PC and console
// posts of the same name apart.
void TestFormWriter::recentEntriesKeepTheTitleAsTyped()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const TabDef &game = *findTab(u"tbs_jogospc"_s);
    MemoryForm form(game.fields);
    resetTab(game, form);
    // The title mixes colon, ampersand, slash, question mark, percent, tilde and angle brackets.
    // It must come back exactly as typed.
    const QString title = u"Zelda: A & B / C? 100% ~ <fim>"_s;
    form.setText(u"edt_nomejogo"_s, title);
    const QDateTime when(QDate(2026, 1, 15), QTime(10, 5));
    form.setChecked(u"rbt_jogopc"_s, true);
    QCOMPARE(recent::remember(folder.path(), game, form, when), QString());
    form.setChecked(u"rbt_jogoc"_s, true);
    QCOMPARE(recent::remember(folder.path(), game, form, when.addSecs(60)), QString());
    // Newest first: index 0 is the console save made a minute after the PC one.
    const QList<recent::Entry> entries = recent::entries(folder.path(), game);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).title, title);
    QCOMPARE(entries.at(1).title, title);
    // describe adds the tab caption, the platform in parentheses and the save time, which is what
    // tells two entries with the same title apart.
    QCOMPARE(recent::describe(entries.at(0), game), game.caption + u": "_s + title + u" (Console) \u2014 15/01/2026 10:06"_s);
    QCOMPARE(recent::describe(entries.at(1), game), game.caption + u": "_s + title + u" (PC) \u2014 15/01/2026 10:05"_s);
}

QTEST_GUILESS_MAIN(TestFormWriter)
#include "test_form_writer.moc"
