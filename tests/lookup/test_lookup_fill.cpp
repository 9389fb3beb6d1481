// The per-field choice before a fill, the fill and its undo, on the tabs'
// own tables.
#include <QTest>

#include "core/lookup/lookup_fill.h"
#include "core/memory_form.h"
#include "core/tabs/tabs.h"

using namespace Qt::StringLiterals;

namespace {

const TabDef &movieTab()
{
    return *findTab(u"tbs_filmes"_s);
}

lookup::Fetched cidadeDeDeus()
{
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
        int tabsWithLookup = 0;
        for (const TabDef *tab : contentTabs()) {
            if (!tab->lookup)
                continue;
            ++tabsWithLookup;
            QVERIFY2(lookup::findSource(tab->lookup->source), qPrintable(tab->lookup->source));
            for (const LookupField &mapping : tab->lookup->fields) {
                const FieldDef *field = tab->field(mapping.field);
                QVERIFY2(field && isInputKind(field->kind), qPrintable(mapping.field));
                QVERIFY2(!field->name.startsWith(u"edt_screen"_s), qPrintable(mapping.field));
            }
        }
        QCOMPARE(tabsWithLookup, 2);
    }

    void ticksOnlyFieldsAtTheirOpeningState_data()
    {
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
        QCOMPARE(choices.at(at).proposed, ticked);
        QCOMPARE(choices.at(at).current, QString(typed).replace(u"\r\n"_s, u"\n"_s));
    }

    void offersMappedValuesInTheTabsOrder()
    {
        MemoryForm form(movieTab().fields);
        const QList<lookup::FieldChoice> choices = lookup::choicesFor(movieTab(), form, cidadeDeDeus());
        QCOMPARE(fieldsOf(choices), (QStringList{u"edt_nomefilme"_s, u"edt_posterfilme"_s, u"mem_sinopsefilme"_s,
                                                 u"mem_elencofilme"_s, u"mem_fichafilme"_s, u"edt_trailerfilme"_s}));
        QCOMPARE(choices.first().caption, u"Nome do Filme:"_s);
    }

    // The member's typed title survives unless ticked; the undo puts back
    // exactly what was there, memo line ends included.
    void fillsWhatIsTickedAndUndoes()
    {
        MemoryForm form(movieTab().fields);
        form.setText(u"edt_nomefilme"_s, u"Título que digitei"_s);
        form.setText(u"mem_elencofilme"_s, u"Elenco digitado\r\n"_s);
        QList<lookup::FieldChoice> chosen;
        for (const lookup::FieldChoice &choice : lookup::choicesFor(movieTab(), form, cidadeDeDeus())) {
            if (choice.proposed)
                chosen.append(choice);
        }
        const lookup::FillUndo undo = lookup::applyChoices(form, movieTab(), chosen);
        QCOMPARE(form.text(u"edt_nomefilme"_s), u"Título que digitei"_s);
        QCOMPARE(form.text(u"mem_elencofilme"_s), u"Elenco digitado\r\n"_s);
        QCOMPARE(form.text(u"mem_sinopsefilme"_s), u"Buscapé cresce.\r\nSonha em ser fotógrafo."_s);
        QCOMPARE(form.lines(u"mem_sinopsefilme"_s).size(), 2);
        QCOMPARE(form.text(u"edt_posterfilme"_s), u"https://image.tmdb.org/t/p/w500/cartaz.jpg"_s);
        QCOMPARE(form.text(u"edt_trailerfilme"_s), u"[youtube]oficial01[/youtube]"_s);

        lookup::undoFill(form, undo);
        const MemoryForm fresh(movieTab().fields);
        for (const QString &field : {u"mem_sinopsefilme"_s, u"edt_posterfilme"_s, u"edt_trailerfilme"_s,
                                     u"mem_fichafilme"_s})
            QCOMPARE(form.text(field), fresh.text(field));
        QCOMPARE(form.text(u"edt_nomefilme"_s), u"Título que digitei"_s);
    }

    void formFieldsHoldOnlyMappedValues()
    {
        const QJsonObject fields = lookup::fetchedFormFields(movieTab(), cidadeDeDeus());
        QCOMPARE(fields.size(), 6);
        QCOMPARE(fields.value(u"mem_sinopsefilme"_s).toString(), u"Buscapé cresce.\nSonha em ser fotógrafo."_s);
        QVERIFY(!fields.contains(u"edt_nomeoriginalfilme"_s));
    }
};

QTEST_GUILESS_MAIN(TestLookupFill)
#include "test_lookup_fill.moc"
