// The Programas tab on the core: its field table, checks, exit handlers,
// reset, the "Site Oficial" rule and whole software posts against golden files.
#include <QDir>
#include <QFile>
#include <QTest>

#include "registered_tab.h"
#include "test_support.h"
#include "core/form/field_def.h"
#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "core/form/memory_form.h"
#include "core/post/official_site.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;

namespace {

const QString postsDir = testsupport::dataPath(u"tbs_programas"_s);

const TabDef &softwareTab()
{
    return testsupport::registeredTab(u"tbs_programas"_s);
}

FormFile loadForm(const QString &name)
{
    FormFile file;
    QString error;
    if (!parseFormFile(testsupport::readBytes(postsDir + u'/' + name + u".json"_s), file, error))
        qFatal("%s: %s", qPrintable(name), qPrintable(error));
    return file;
}

struct ExpectedField
{
    QString name;
    FieldKind kind;
    QString caption;
    QString initialText;
    QStringList items;
    bool required;
};

// The tab's input fields in tab order, as the member sees them.
QList<ExpectedField> expectedFields()
{
    const QString none;
    const QString address = u"http://"_s;
    const QString placeholder = u"Selecione..."_s;
    const QStringList media = {u"1 CD"_s, u"2 CD's"_s, u"3 CD's"_s, u"4 CD's"_s, u"1 DVD"_s, u"2 DVD's"_s, u"3 DVD's"_s};
    return {
        {u"edt_nomeprograma"_s, FieldKind::BoldEdit, u"Nome do Programa:"_s, none, {}, true},
        {u"edt_versaoprograma"_s, FieldKind::Edit, u"Versão:"_s, none, {}, true},
        {u"edt_posterprograma"_s, FieldKind::Edit, u"URL do Poster:"_s, address, {}, true},
        {u"mem_descricaoprograma"_s, FieldKind::Memo, u"Descrição:"_s, none, {}, true},
        {u"mem_configuracaoprograma"_s, FieldKind::Memo, u"Configuração Mínima:"_s, none, {}, true},
        {u"mem_informacoesprograma"_s, FieldKind::Memo, u"Outras Informações:"_s, none, {}, false},
        {u"edt_idiomaprograma"_s, FieldKind::Edit, u"Idioma:"_s, none, {}, true},
        {u"edt_tamanhoprograma"_s, FieldKind::Edit, u"Tamanho:"_s, none, {}, true},
        {u"cbb_midiasprograma"_s, FieldKind::Combo, u"Midias:"_s, placeholder, media, false},
        {u"edt_funcaoprograma"_s, FieldKind::Edit, u"Função:"_s, none, {}, true},
        {u"cbb_sistemaprograma"_s, FieldKind::Combo, u"Sistema Operacional:"_s, placeholder,
         {u"Windows"_s, u"Linux"_s, u"Mac"_s, u"Outro"_s}, true},
        {u"edt_fabricanteprograma"_s, FieldKind::Edit, u"Fabricante:"_s, none, {}, false},
        {u"edt_siteprograma"_s, FieldKind::Edit, u"Site Oficial:"_s, address, {}, false},
        {u"edt_screen01programa"_s, FieldKind::Edit, u"ScreenShot 1"_s, address, {}, false},
        {u"edt_screen02programa"_s, FieldKind::Edit, u"ScreenShot 2"_s, address, {}, false},
        {u"edt_screen03programa"_s, FieldKind::Edit, u"ScreenShot 3"_s, address, {}, false},
        {u"edt_screen04programa"_s, FieldKind::Edit, u"ScreenShot 4"_s, address, {}, false},
        {u"cbb_compartprograma"_s, FieldKind::Combo, u"Compartilhamento:"_s, placeholder,
         {u"torrent"_s, u"http"_s, u"pando"_s, u"ed2k"_s, u"Múltiplos"_s}, true},
    };
}

const QStringList validationOrder = {
    u"edt_nomeprograma"_s,   u"edt_versaoprograma"_s, u"edt_posterprograma"_s,  u"mem_descricaoprograma"_s,
    u"mem_configuracaoprograma"_s, u"edt_idiomaprograma"_s, u"edt_tamanhoprograma"_s, u"edt_funcaoprograma"_s,
    u"cbb_sistemaprograma"_s, u"cbb_compartprograma"_s,
};

QStringList snapshot(const TabDef &tab, const MemoryForm &form)
{
    QStringList values;
    for (const FieldDef &f : tab.fields) {
        values.append(f.name + u'=' + form.text(f.name) + u'#' + QString::number(form.selectedIndex(f.name))
                      + (form.isChecked(f.name) ? u" on"_s : u" off"_s)
                      + (form.isVisible(f.name) ? u" shown"_s : u" hidden"_s));
    }
    return values;
}

} // namespace

class TestProgramas : public QObject
{
    Q_OBJECT

private slots:
    void isRegisteredAfterTheMovieTab();
    void declaresTheFieldsInTabOrder();
    void declaresTheButtons();
    void passesAtTheBoundaries();
    void exitHandlersPaintTheirOwnField();
    void resetRestoresTheOpeningState();
    void officialSiteLine_data();
    void officialSiteLine();
};

void TestProgramas::isRegisteredAfterTheMovieTab()
{
    QCOMPARE(softwareTab().index, 2);
    QCOMPARE(softwareTab().caption, u"Programas"_s);
    QCOMPARE(contentTabs().indexOf(&softwareTab()), contentTabs().indexOf(&testsupport::registeredTab(u"tbs_filmes"_s)) + 1);
}

void TestProgramas::declaresTheFieldsInTabOrder()
{
    const TabDef &tab = softwareTab();
    const QList<ExpectedField> expected = expectedFields();
    QStringList inputs;
    for (const FieldDef &f : tab.fields) {
        if (isInputKind(f.kind))
            inputs.append(f.name);
    }
    // The sharing section's own controls follow the selector.
    inputs = inputs.mid(0, inputs.indexOf(u"cbb_compartprograma"_s) + 1);
    QCOMPARE(inputs.size(), expected.size());
    QStringList required;
    for (const RequiredField &r : tab.required)
        required.append(r.name);
    const MemoryForm form(tab.fields);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const ExpectedField &e = expected.at(i);
        QCOMPARE(inputs.at(i), e.name);
        const FieldDef *f = tab.field(e.name);
        QCOMPARE(f->kind, e.kind);
        QCOMPARE(f->caption, e.caption);
        QCOMPARE(f->items, e.items);
        QCOMPARE(f->requiredMark, e.required);
        QCOMPARE(required.contains(e.name), e.required);
        QCOMPARE(form.text(e.name), e.initialText);
        QCOMPARE(form.selectedIndex(e.name), -1);
        QVERIFY(form.isVisible(e.name));
        QVERIFY2(f->geometry.isValid() && f->geometry.right() < 836 && f->geometry.bottom() < 520, qPrintable(e.name));
    }
    QCOMPARE(tab.field(u"cbb_compartprograma"_s)->labelName, u"lbl_compartprograma"_s);
    QCOMPARE(tab.noteText, u"* Preenchimento obrigatório"_s);
}

void TestProgramas::declaresTheButtons()
{
    const TabDef &tab = softwareTab();
    QCOMPARE(tab.generateButton, u"btn_gerarprograma"_s);
    QCOMPARE(tab.clearButton, u"btn_limparprograma"_s);
    const QList<std::pair<QString, QString>> uploads = {
        {u"edt_posterprograma"_s, u"btn_uppprorama"_s}, {u"edt_screen01programa"_s, u"BitBtn11"_s},
        {u"edt_screen02programa"_s, u"BitBtn12"_s},     {u"edt_screen03programa"_s, u"BitBtn13"_s},
        {u"edt_screen04programa"_s, u"BitBtn14"_s},
    };
    int withUpload = 0;
    for (const FieldDef &f : tab.fields)
        withUpload += f.uploadButton.isEmpty() ? 0 : 1;
    QCOMPARE(withUpload, uploads.size());
    for (const auto &[field, button] : uploads)
        QCOMPARE(tab.field(field)->uploadButton, button);
}

void TestProgramas::passesAtTheBoundaries()
{
    FormFile file = loadForm(u"minimal"_s);
    MemoryForm &form = file.form;
    form.setText(u"edt_nomeprograma"_s, u" "_s);
    form.setText(u"edt_posterprograma"_s, u"http://x"_s);
    form.setText(u"mem_descricaoprograma"_s, u" \r\n"_s);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(softwareTab(), form, buffer), QString());
    QVERIFY(buffer.text().contains(u"[poster]http://x[/poster]"_s));
}

void TestProgramas::exitHandlersPaintTheirOwnField()
{
    QStringList withHandler;
    const TabDef &tab = softwareTab();
    for (const FieldDef &field : tab.fields) {
        const QStringList targets = tab.exitTargets(field.name);
        if (targets.isEmpty())
            continue;
        QCOMPARE(targets, QStringList{field.name});
        withHandler.append(field.name);
    }
    // The checked fields, and the media list that no check highlights.
    QStringList expected = validationOrder;
    expected << u"cbb_midiasprograma"_s;
    withHandler.sort();
    expected.sort();
    QCOMPARE(withHandler, expected);
}

void TestProgramas::resetRestoresTheOpeningState()
{
    const TabDef &tab = softwareTab();
    FormFile file = loadForm(u"multiple_all_boxes"_s);
    MemoryForm &form = file.form;
    form.setText(u"edt_fabricanteprograma"_s, u"Alguém"_s);
    form.setText(u"edt_siteprograma"_s, u"http://site"_s);
    form.highlight(u"cbb_sistemaprograma"_s);
    form.setFocus(u"edt_tamanhoprograma"_s);

    resetTab(tab, form);

    QCOMPARE(snapshot(tab, form), snapshot(tab, MemoryForm(tab.fields)));
    QCOMPARE(form.focused(), u"edt_nomeprograma"_s);
    // Colours are not the reset's business.
    QVERIFY(form.isHighlighted(u"cbb_sistemaprograma"_s));
}

void TestProgramas::officialSiteLine_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("expected");
    const QString label = u"[b]Site Oficial:[/b] "_s;
    QTest::newRow("left at http://") << u"http://"_s << QString();
    QTest::newRow("seven other characters") << u"abcdefg"_s << QString();
    QTest::newRow("seven spaces") << u"       "_s << QString();
    QTest::newRow("emptied") << QString() << label + u"\r\n"_s;
    QTest::newRow("one character") << u"x"_s << label + u"x\r\n"_s;
    QTest::newRow("six characters") << u"http:/"_s << label + u"http:/\r\n"_s;
    QTest::newRow("eight characters") << u"http://x"_s << label + u"http://x\r\n"_s;
    QTest::newRow("an address") << u"http://editor.example"_s << label + u"http://editor.example\r\n"_s;
}

// The line goes out unless the text is exactly as long as "http://".
void TestProgramas::officialSiteLine()
{
    QFETCH(QString, site);
    QFETCH(QString, expected);
    MemoryForm form(softwareTab().fields);
    form.setText(u"edt_siteprograma"_s, site);
    TopicBuffer buffer;
    addOfficialSite(form, buffer, u"edt_siteprograma"_s);
    QCOMPARE(buffer.text(), expected);
}

QTEST_GUILESS_MAIN(TestProgramas)
#include "test_programas.moc"
