// The per-field choice before a fill, the fill and its undo, on the tabs'
// own tables.
#include <QTest>

#include <algorithm>

#include "core/lookup/lookup_fill.h"
#include "core/lookup/sources.h"
#include "core/form/memory_form.h"
#include "core/tabs/tabs.h"

using namespace Qt::StringLiterals;

namespace {

// Dereferences the result without a check, so the movie tab must exist in the tab tables.
const TabDef &movieTab()
{
    return *findTab(u"tbs_filmes"_s);
}

lookup::Fetched cidadeDeDeus()
{
    // Seven values, of which unmapped has no field in the movie tab.
    // formFieldsHoldOnlyMappedValues relies on it being dropped, which leaves six.
    return {.values = {{u"title"_s, u"Cidade de Deus"_s},
                       {u"poster"_s, u"https://image.tmdb.org/t/p/w500/cartaz.jpg"_s},
                       {u"synopsis"_s, u"Buscapé cresce.\nSonha em ser fotógrafo."_s},
                       {u"cast"_s, u"Alexandre Rodrigues (Buscapé)\nLeandro Firmino (Zé Pequeno)"_s},
                       {u"credits"_s, u"Direção: Fernando Meirelles"_s},
                       {u"trailer"_s, u"[youtube]oficial01[/youtube]"_s},
                       {u"unmapped"_s, u"nothing takes this"_s}},
            .notes = {}};
}

QStringList fieldsOf(const QList<lookup::FieldChoice> &choices)
{
    QStringList out;
    for (const lookup::FieldChoice &choice : choices)
        out.append(choice.field);
    return out;
}

} // namespace

class TestLookupFill : public QObject
{
    Q_OBJECT

private slots:
    // Every tab that offers a lookup maps onto fields of its own table, from
    // a source that exists.
    void tablesMapOntoTheirOwnFields()
    {
        // Walks the content tabs in their own order. The final compare checks both which tabs have
        // a lookup and that order.
        QStringList tabsWithLookup;
        for (const TabDef *tab : contentTabs()) {
            if (!tab->lookup)
                continue;
            tabsWithLookup.append(tab->sheetName);
            // The source name is printed when it cannot be found.
            QVERIFY2(lookup::findSource(tab->lookup->source), qPrintable(tab->lookup->source));
            for (const LookupField &mapping : tab->lookup->fields) {
                const FieldDef *field = tab->field(mapping.field);
                // A mapping must name a field that exists in the same tab and is an input kind.
                QVERIFY2(field && isInputKind(field->kind), qPrintable(mapping.field));
                // The movie database's pictures are posters, never screenshots.
                if (tab->lookup->source.startsWith(u"tmdb"_s))
                    QVERIFY2(!field->name.startsWith(u"edt_screen"_s), qPrintable(mapping.field));
            }
        }
        QCOMPARE(tabsWithLookup, (QStringList{u"tbs_filmes"_s, u"tbs_jogospc"_s, u"tbs_musicas"_s, u"tbs_seriados"_s, u"tbs_ebooks"_s}));
    }

    void ticksOnlyFieldsAtTheirOpeningState_data()
    {
        // offered: the field appears among the choices at all. ticked: the choice is proposed.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("empty title") << u"edt_nomefilme"_s << QString() << true << true;
        QTest::newRow("typed title") << u"edt_nomefilme"_s << u"Meu título"_s << true << false;
        QTest::newRow("poster still http://") << u"edt_posterfilme"_s << u"http://"_s << true << true;
        QTest::newRow("poster emptied by the member") << u"edt_posterfilme"_s << QString() << true << false;
        QTest::newRow("poster typed") << u"edt_posterfilme"_s << u"http://meu.host/p.jpg"_s << true << false;
        QTest::newRow("memo typed") << u"mem_sinopsefilme"_s << u"Minha sinopse\r\n"_s << true << false;
        // Once line ends are compared as \n, the typed memo equals the fetched synopsis, so it is
        // not offered at all.
        QTest::newRow("memo already the same") << u"mem_sinopsefilme"_s
                                               << u"Buscapé cresce.\r\nSonha em ser fotógrafo."_s << false << false;
        QTest::newRow("trailer typed the same") << u"edt_trailerfilme"_s << u"[youtube]oficial01[/youtube]"_s
                                                << false << false;
    }

    void ticksOnlyFieldsAtTheirOpeningState()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, offered);
        QFETCH(bool, ticked);
        MemoryForm form(movieTab().fields);
        if (field != u"edt_posterfilme" || typed != u"http://")
            form.setText(field, typed);
        const QList<lookup::FieldChoice> choices = lookup::choicesFor(movieTab(), form, cidadeDeDeus());
        const qsizetype at = fieldsOf(choices).indexOf(field);
        QCOMPARE(at >= 0, offered);
        if (!offered)
            return;
        // A field is proposed only while it still holds its opening text. A typed value, or a
        // poster the member emptied, is offered but left unticked.
        QCOMPARE(choices.at(at).proposed, ticked);
        // current is the form text with \r\n turned into \n, so Minha sinopse\r\n is expected as
        // Minha sinopse\n.
        QCOMPARE(choices.at(at).current, QString(typed).replace(u"\r\n"_s, u"\n"_s));
    }

    // A value holding forum tags is offered with a warning and never ticked,
    // even on a field at its opening state; the trailer's own tag is not one.
    void valuesHoldingForumTagsAreWarnedAndUnticked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("tag"); // the one the warning names, or empty
        QTest::newRow("a closing cell in the title") << u"title"_s << u"Cidade[/td2col][url=http://x]y[/url]"_s
                                                     << u"[/td2col]"_s;
        QTest::newRow("a link in the synopsis") << u"synopsis"_s << u"Veja [URL=http://x]aqui[/URL]"_s
                                                << u"[URL=http://x]"_s;
        // Square brackets that form no forum tag, such as [2002], raise no warning.
        QTest::newRow("brackets that are no tag") << u"title"_s << u"Cidade [2002] [Remaster]"_s << QString();
        QTest::newRow("the trailer's own tag") << u"trailer"_s << u"[youtube]oficial01[/youtube]"_s << QString();
    }

    void valuesHoldingForumTagsAreWarnedAndUnticked()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, tag);
        lookup::Fetched fetched = cidadeDeDeus();
        for (lookup::Value &v : fetched.values) {
            if (v.name == name)
                v.text = value;
        }
        const MemoryForm form(movieTab().fields);
        const QList<lookup::FieldChoice> choices = lookup::choicesFor(movieTab(), form, fetched);
        // The choice is found by its fetched text, which must therefore be the value as given, not
        // a cleaned copy.
        const auto choice = std::find_if(choices.cbegin(), choices.cend(),
                                         [&](const lookup::FieldChoice &c) { return c.fetched == value; });
        QVERIFY(choice != choices.cend());
        QCOMPARE(choice->proposed, tag.isEmpty());
        // contains() with an empty tag is always true, so the isEmpty test is what makes the rows
        // without a tag require an empty warning.
        QCOMPARE(choice->warning.contains(tag) && !choice->warning.isEmpty(), !tag.isEmpty());
    }

    void offersMappedValuesInTheTabsOrder()
    {
        MemoryForm form(movieTab().fields);
        const QList<lookup::FieldChoice> choices = lookup::choicesFor(movieTab(), form, cidadeDeDeus());
        QCOMPARE(fieldsOf(choices), (QStringList{u"edt_nomefilme"_s, u"edt_posterfilme"_s, u"mem_sinopsefilme"_s,
                                                 u"mem_elencofilme"_s, u"mem_fichafilme"_s, u"edt_trailerfilme"_s}));
        // The caption shown for each choice is the field's label from the tab's table.
        QCOMPARE(choices.first().caption, u"Nome do Filme:"_s);
    }

    // The member's typed title survives unless ticked; the undo puts back
    // exactly what was there, memo line ends included.
    void fillsWhatIsTickedAndUndoes()
    {
        MemoryForm form(movieTab().fields);
        form.setText(u"edt_nomefilme"_s, u"Título que digitei"_s);
        // The typed cast ends in \r\n and must come back exactly that way.
        form.setText(u"mem_elencofilme"_s, u"Elenco digitado\r\n"_s);
        QList<lookup::FieldChoice> chosen;
        // Only the proposed choices are applied. The typed title and cast are not proposed, so
        // they keep what was typed.
        for (const lookup::FieldChoice &choice : lookup::choicesFor(movieTab(), form, cidadeDeDeus())) {
            if (choice.proposed)
                chosen.append(choice);
        }
        const lookup::FillUndo undo = lookup::applyChoices(form, movieTab(), chosen);
        QCOMPARE(form.text(u"edt_nomefilme"_s), u"Título que digitei"_s);
        QCOMPARE(form.text(u"mem_elencofilme"_s), u"Elenco digitado\r\n"_s);
        QCOMPARE(form.text(u"mem_sinopsefilme"_s), u"Buscapé cresce.\r\nSonha em ser fotógrafo."_s);
        // The memo holds the fetched synopsis as two lines joined by \r\n.
        QCOMPARE(form.lines(u"mem_sinopsefilme"_s).size(), 2);
        QCOMPARE(form.text(u"edt_posterfilme"_s), u"https://image.tmdb.org/t/p/w500/cartaz.jpg"_s);
        QCOMPARE(form.text(u"edt_trailerfilme"_s), u"[youtube]oficial01[/youtube]"_s);

        // The undo returns each filled field to the text of a fresh form. The title, never filled,
        // still holds what was typed.
        lookup::undoFill(form, movieTab(), undo);
        const MemoryForm fresh(movieTab().fields);
        for (const QString &field : {u"mem_sinopsefilme"_s, u"edt_posterfilme"_s, u"edt_trailerfilme"_s,
                                     u"mem_fichafilme"_s})
            QCOMPARE(form.text(field), fresh.text(field));
        QCOMPARE(form.text(u"edt_nomefilme"_s), u"Título que digitei"_s);
    }

    // A drop-down list takes the item the value names, whatever its case and
    // accents; a value that names none leaves the list alone.
    void listsTakeOnlyTheirOwnItems_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("item"); // empty: not offered
        // The value names an item regardless of case and accents: INGLES takes Inglês. A value
        // naming no item, such as Sueco, is neither offered nor written to the form fields.
        QTest::newRow("same spelling") << u"Português"_s << u"Português"_s;
        QTest::newRow("no accents, other case") << u"INGLES"_s << u"Inglês"_s;
        QTest::newRow("no such item") << u"Sueco"_s << QString();
    }

    void listsTakeOnlyTheirOwnItems()
    {
        QFETCH(QString, language);
        QFETCH(QString, item);
        const TabDef &books = *findTab(u"tbs_ebooks"_s);
        MemoryForm form(books.fields);
        const lookup::Fetched fetched{.values = {{u"language"_s, language}}, .notes = {}};
        const QList<lookup::FieldChoice> choices = lookup::choicesFor(books, form, fetched);
        QCOMPARE(fieldsOf(choices).contains(u"cbb_idiomaebook"_s), !item.isEmpty());
        // For a name missing from the object, value() is undefined and reads as an empty string,
        // which is what the Sueco row expects.
        QCOMPARE(lookup::fetchedFormFields(books, fetched).value(u"cbb_idiomaebook"_s).toString(), item);
        if (item.isEmpty())
            return;
        // The language is the only fetched value, so the first choice is this list's.
        QVERIFY(choices.first().proposed);
        const lookup::FillUndo undo = lookup::applyChoices(form, books, choices);
        QCOMPARE(form.text(u"cbb_idiomaebook"_s), item);
        // The selected index must be the item's position in the field's own list.
        QCOMPARE(form.selectedIndex(u"cbb_idiomaebook"_s), books.field(u"cbb_idiomaebook"_s)->items.indexOf(item));
        lookup::undoFill(form, books, undo);
        // The undo clears the selection back to -1 and restores the fresh form's text.
        QCOMPARE(form.selectedIndex(u"cbb_idiomaebook"_s), -1);
        QCOMPARE(form.text(u"cbb_idiomaebook"_s), MemoryForm(books.fields).text(u"cbb_idiomaebook"_s));
    }

    // The game's PC radio: checked with its reaction, which shows the PC's
    // fields; the undo gives the group back the radio it had.
    void radiosAreCheckedWithTheirReaction_data()
    {
        QTest::addColumn<QString>("before"); // the radio checked before, or empty
        QTest::addColumn<bool>("ticked");
        QTest::newRow("no platform chosen") << QString() << true;
        QTest::newRow("the console chosen") << u"rbt_jogoc"_s << false;
    }

    void radiosAreCheckedWithTheirReaction()
    {
        QFETCH(QString, before);
        QFETCH(bool, ticked);
        const TabDef &games = *findTab(u"tbs_jogospc"_s);
        MemoryForm form(games.fields);
        if (games.resetHook)
            games.resetHook(form);
        if (!before.isEmpty()) {
            // Checks the console radio and runs the tab's reaction to it, so the group starts as a
            // member's click would have left it.
            form.setChecked(before, true);
            games.react(form, before);
        }
        const lookup::Fetched fetched{.values = {{u"pc"_s, u"sim"_s},
                                                 {u"system"_s, u"Windows 10"_s},
                                                 {u"genres"_s, u"Indie\nEstratégia\nAção"_s}},
                                      .notes = {}};
        const QList<lookup::FieldChoice> choices = lookup::choicesFor(games, form, fetched);
        QCOMPARE(fieldsOf(choices), (QStringList{u"rbt_jogopc"_s, u"edt_sistemajogo"_s, u"cbb_generojogo"_s}));
        // The PC radio is proposed only while no platform is chosen.
        QCOMPARE(choices.first().proposed, ticked);
        // Of the three genre lines, the offered value is the second, Estratégia. Indie, the first
        // line, is passed over.
        QCOMPARE(choices.at(2).fetched, u"Estratégia"_s);
        QVERIFY(!form.isVisible(u"edt_sistemajogo"_s));

        // Checking the radio also runs its reaction, which shows the PC's system and configuration
        // fields.
        const lookup::FillUndo undo = lookup::applyChoices(form, games, choices);
        QVERIFY(form.isChecked(u"rbt_jogopc"_s));
        QVERIFY(form.isVisible(u"edt_sistemajogo"_s));
        QVERIFY(form.isVisible(u"mem_configuracaojogo"_s));
        QCOMPARE(form.text(u"edt_sistemajogo"_s), u"Windows 10"_s);
        // In the form fields, the radio is written as the JSON boolean true.
        QCOMPARE(lookup::fetchedFormFields(games, fetched).value(u"rbt_jogopc"_s), QJsonValue(true));

        // The undo unchecks PC and clears the system text. When the console was checked before, it
        // is checked again and the PC fields are hidden once more.
        lookup::undoFill(form, games, undo);
        QVERIFY(!form.isChecked(u"rbt_jogopc"_s));
        QCOMPARE(form.text(u"edt_sistemajogo"_s), QString());
        if (!before.isEmpty()) {
            QVERIFY(form.isChecked(before));
            QVERIFY(!form.isVisible(u"edt_sistemajogo"_s));
        }
    }

    void formFieldsHoldOnlyMappedValues()
    {
        // Only the six mapped values make it in, with no unmapped entry. The synopsis keeps \n
        // between its lines, and the original title is absent because nothing fetched maps to it.
        const QJsonObject fields = lookup::fetchedFormFields(movieTab(), cidadeDeDeus());
        QCOMPARE(fields.size(), 6);
        QCOMPARE(fields.value(u"mem_sinopsefilme"_s).toString(), u"Buscapé cresce.\nSonha em ser fotógrafo."_s);
        QVERIFY(!fields.contains(u"edt_nomeoriginalfilme"_s));
    }
};

QTEST_GUILESS_MAIN(TestLookupFill)
#include "test_lookup_fill.moc"
