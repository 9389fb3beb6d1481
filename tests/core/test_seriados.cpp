// The Seriados tab on the core: its field table, checks, exit handlers, reset
// and whole series posts against golden files.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/generation.h"
#include "core/tabs/tabs.h"
#include "core/topic_buffer.h"
#include "registered_tab.h"
#include "tab_checks.h"

using namespace Qt::StringLiterals;

namespace {

const QString sheet = u"tbs_seriados"_s;
const QString postsDir = u"seriados"_s; // under tests/data

const TabDef &seriesTab()
{
    return testsupport::registeredTab(sheet);
}

struct ExpectedField
{
    QString name;
    FieldKind kind;
    QString caption;
    QString initialText;
    QStringList items;
};

// The tab's fields in tab order, as the member sees them.
QList<ExpectedField> expectedFields()
{
    const QString none;
    const QString address = u"http://"_s;
    const QString placeholder = u"Selecione..."_s;
    return {
        {u"edt_nomeseriado"_s, FieldKind::BoldEdit, u"Nome da Série:"_s, none, {}},
        {u"edt_temporadaseriado"_s, FieldKind::Edit, u"Temporada/Episódio:"_s, none, {}},
        {u"edt_posterseriado"_s, FieldKind::Edit, u"URL do Poster:"_s, address, {}},
        {u"mem_sinopseseriado"_s, FieldKind::Memo, u"Sinopse:"_s, none, {}},
        {u"mem_elencoseriado"_s, FieldKind::Memo, u"Elenco:"_s, none, {}},
        {u"mem_fichaseriado"_s, FieldKind::Memo, u"Ficha Técnica:"_s, none, {}},
        {u"mem_informacoesseriado"_s, FieldKind::Memo, u"Outras Informações:"_s, none, {}},
        {u"mem_curiosidadesseriado"_s, FieldKind::Memo, u"Curiosidades:"_s, none, {}},
        {u"edt_releaseseriado"_s, FieldKind::Edit, u"Release:"_s, none, {}},
        {u"cbb_qualidadeseriado"_s, FieldKind::Combo, u"Qualidade:"_s, placeholder,
         {u"DVDRip"_s, u"HDTV"_s, u"DVD-R"_s, u"TVRip"_s, u"VHSRip"_s, u"Outro"_s}},
        {u"cbb_midiasseriado"_s, FieldKind::Combo, u"Midias:"_s, placeholder,
         {u"1 CD"_s, u"2 CD's"_s, u"3 CD's"_s, u"1 DVD"_s, u"2 DVD's"_s, u"3 DVD's"_s}},
        {u"cbb_idiomaseriado"_s, FieldKind::Combo, u"Idioma do Audio:"_s, placeholder,
         {u"Português"_s, u"Inglês"_s, u"Português / Inglês"_s, u"Espanhol"_s, u"Italiano"_s, u"Japonês"_s,
          u"Sem Fala"_s, u"Outro"_s}},
        {u"edt_tamanhoseriado"_s, FieldKind::Edit, u"Tamanho:"_s, none, {}},
        {u"edt_frameseriado"_s, FieldKind::Edit, u"Frame Rate:"_s, none, {}},
        {u"cbb_videocodecseriado"_s, FieldKind::Combo, u"Video Codec:"_s, placeholder,
         {u"XviD"_s, u"DivX"_s, u"RMVB"_s, u"x264"_s, u"Outro"_s}},
        {u"cbb_audiocodecseriado"_s, FieldKind::Combo, u"Audio Codec:"_s, placeholder,
         {u"MP3"_s, u"AC3"_s, u"AAC"_s, u"Outro"_s}},
        {u"edt_resolucaoseriado"_s, FieldKind::Edit, u"Resolução:"_s, none, {}},
        {u"edt_trailerseriado"_s, FieldKind::Edit, u"Trailer:"_s, none, {}},
        {u"cbb_formatoseriado"_s, FieldKind::Combo, u"Formato da Tela:"_s, placeholder,
         {u"Tela Cheia (4x3)"_s, u"WideScreen (16x9)"_s, u"Outra"_s}},
        {u"cbb_legendaseriado"_s, FieldKind::Combo, u"Legenda:"_s, placeholder,
         {u"Anexada ao Post"_s, u"No Arquivo"_s, u"Embutida"_s, u"Sem Legenda"_s}},
        {u"edt_screen01seriado"_s, FieldKind::Edit, u"ScreenShot 1"_s, address, {}},
        {u"edt_screen02seriado"_s, FieldKind::Edit, u"ScreenShot 2"_s, address, {}},
        {u"edt_screen03seriado"_s, FieldKind::Edit, u"ScreenShot 3"_s, address, {}},
        {u"edt_screen04seriado"_s, FieldKind::Edit, u"ScreenShot 4"_s, address, {}},
        {u"cbb_compartseriado"_s, FieldKind::Combo, u"Compartilhamento:"_s, placeholder,
         {u"torrent"_s, u"http"_s, u"pando"_s, u"ed2k"_s, u"Múltiplos"_s}},
    };
}

const QList<std::pair<QString, FieldTest>> validationOrder = {
    {u"edt_nomeseriado"_s, FieldTest::Filled},
    {u"edt_temporadaseriado"_s, FieldTest::Filled},
    {u"edt_posterseriado"_s, FieldTest::AddressFilled},
    {u"mem_sinopseseriado"_s, FieldTest::FirstLineFilled},
    {u"mem_elencoseriado"_s, FieldTest::FirstLineFilled},
    {u"mem_fichaseriado"_s, FieldTest::FirstLineFilled},
    {u"cbb_qualidadeseriado"_s, FieldTest::Chosen},
    {u"cbb_midiasseriado"_s, FieldTest::Chosen},
    {u"cbb_idiomaseriado"_s, FieldTest::Chosen},
    {u"edt_tamanhoseriado"_s, FieldTest::Filled},
    {u"cbb_legendaseriado"_s, FieldTest::Chosen},
    {u"edt_screen01seriado"_s, FieldTest::AddressFilled},
    {u"edt_screen02seriado"_s, FieldTest::AddressFilled},
    {u"cbb_compartseriado"_s, FieldTest::Chosen},
};

QStringList requiredNames()
{
    QStringList names;
    for (const auto &[name, test] : validationOrder)
        names.append(name);
    return names;
}

} // namespace

class TestSeriados : public QObject
{
    Q_OBJECT

private slots:
    void isRegisteredAsTheSeriesSheet();
    void declaresTheFieldsInTabOrder();
    void declaresTheButtons();
    void checksInOrder_data();
    void checksInOrder();
    void passesAtTheBoundaries();
    void onlyRequiredFieldsPaintThemselvesBack();
    void resetRestoresTheOpeningState();
    void goldenPosts_data();
    void goldenPosts();
    void composeCommandWritesTheSeriesPost();
};

void TestSeriados::isRegisteredAsTheSeriesSheet()
{
    const TabDef &tab = seriesTab();
    QCOMPARE(tab.caption, u"Seriados"_s);
    QCOMPARE(tab.index, 6);
    QCOMPARE(tab.videoSuffix, u"seriado"_s);
    QVERIFY(tab.sharing);
    QVERIFY(tab.sharing->isFiveMode());
    QCOMPARE(tab.sharing->captionName, u"lbl_compartseriado"_s);
    QCOMPARE(tabOfControl(u"mem_multed2kseriado"_s), &tab);
}

void TestSeriados::declaresTheFieldsInTabOrder()
{
    const TabDef &tab = seriesTab();
    const QList<ExpectedField> expected = expectedFields();
    QStringList inputs = tabchecks::inputFieldNames(tab);
    // The sharing section's own controls follow the selector.
    inputs = inputs.mid(0, inputs.indexOf(u"cbb_compartseriado"_s) + 1);
    QCOMPARE(inputs.size(), expected.size());
    const MemoryForm form(tab.fields);
    const QStringList required = requiredNames();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const ExpectedField &e = expected.at(i);
        QCOMPARE(inputs.at(i), e.name);
        const FieldDef *f = tab.field(e.name);
        QCOMPARE(f->kind, e.kind);
        QCOMPARE(f->caption, e.caption);
        QCOMPARE(f->items, e.items);
        QCOMPARE(f->requiredMark, required.contains(e.name));
        QCOMPARE(form.text(e.name), e.initialText);
        QCOMPARE(form.selectedIndex(e.name), -1);
        QVERIFY2(f->geometry.isValid() && f->geometry.right() < 836 && f->geometry.bottom() < 520,
                 qPrintable(e.name));
    }
    QCOMPARE(tab.field(u"edt_trailerseriado"_s)->hint, u"Exemplo: [youtube]ID do Video[/youtube]"_s);
    QCOMPARE(tab.noteName, u"lbl_preenseriado"_s);
    QCOMPARE(tab.noteText, u"* Preenchimento obrigatório"_s);
}

void TestSeriados::declaresTheButtons()
{
    const TabDef &tab = seriesTab();
    QCOMPARE(tab.generateButton, u"btn_gerarseriado"_s);
    QCOMPARE(tab.clearButton, u"btn_limparseriado"_s);
    const FieldDef *mediainfo = tab.field(u"btn_mediainfoseriado"_s);
    QVERIFY(mediainfo);
    QCOMPARE(mediainfo->kind, FieldKind::Button);
    QCOMPARE(mediainfo->caption, u"Obter Informações do Video"_s);
    QCOMPARE(mediainfo->hint, u"Obter Informações do Video"_s);
    QStringList uploads;
    for (const FieldDef &f : tab.fields) {
        if (!f.uploadButton.isEmpty())
            uploads.append(f.name + u':' + f.uploadButton);
    }
    QCOMPARE(uploads, (QStringList{u"edt_posterseriado:btn_uppseriado"_s, u"edt_screen01seriado:BitBtn6"_s,
                                   u"edt_screen02seriado:BitBtn7"_s, u"edt_screen03seriado:BitBtn8"_s,
                                   u"edt_screen04seriado:BitBtn9"_s}));
}

void TestSeriados::checksInOrder_data()
{
    QTest::addColumn<int>("position");
    for (qsizetype i = 0; i < validationOrder.size(); ++i)
        QTest::addRow("%d %s", int(i + 1), qPrintable(validationOrder.at(i).first)) << int(i);
}

void TestSeriados::checksInOrder()
{
    QFETCH(int, position);
    FormFile file = tabchecks::loadForm(postsDir, u"full"_s);
    MemoryForm &form = file.form;
    // This field and every later one fail: the check must stop at this one.
    for (qsizetype i = position; i < validationOrder.size(); ++i)
        tabchecks::breakField(form, validationOrder.at(i).first, validationOrder.at(i).second);
    TopicBuffer buffer;
    buffer.add(u"the previous post"_s);

    const QString failed = composeTopic(seriesTab(), form, buffer);

    const QString expected = validationOrder.at(position).first;
    QCOMPARE(failed, expected);
    QVERIFY(form.isHighlighted(expected));
    QCOMPARE(form.focused(), expected);
    for (const QString &other : requiredNames()) {
        if (other != expected)
            QVERIFY2(!form.isHighlighted(other), qPrintable(other));
    }
    QCOMPARE(buffer.text(), u"the previous post\r\n"_s);
}

void TestSeriados::passesAtTheBoundaries()
{
    FormFile file = tabchecks::loadForm(postsDir, u"minimal"_s);
    MemoryForm &form = file.form;
    form.setText(u"edt_nomeseriado"_s, u" "_s);
    form.setText(u"edt_temporadaseriado"_s, u" "_s);
    form.setText(u"edt_posterseriado"_s, u"http://x"_s);
    form.setText(u"edt_screen02seriado"_s, u"http://z"_s);
    form.setText(u"mem_fichaseriado"_s, u" \r\n"_s);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(seriesTab(), form, buffer), QString());
    QVERIFY(buffer.text().contains(u"[b][size=5] [/size][/b] [size=3]( )[/size]\r\n"));
}

void TestSeriados::onlyRequiredFieldsPaintThemselvesBack()
{
    QStringList painting = tabchecks::fieldsPaintingThemselves(seriesTab());
    QStringList expected = requiredNames();
    painting.sort();
    expected.sort();
    QCOMPARE(painting, expected);

    MemoryForm form(seriesTab().fields);
    for (const QString &name : requiredNames())
        form.highlight(name);
    runExitHandler(seriesTab(), form, u"edt_temporadaseriado"_s);
    QVERIFY(!form.isHighlighted(u"edt_temporadaseriado"_s));
    QVERIFY(form.isHighlighted(u"edt_nomeseriado"_s));
}

void TestSeriados::resetRestoresTheOpeningState()
{
    const TabDef &tab = seriesTab();
    FormFile file = tabchecks::loadForm(postsDir, u"multiple_all_typed_lists"_s);
    MemoryForm &form = file.form;
    QVERIFY(form.isVisible(u"mem_multed2kseriado"_s));
    form.highlight(u"cbb_legendaseriado"_s);
    form.setFocus(u"edt_tamanhoseriado"_s);

    resetTab(tab, form);

    QCOMPARE(tabchecks::snapshot(tab, form), tabchecks::snapshot(tab, MemoryForm(tab.fields)));
    QCOMPARE(form.focused(), u"edt_nomeseriado"_s);
    // Colours are not the reset's business.
    QVERIFY(form.isHighlighted(u"cbb_legendaseriado"_s));
}

void TestSeriados::goldenPosts_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"full", "minimal", "screen4_without_3_trailer_alone_pando",
                             "screen3_alone_information_ed2k_empty", "multiple_no_box", "multiple_all_typed_lists"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestSeriados::goldenPosts()
{
    QFETCH(QString, name);
    FormFile file = tabchecks::loadForm(postsDir, name);
    QCOMPARE(file.tab, &seriesTab());
    TopicBuffer buffer;
    QCOMPARE(composeTopic(*file.tab, file.form, buffer), QString());
    QCOMPARE(buffer.bytes(), tabchecks::expectedPost(postsDir, name));
}

void TestSeriados::composeCommandWritesTheSeriesPost()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"post.txt"_s);
    QProcess rozevuz;
    rozevuz.setWorkingDirectory(dir.path());
    rozevuz.start(QStringLiteral(ROZEVUZ_BINARY),
                  {u"compose"_s, testsupport::dataPath(postsDir + u"/full.json"_s), u"-o"_s, out});
    QVERIFY(rozevuz.waitForFinished());
    QCOMPARE(rozevuz.exitCode(), 0);
    QCOMPARE(testsupport::readBytes(out), tabchecks::expectedPost(postsDir, u"full"_s));
}

QTEST_GUILESS_MAIN(TestSeriados)
#include "test_seriados.moc"
