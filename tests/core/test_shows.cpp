// The Shows tab on the core: its field table, checks, exit handlers, reset
// and whole concert posts against golden files.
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

const QString sheet = u"tbs_shows"_s;
const QString postsDir = u"shows"_s; // under tests/data

const TabDef &concertTab()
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
        {u"edt_nomeshow"_s, FieldKind::BoldEdit, u"Nome do Artistas/Banda:"_s, none, {}},
        {u"edt_showshow"_s, FieldKind::Edit, u"Show:"_s, none, {}},
        {u"edt_postershow"_s, FieldKind::Edit, u"URL do Poster:"_s, address, {}},
        {u"mem_reviewshow"_s, FieldKind::Memo, u"Review:"_s, none, {}},
        {u"mem_musicasshow"_s, FieldKind::Memo, u"Músicas:"_s, none, {}},
        {u"mem_fichashow"_s, FieldKind::Memo, u"Ficha Técnica:"_s, none, {}},
        {u"mem_informacoesshow"_s, FieldKind::Memo, u"Outras Informações:"_s, none, {}},
        {u"mem_curiosidadesshow"_s, FieldKind::Memo, u"Curiosidades:"_s, none, {}},
        {u"edt_releaseshow"_s, FieldKind::Edit, u"Release:"_s, none, {}},
        {u"cbb_qualidadeshow"_s, FieldKind::Combo, u"Qualidade:"_s, placeholder,
         {u"DVDRip"_s, u"DVDScreen"_s, u"DVD-R"_s, u"ratDVD"_s, u"TVRip"_s, u"VHSRip"_s, u"Outro"_s}},
        {u"cbb_midiasshow"_s, FieldKind::Combo, u"Midias:"_s, placeholder,
         {u"1 CD"_s, u"2 CD's"_s, u"3 CD's"_s, u"4 CD's"_s, u"1 DVD"_s, u"2 DVD's"_s, u"3 DVD's"_s}},
        {u"cbb_idiomashow"_s, FieldKind::Combo, u"Idioma do Audio:"_s, placeholder,
         {u"Português"_s, u"Inglês"_s, u"Espanhol"_s, u"Italiano"_s, u"Japonês"_s, u"Outro"_s}},
        {u"edt_tamanhoshow"_s, FieldKind::Edit, u"Tamanho:"_s, none, {}},
        {u"edt_frameshow"_s, FieldKind::Edit, u"Frame Rate:"_s, none, {}},
        {u"cbb_videocodecshow"_s, FieldKind::Combo, u"Video Codec:"_s, placeholder,
         {u"XviD"_s, u"DivX"_s, u"RMVB"_s, u"x264"_s, u"Outro"_s}},
        {u"cbb_audiocodecshow"_s, FieldKind::Combo, u"Audio Codec:"_s, placeholder,
         {u"MP3"_s, u"AC3"_s, u"AAC"_s, u"Outro"_s}},
        {u"edt_resolucaoshow"_s, FieldKind::Edit, u"Resolução:"_s, none, {}},
        {u"edt_trailershow"_s, FieldKind::Edit, u"Trailer:"_s, none, {}},
        {u"cbb_formatoshow"_s, FieldKind::Combo, u"Formato da Tela:"_s, placeholder,
         {u"Tela Cheia (4x3)"_s, u"WideScreen (16x9)"_s, u"Outra"_s}},
        {u"cbb_legendashow"_s, FieldKind::Combo, u"Legenda:"_s, placeholder,
         {u"Anexada ao Post"_s, u"No Arquivo"_s, u"Embutida"_s, u"Sem Legenda"_s}},
        {u"edt_screen01show"_s, FieldKind::Edit, u"ScreenShot 1"_s, address, {}},
        {u"edt_screen02show"_s, FieldKind::Edit, u"ScreenShot 2"_s, address, {}},
        {u"edt_screen03show"_s, FieldKind::Edit, u"ScreenShot 3"_s, address, {}},
        {u"edt_screen04show"_s, FieldKind::Edit, u"ScreenShot 4"_s, address, {}},
        {u"cbb_compartshow"_s, FieldKind::Combo, u"Compartilhamento:"_s, placeholder,
         {u"torrent"_s, u"http"_s, u"pando"_s, u"ed2k"_s}},
    };
}

const QList<std::pair<QString, FieldTest>> validationOrder = {
    {u"edt_nomeshow"_s, FieldTest::Filled},
    {u"edt_showshow"_s, FieldTest::Filled},
    {u"edt_postershow"_s, FieldTest::AddressFilled},
    {u"mem_reviewshow"_s, FieldTest::FirstLineFilled},
    {u"mem_musicasshow"_s, FieldTest::FirstLineFilled},
    {u"mem_fichashow"_s, FieldTest::FirstLineFilled},
    {u"cbb_qualidadeshow"_s, FieldTest::Chosen},
    {u"cbb_midiasshow"_s, FieldTest::Chosen},
    {u"cbb_idiomashow"_s, FieldTest::Chosen},
    {u"edt_tamanhoshow"_s, FieldTest::Filled},
    {u"cbb_legendashow"_s, FieldTest::Chosen},
    {u"cbb_compartshow"_s, FieldTest::Chosen},
};

QStringList requiredNames()
{
    QStringList names;
    for (const auto &[name, test] : validationOrder)
        names.append(name);
    return names;
}

} // namespace

class TestShows : public QObject
{
    Q_OBJECT

private slots:
    void isRegisteredAsTheConcertSheet();
    void declaresTheFieldsInTabOrder();
    void declaresTheButtons();
    void checksInOrder_data();
    void checksInOrder();
    void bilingualAudioIsNoItemOfTheList();
    void onlyRequiredFieldsPaintThemselvesBack();
    void resetRestoresTheOpeningState();
    void goldenPosts_data();
    void goldenPosts();
    void composeCommandWritesTheConcertPost();
};

void TestShows::isRegisteredAsTheConcertSheet()
{
    const TabDef &tab = concertTab();
    QCOMPARE(tab.caption, u"Shows"_s);
    QCOMPARE(tab.index, 5);
    QCOMPARE(tab.videoSuffix, u"show"_s);
    QVERIFY(tab.sharing);
    QVERIFY(!tab.sharing->isFiveMode());
    QCOMPARE(tab.sharing->captionName, u"lbl_compartshow"_s);
    // A four-mode section has no multiple-sharing area.
    QVERIFY(!tab.field(u"mem_multed2kshow"_s));
    QVERIFY(!tab.field(u"ckb_httpshow"_s));
    QCOMPARE(tab.field(u"mem_compartshow"_s)->geometry.width(), 351);
}

void TestShows::declaresTheFieldsInTabOrder()
{
    const TabDef &tab = concertTab();
    const QList<ExpectedField> expected = expectedFields();
    QStringList inputs = tabchecks::inputFieldNames(tab);
    // The link memo follows the selector.
    QCOMPARE(inputs.mid(inputs.indexOf(u"cbb_compartshow"_s) + 1), QStringList{u"mem_compartshow"_s});
    inputs = inputs.mid(0, inputs.indexOf(u"cbb_compartshow"_s) + 1);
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
    QCOMPARE(tab.field(u"edt_trailershow"_s)->hint, u"Exemplo: [youtube]ID do Video[/youtube]"_s);
    QCOMPARE(tab.noteName, u"lbl_preenshow"_s);
    QCOMPARE(tab.noteText, u"* Preenchimento obrigatório"_s);
}

void TestShows::declaresTheButtons()
{
    const TabDef &tab = concertTab();
    QCOMPARE(tab.generateButton, u"btn_gerarshow"_s);
    QCOMPARE(tab.clearButton, u"btn_limparshow"_s);
    const FieldDef *mediainfo = tab.field(u"btn_mediainfoshow"_s);
    QVERIFY(mediainfo);
    QCOMPARE(mediainfo->kind, FieldKind::Button);
    QCOMPARE(mediainfo->caption, u"Obter Informações do Video"_s);
    QCOMPARE(mediainfo->hint, u"Obter Informações do Video"_s);
    QStringList uploads;
    for (const FieldDef &f : tab.fields) {
        if (!f.uploadButton.isEmpty())
            uploads.append(f.name + u':' + f.uploadButton);
    }
    QCOMPARE(uploads, (QStringList{u"edt_postershow:btn_uppshow"_s, u"edt_screen01show:BitBtn21"_s,
                                   u"edt_screen02show:BitBtn22"_s, u"edt_screen03show:BitBtn23"_s,
                                   u"edt_screen04show:BitBtn24"_s}));
}

void TestShows::checksInOrder_data()
{
    QTest::addColumn<int>("position");
    for (qsizetype i = 0; i < validationOrder.size(); ++i)
        QTest::addRow("%d %s", int(i + 1), qPrintable(validationOrder.at(i).first)) << int(i);
}

void TestShows::checksInOrder()
{
    QFETCH(int, position);
    FormFile file = tabchecks::loadForm(postsDir, u"full"_s);
    MemoryForm &form = file.form;
    // This field and every later one fail: the check must stop at this one.
    for (qsizetype i = position; i < validationOrder.size(); ++i)
        tabchecks::breakField(form, validationOrder.at(i).first, validationOrder.at(i).second);
    // The screenshots are never checked.
    for (const char *shot : {"edt_screen01show", "edt_screen02show", "edt_screen03show", "edt_screen04show"})
        form.setText(QString::fromLatin1(shot), u"http://"_s);
    TopicBuffer buffer;
    buffer.add(u"the previous post"_s);

    const QString failed = composeTopic(concertTab(), form, buffer);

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

// The movie's and the series' lists have it; the concert's has not, so the
// text typed there chooses nothing and the check stops on the list.
void TestShows::bilingualAudioIsNoItemOfTheList()
{
    QByteArray json = testsupport::readBytes(testsupport::dataPath(postsDir + u"/full.json"_s));
    json.replace("\"cbb_idiomashow\": \"Português\"", "\"cbb_idiomashow\": \"Português / Inglês\"");
    FormFile file;
    QString error;
    QVERIFY2(parseFormFile(json, file, error), qPrintable(error));
    QCOMPARE(file.form.text(u"cbb_idiomashow"_s), u"Português / Inglês"_s);
    QCOMPARE(file.form.selectedIndex(u"cbb_idiomashow"_s), -1);
    TopicBuffer buffer;
    QCOMPARE(composeTopic(concertTab(), file.form, buffer), u"cbb_idiomashow"_s);
}

void TestShows::onlyRequiredFieldsPaintThemselvesBack()
{
    QStringList painting = tabchecks::fieldsPaintingThemselves(concertTab());
    QStringList expected = requiredNames();
    painting.sort();
    expected.sort();
    QCOMPARE(painting, expected);

    MemoryForm form(concertTab().fields);
    for (const QString &name : requiredNames())
        form.highlight(name);
    runExitHandler(concertTab(), form, u"edt_showshow"_s);
    QVERIFY(!form.isHighlighted(u"edt_showshow"_s));
    QVERIFY(form.isHighlighted(u"edt_nomeshow"_s));
}

void TestShows::resetRestoresTheOpeningState()
{
    const TabDef &tab = concertTab();
    FormFile file = tabchecks::loadForm(postsDir, u"full"_s);
    MemoryForm &form = file.form;
    QVERIFY(form.isVisible(u"mem_compartshow"_s));
    QVERIFY(form.isVisible(u"lbl_httpshow"_s));
    form.highlight(u"cbb_legendashow"_s);
    form.setFocus(u"edt_tamanhoshow"_s);

    resetTab(tab, form);

    QCOMPARE(tabchecks::snapshot(tab, form), tabchecks::snapshot(tab, MemoryForm(tab.fields)));
    QCOMPARE(form.focused(), u"edt_nomeshow"_s);
    // Colours are not the reset's business.
    QVERIFY(form.isHighlighted(u"cbb_legendashow"_s));
}

void TestShows::goldenPosts_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name :
         {"full", "minimal", "trailer_alone_pando", "information_and_trailer_ed2k", "http_empty_typed_lists"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestShows::goldenPosts()
{
    QFETCH(QString, name);
    FormFile file = tabchecks::loadForm(postsDir, name);
    QCOMPARE(file.tab, &concertTab());
    TopicBuffer buffer;
    QCOMPARE(composeTopic(*file.tab, file.form, buffer), QString());
    QCOMPARE(buffer.bytes(), tabchecks::expectedPost(postsDir, name));
}

void TestShows::composeCommandWritesTheConcertPost()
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

QTEST_GUILESS_MAIN(TestShows)
#include "test_shows.moc"
