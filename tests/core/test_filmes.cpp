// The Filmes tab on the core: its field table, checks, exit handlers, reset,
// and whole movie posts against golden files.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "registered_tab.h"
#include "core/field_def.h"
#include "core/form_file.h"
#include "core/generation.h"
#include "core/memory_form.h"
#include "core/tabs/tabs.h"
#include "core/topic_buffer.h"

using namespace Qt::StringLiterals;

namespace {

const QString postsDir = QStringLiteral(MOVIE_POSTS);

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

FormFile loadForm(const QString &name)
{
    FormFile file;
    QString error;
    if (!parseFormFile(readFile(postsDir + u'/' + name + u".json"_s), file, error))
        qFatal("%s: %s", qPrintable(name), qPrintable(error));
    return file;
}

struct ExpectedField
{
    QString name;
    FieldKind kind;
    QString caption;
    QString initialText;
    bool required;
};

// The tab's fields in tab order, as the member sees them.
QList<ExpectedField> expectedFields()
{
    const QString none;
    const QString address = u"http://"_s;
    const QString placeholder = u"Selecione..."_s;
    return {
        {u"edt_nomefilme"_s, FieldKind::BoldEdit, u"Nome do Filme:"_s, none, true},
        {u"edt_nomeoriginalfilme"_s, FieldKind::Edit, u"Nome Original:"_s, none, false},
        {u"edt_posterfilme"_s, FieldKind::Edit, u"URL do Poster:"_s, address, true},
        {u"mem_sinopsefilme"_s, FieldKind::Memo, u"Sinopse:"_s, none, true},
        {u"mem_elencofilme"_s, FieldKind::Memo, u"Elenco:"_s, none, true},
        {u"mem_fichafilme"_s, FieldKind::Memo, u"Ficha Técnica:"_s, none, true},
        {u"mem_informacoesfilme"_s, FieldKind::Memo, u"Outras Informações:"_s, none, false},
        {u"mem_curiosidadesfilme"_s, FieldKind::Memo, u"Curiosidades:"_s, none, false},
        {u"edt_releasefilme"_s, FieldKind::Edit, u"Release:"_s, none, false},
        {u"cbb_qualidadefilme"_s, FieldKind::Combo, u"Qualidade:"_s, placeholder, true},
        {u"cbb_midiasfilme"_s, FieldKind::Combo, u"Midias:"_s, placeholder, true},
        {u"cbb_idiomafilme"_s, FieldKind::Combo, u"Idioma do Audio:"_s, placeholder, true},
        {u"edt_tamanhofilme"_s, FieldKind::Edit, u"Tamanho:"_s, none, true},
        {u"edt_framefilme"_s, FieldKind::Edit, u"Frame Rate:"_s, none, false},
        {u"cbb_videocodecfilme"_s, FieldKind::Combo, u"Video Codec:"_s, placeholder, false},
        {u"cbb_audiocodecfilme"_s, FieldKind::Combo, u"Audio Codec:"_s, placeholder, false},
        {u"edt_resolucaofilme"_s, FieldKind::Edit, u"Resolução:"_s, none, false},
        {u"edt_trailerfilme"_s, FieldKind::Edit, u"Trailer:"_s, none, false},
        {u"cbb_formatofilme"_s, FieldKind::Combo, u"Formato da Tela:"_s, placeholder, false},
        {u"cbb_legendafilme"_s, FieldKind::Combo, u"Legenda:"_s, placeholder, true},
        {u"edt_screen01filme"_s, FieldKind::Edit, u"ScreenShot 1"_s, address, true},
        {u"edt_screen02filme"_s, FieldKind::Edit, u"ScreenShot 2"_s, address, true},
        {u"edt_screen03filme"_s, FieldKind::Edit, u"ScreenShot 3"_s, address, false},
        {u"edt_screen04filme"_s, FieldKind::Edit, u"ScreenShot 4"_s, address, false},
        {u"cbb_compartfilme"_s, FieldKind::Combo, u"Compartilhamento:"_s, placeholder, true},
    };
}

QHash<QString, QStringList> expectedItems()
{
    return {
        {u"cbb_qualidadefilme"_s,
         {u"DVDRip"_s, u"DVDScreen"_s, u"DVD-R"_s, u"R5"_s, u"TeleCine"_s, u"TeleSync"_s, u"CAM"_s, u"TVRip"_s,
          u"VHSRip"_s, u"Outro"_s}},
        {u"cbb_midiasfilme"_s, {u"1 CD"_s, u"2 CD's"_s, u"3 CD's"_s, u"1 DVD"_s, u"2 DVD's"_s, u"3 DVD's"_s}},
        {u"cbb_idiomafilme"_s,
         {u"Português"_s, u"Inglês"_s, u"Português / Inglês"_s, u"Espanhol"_s, u"Italiano"_s, u"Japonês"_s,
          u"Sem Fala"_s, u"Outro"_s}},
        {u"cbb_videocodecfilme"_s, {u"XviD"_s, u"DivX"_s, u"RMVB"_s, u"x264"_s, u"Outro"_s}},
        {u"cbb_audiocodecfilme"_s, {u"MP3"_s, u"AC3"_s, u"AAC"_s, u"Outro"_s}},
        {u"cbb_formatofilme"_s, {u"Tela Cheia (4x3)"_s, u"WideScreen (16x9)"_s, u"Outra"_s}},
        {u"cbb_legendafilme"_s, {u"Anexada ao Post"_s, u"No Arquivo"_s, u"Embutida"_s, u"Sem Legenda"_s}},
        {u"cbb_compartfilme"_s, {u"torrent"_s, u"http"_s, u"pando"_s, u"ed2k"_s, u"Múltiplos"_s}},
    };
}

const QStringList validationOrder = {
    u"edt_nomefilme"_s,      u"edt_posterfilme"_s,   u"mem_sinopsefilme"_s, u"mem_elencofilme"_s,
    u"mem_fichafilme"_s,     u"cbb_qualidadefilme"_s, u"cbb_midiasfilme"_s, u"cbb_idiomafilme"_s,
    u"edt_tamanhofilme"_s,   u"cbb_legendafilme"_s,  u"edt_screen01filme"_s, u"edt_screen02filme"_s,
    u"cbb_compartfilme"_s,
};

// Makes a field fail its check in the way a member most easily gets wrong.
void breakField(MemoryForm &form, const QString &name)
{
    if (name.startsWith(u"cbb_")) {
        // An item's text typed by hand is not a choice.
        form.setComboState(name, form.items(name).first(), -1);
    } else if (name.startsWith(u"mem_")) {
        form.setText(name, u"\r\nTexto só na segunda linha"_s);
    } else if (name == u"edt_posterfilme" || name.startsWith(u"edt_screen")) {
        form.setText(name, u"http://"_s);
    } else {
        form.setText(name, {});
    }
}

QStringList inputFieldNames(const TabDef &tab)
{
    QStringList names;
    for (const FieldDef &f : tab.fields) {
        if (isInputKind(f.kind))
            names.append(f.name);
    }
    return names;
}

// Everything of the form a test compares: the input fields' values and the
// section's visibility.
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

class TestFilmes : public QObject
{
    Q_OBJECT

private slots:
    void isRegisteredBeforeTheNewsTab();
    void declaresTheFieldsInTabOrder();
    void declaresTheButtons();
    void checksInOrder_data();
    void checksInOrder();
    void passesAtTheBoundaries();
    void exitHandlers_data();
    void exitHandlers();
    void onlyTheTableHasExitHandlers();
    void resetRestoresTheOpeningState();
    void goldenPosts_data();
    void goldenPosts();
    void generationLeavesTheFormAsItWas();
    void composeCommandWritesTheMoviePost();
    void composeCommandNamesTheMissingField();
    void formFileRefusesLabelsAndButtons_data();
    void formFileRefusesLabelsAndButtons();
};

void TestFilmes::isRegisteredBeforeTheNewsTab()
{
    QCOMPARE(contentTabs().first(), &testsupport::registeredTab(u"tbs_filmes"_s));
    // Other tabs with a form stand between the two, in the window's order.
    QVERIFY(contentTabs().indexOf(&testsupport::registeredTab(u"tbs_filmes"_s))
            < contentTabs().indexOf(&testsupport::registeredTab(u"TabSheet1"_s)));
    QCOMPARE(findTab(u"tbs_filmes"_s), &testsupport::registeredTab(u"tbs_filmes"_s));
    QCOMPARE(testsupport::registeredTab(u"tbs_filmes"_s).index, 1);
    QCOMPARE(testsupport::registeredTab(u"tbs_filmes"_s).caption, u"Filmes"_s);
}

void TestFilmes::declaresTheFieldsInTabOrder()
{
    const TabDef &tab = testsupport::registeredTab(u"tbs_filmes"_s);
    const QList<ExpectedField> expected = expectedFields();
    QStringList inputs = inputFieldNames(tab);
    // The sharing section's own controls follow the selector.
    inputs = inputs.mid(0, inputs.indexOf(u"cbb_compartfilme"_s) + 1);
    QCOMPARE(inputs.size(), 25);
    const QHash<QString, QStringList> items = expectedItems();
    const MemoryForm form(tab.fields);
    QStringList required;
    for (const RequiredField &r : tab.required)
        required.append(r.name);
    for (int i = 0; i < 25; ++i) {
        const ExpectedField &e = expected.at(i);
        QCOMPARE(inputs.at(i), e.name);
        const FieldDef *f = tab.field(e.name);
        QCOMPARE(f->kind, e.kind);
        QCOMPARE(f->caption, e.caption);
        QCOMPARE(f->requiredMark, e.required);
        QCOMPARE(required.contains(e.name), e.required);
        QCOMPARE(f->items, items.value(e.name));
        QCOMPARE(form.text(e.name), e.initialText);
        QCOMPARE(form.selectedIndex(e.name), -1);
        QVERIFY2(f->geometry.isValid() && f->geometry.right() < 836 && f->geometry.bottom() < 520,
                 qPrintable(e.name));
    }
    QCOMPARE(tab.field(u"edt_trailerfilme"_s)->hint, u"Exemplo: [youtube]ID do Video[/youtube]"_s);
    QCOMPARE(tab.field(u"cbb_compartfilme"_s)->labelName, u"lbt_compartilhamentofilme"_s);
    QCOMPARE(tab.noteName, u"lbl_preenfilme"_s);
    QCOMPARE(tab.noteText, u"* Preenchimento obrigatório"_s);
}

void TestFilmes::declaresTheButtons()
{
    const TabDef &tab = testsupport::registeredTab(u"tbs_filmes"_s);
    QCOMPARE(tab.generateButton, u"btn_gerarfilme"_s);
    QCOMPARE(tab.clearButton, u"btn_limparfilme"_s);
    const FieldDef *mediainfo = tab.field(u"btn_mediainfofilme"_s);
    QVERIFY(mediainfo);
    QCOMPARE(mediainfo->kind, FieldKind::Button);
    QCOMPARE(mediainfo->caption, u"Obter Informações do Video"_s);
    QCOMPARE(mediainfo->hint, u"Obter Informações do Video"_s);
    const QList<std::pair<QString, QString>> uploads = {
        {u"edt_posterfilme"_s, u"btn_uppfilme"_s}, {u"edt_screen01filme"_s, u"BitBtn1"_s},
        {u"edt_screen02filme"_s, u"BitBtn2"_s},   {u"edt_screen03filme"_s, u"BitBtn3"_s},
        {u"edt_screen04filme"_s, u"BitBtn4"_s},
    };
    int withUpload = 0;
    for (const FieldDef &f : tab.fields)
        withUpload += f.uploadButton.isEmpty() ? 0 : 1;
    QCOMPARE(withUpload, uploads.size());
    for (const auto &[field, button] : uploads)
        QCOMPARE(tab.field(field)->uploadButton, button);
}

void TestFilmes::checksInOrder_data()
{
    QTest::addColumn<int>("position");
    for (int i = 0; i < validationOrder.size(); ++i)
        QTest::addRow("%d %s", i + 1, qPrintable(validationOrder.at(i))) << i;
}

void TestFilmes::checksInOrder()
{
    QFETCH(int, position);
    FormFile file = loadForm(u"full"_s);
    MemoryForm &form = file.form;
    // This field and every later one fail: the check must stop at this one.
    for (int i = position; i < validationOrder.size(); ++i)
        breakField(form, validationOrder.at(i));
    TopicBuffer buffer;
    buffer.add(u"the previous post"_s);

    const QString failed = composeTopic(testsupport::registeredTab(u"tbs_filmes"_s), form, buffer);

    const QString expected = validationOrder.at(position);
    QCOMPARE(failed, expected);
    QVERIFY(form.isHighlighted(expected));
    QCOMPARE(form.focused(), expected);
    for (const QString &other : validationOrder) {
        if (other != expected)
            QVERIFY2(!form.isHighlighted(other), qPrintable(other));
    }
    QCOMPARE(buffer.text(), u"the previous post\r\n"_s);
}

void TestFilmes::passesAtTheBoundaries()
{
    FormFile file = loadForm(u"minimal"_s);
    MemoryForm &form = file.form;
    form.setText(u"edt_nomefilme"_s, u" "_s);
    form.setText(u"edt_tamanhofilme"_s, u" "_s);
    form.setText(u"edt_posterfilme"_s, u"http://x"_s);
    form.setText(u"edt_screen01filme"_s, u"http://y"_s);
    form.setText(u"edt_screen02filme"_s, u"http://z"_s);
    form.setText(u"mem_sinopsefilme"_s, u" \r\n"_s);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(testsupport::registeredTab(u"tbs_filmes"_s), form, buffer), QString());
    QVERIFY(buffer.text().endsWith(u"[/table]\r\n"));
}

void TestFilmes::exitHandlers_data()
{
    QTest::addColumn<QString>("field");
    for (const QString &name : validationOrder)
        QTest::newRow(qPrintable(name)) << name;
    // Never highlighted by the checks, but they paint themselves back all the same.
    for (const char *name : {"cbb_formatofilme", "edt_screen03filme", "edt_screen04filme"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFilmes::exitHandlers()
{
    QFETCH(QString, field);
    MemoryForm form(testsupport::registeredTab(u"tbs_filmes"_s).fields);
    form.highlight(field);
    form.highlight(u"edt_nomeoriginalfilme"_s);
    runExitHandler(testsupport::registeredTab(u"tbs_filmes"_s), form, field);
    QVERIFY(!form.isHighlighted(field));
    // It paints its own control only.
    QVERIFY(form.isHighlighted(u"edt_nomeoriginalfilme"_s));
}

void TestFilmes::onlyTheTableHasExitHandlers()
{
    QStringList withHandler;
    const TabDef &tab = testsupport::registeredTab(u"tbs_filmes"_s);
    for (const FieldDef &field : tab.fields) {
        const QStringList targets = tab.exitTargets(field.name);
        if (targets.isEmpty())
            continue;
        QCOMPARE(targets, QStringList{field.name});
        withHandler.append(field.name);
    }
    QStringList expected = validationOrder;
    expected << u"cbb_formatofilme"_s << u"edt_screen03filme"_s << u"edt_screen04filme"_s;
    withHandler.sort();
    expected.sort();
    QCOMPARE(withHandler, expected);
}

void TestFilmes::resetRestoresTheOpeningState()
{
    const TabDef &tab = testsupport::registeredTab(u"tbs_filmes"_s);
    FormFile file = loadForm(u"full"_s);
    MemoryForm &form = file.form;
    QVERIFY(form.isVisible(u"mem_multed2kfilme"_s));
    form.highlight(u"cbb_legendafilme"_s);
    form.setFocus(u"edt_tamanhofilme"_s);

    resetTab(tab, form);

    const MemoryForm opening(tab.fields);
    QStringList after = snapshot(tab, form);
    QStringList expected = snapshot(tab, opening);
    QCOMPARE(after, expected);
    QCOMPARE(form.focused(), u"edt_nomefilme"_s);
    // Colours are not the reset's business.
    QVERIFY(form.isHighlighted(u"cbb_legendafilme"_s));
}

void TestFilmes::goldenPosts_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"full", "minimal", "screen3_pando", "screen4_without_3_http", "typed_lists_ed2k_empty",
                             "multiple_no_box", "trailing_breaks_http_torrent"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFilmes::goldenPosts()
{
    QFETCH(QString, name);
    FormFile file = loadForm(name);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(*file.tab, file.form, buffer), QString());
    QCOMPARE(buffer.bytes(), readFile(postsDir + u'/' + name + u".txt"_s));
}

void TestFilmes::generationLeavesTheFormAsItWas()
{
    FormFile file = loadForm(u"full"_s);
    const QStringList before = snapshot(testsupport::registeredTab(u"tbs_filmes"_s), file.form);
    TopicBuffer first;
    TopicBuffer second;
    QCOMPARE(composeTopic(testsupport::registeredTab(u"tbs_filmes"_s), file.form, first), QString());
    QCOMPARE(composeTopic(testsupport::registeredTab(u"tbs_filmes"_s), file.form, second), QString());
    QCOMPARE(first.bytes(), second.bytes());
    QCOMPARE(snapshot(testsupport::registeredTab(u"tbs_filmes"_s), file.form), before);
}

void TestFilmes::composeCommandWritesTheMoviePost()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"post.txt"_s);
    QProcess rozevuz;
    rozevuz.setWorkingDirectory(dir.path());
    rozevuz.start(QStringLiteral(ROZEVUZ_BINARY), {u"compose"_s, postsDir + u"/full.json"_s, u"-o"_s, out});
    QVERIFY(rozevuz.waitForFinished());
    QCOMPARE(rozevuz.exitCode(), 0);
    QCOMPARE(readFile(out), readFile(postsDir + u"/full.txt"_s));
}

void TestFilmes::composeCommandNamesTheMissingField()
{
    QTemporaryDir dir;
    QFile form(dir.filePath(u"form.json"_s));
    QVERIFY(form.open(QIODevice::WriteOnly));
    // The selector's item typed by hand: everything else passes.
    QByteArray json = readFile(postsDir + u"/minimal.json"_s);
    json.replace("\"cbb_compartfilme\": \"torrent\"", "\"cbb_compartfilme\": {\"text\": \"torrent\", \"index\": -1}");
    form.write(json);
    form.close();
    QProcess rozevuz;
    rozevuz.setWorkingDirectory(dir.path());
    rozevuz.start(QStringLiteral(ROZEVUZ_BINARY), {u"compose"_s, form.fileName(), u"-o"_s, u"out.txt"_s});
    QVERIFY(rozevuz.waitForFinished());
    QCOMPARE(rozevuz.exitCode(), 1);
    QVERIFY(rozevuz.readAllStandardError().contains("cbb_compartfilme"));
    QVERIFY(!QFile::exists(dir.filePath(u"out.txt"_s)));
}

void TestFilmes::formFileRefusesLabelsAndButtons_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("instruction label") << u"lbl_httpfilme"_s;
    QTest::newRow("multiple label") << u"lbl_compartmultfilme"_s;
    QTest::newRow("video information button") << u"btn_mediainfofilme"_s;
}

// A form file sets what the member types or picks, never a caption.
void TestFilmes::formFileRefusesLabelsAndButtons()
{
    QFETCH(QString, control);
    const QByteArray json = "{\"tab\": \"tbs_filmes\", \"fields\": {\"" + control.toUtf8() + "\": \"x\"}}";
    FormFile file;
    QString error;
    QVERIFY(!parseFormFile(json, file, error));
    QVERIFY2(error.contains(control), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestFilmes)
#include "test_filmes.moc"
