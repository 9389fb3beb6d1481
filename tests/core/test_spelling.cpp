/*
 * Tests the spelling support: which words of a post line are checked, which tab fields are
 * spell-checked, the system Brazilian Portuguese dictionary against the hunspell command, two test
 * dictionaries in different encodings, the personal word list's reading limits, the on/off switch
 * in config.ini, and the check command both in-process and through the built program. initTestCase
 * points the personal list, config file and spelling module at a temporary folder, then opens one
 * system speller that several tests share. init deletes the personal list and clears the
 * dictionary folder override before each test, so every test starts with no list and the system
 * dictionary. Tests that need a test dictionary set its folder themselves before opening their own
 * speller.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTest>

#include <sys/stat.h>

#include "core/files/ini_file.h"
#include "core/files/settings.h"
#include "core/modules/module_loader.h"
#include "core/spelling/spell_checker_loader.h"
#include "core/spelling/spell_words.h"
#include "core/spelling/spelling.h"
#include "core/commands/spelling_command.h"
#include "core/tabs/tabs.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Holds the latin1 and utf8 test dictionary folders, chosen per test through
// setDictionaryFolderForTests.
const QString testDictionaries = testsupport::dataPath(u"spelling"_s);

// Joins the spans from checkableWords with '|' so a data row can give its expected words as one
// string, e.g. "O filme é bom." gives "O|filme|é|bom"; a line with no checkable words gives an
// empty string, which the "empty" row relies on.
QString wordsOf(const QString &line)
{
    QStringList words;
    for (const spelling::WordSpan &span : spelling::checkableWords(line))
        words.append(line.sliced(span.start, span.length));
    return words.join(u'|');
}

} // namespace

class TestSpelling : public QObject
{
    Q_OBJECT

private slots:
    // The overrides are set before Speller::open so the speller looks for its list and module in
    // the temporary folder; if the system dictionary is absent the whole test case stops here.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The member's own list and config.ini are never touched.
        spelling::setPersonalListPathForTests(dir.filePath(u"dicionario-pessoal.txt"_s));
        setConfigFilePath(dir.filePath(u"config.ini"_s));
        setModuleFileForTests(RunTimeModule::Spelling, QStringLiteral(ROZEVUZ_SPELLING_MODULE));
        // The system's dictionary: hunspell-pt-br, which scripts/setup installs.
        QString error;
        system = spelling::Speller::open(&error);
        QVERIFY2(system, qPrintable(error));
    }

    void cleanupTestCase()
    {
        // The shared speller is released first, then the overrides are undone, the reverse of the
        // order initTestCase set them up.
        system.reset();
        spelling::setPersonalListPathForTests(QString());
        spelling::setDictionaryFolderForTests(QString());
        resetModuleForTests(RunTimeModule::Spelling);
        setConfigFilePath(QString());
    }

    void init()
    {
        // Removing the list keeps words added by one test from being accepted in the next.
        QFile::remove(spelling::personalListPath());
        // An empty folder restores the system dictionary for the next speller that is opened.
        spelling::setDictionaryFolderForTests(QString());
    }

    void checkableWords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("words");
        // Tag contents are kept while tags, addresses, file and domain names, e-mail addresses and
        // tokens with digits are dropped; "capitals" shows that a single capital letter stays
        // while longer all-capital words such as DVD are dropped, and an unclosed bracket is read
        // as plain text.
        QTest::newRow("plain prose") << u"O filme é bom."_s << u"O|filme|é|bom"_s;
        QTest::newRow("hyphen and clitic") << u"Um guarda-chuva; dá-lo"_s << u"Um|guarda-chuva|dá-lo"_s;
        QTest::newRow("dangling hyphen") << u"pré- e pós-"_s << u"pré|e|pós"_s;
        QTest::newRow("apostrophe") << u"copo d'água"_s << u"copo|d'água"_s;
        QTest::newRow("tags") << u"[b]negrito[/b] [color=red]cor[/color] [size=5]x[/size]"_s << u"negrito|cor|x"_s;
        QTest::newRow("tag with address") << u"[url=http://site.com/pagina]veja aqui[/url]"_s << u"veja|aqui"_s;
        // The content of img and youtube tags and the address inside url=... are skipped, but the
        // text between url tags is checked.
        QTest::newRow("literal tags") << u"[img]http://a.b/c.jpg[/img] e [youtube]dQwAbCdEfG[/youtube] fim"_s
                                      << u"e|fim"_s;
        QTest::newRow("unknown bracket is text") << u"[Legendado] versão"_s << u"Legendado|versão"_s;
        QTest::newRow("addresses") << u"em http://www.exemplo.com.br/pagina e www.site.com ou ftp://x"_s
                                   << u"em|e|ou"_s;
        QTest::newRow("file and domain names") << u"arquivo filme.mkv de site.com.br."_s << u"arquivo|de"_s;
        QTest::newRow("e-mail") << u"escreva para fulano@exemplo.com hoje"_s << u"escreva|para|hoje"_s;
        QTest::newRow("numbers") << u"1080p x264 5.1 2ª temporada 2010"_s << u"temporada"_s;
        QTest::newRow("capitals") << u"DVD HD e A TV"_s << u"e|A"_s;
        QTest::newRow("sentence start") << u"Coração. Ação!"_s << u"Coração|Ação"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("unclosed bracket") << u"texto [b sem fim"_s << u"texto|b|sem|fim"_s;
    }

    void checkableWords()
    {
        QFETCH(QString, line);
        QFETCH(QString, words);
        QCOMPARE(wordsOf(line), words);
    }

    // Prose only: the titles and the memos a member writes in, never names,
    // lists, addresses or technical values.
    void checkedFieldsOfTheTabs()
    {
        // Gathers every spellChecked field of every content tab, rejecting any that is not an
        // edit, bold edit or memo.
        QStringList checked;
        for (const TabDef *tab : contentTabs()) {
            for (const FieldDef &field : tab->fields) {
                if (!field.spellChecked)
                    continue;
                QVERIFY2(field.kind == FieldKind::Edit || field.kind == FieldKind::BoldEdit
                             || field.kind == FieldKind::Memo,
                         qPrintable(field.name));
                checked.append(field.name);
            }
        }
        // Both lists are sorted so the comparison does not depend on the order of tabs or fields.
        checked.sort();
        QStringList prose = {
            u"edt_nomefilme"_s, u"mem_sinopsefilme"_s, u"mem_informacoesfilme"_s, u"mem_curiosidadesfilme"_s,
            u"edt_nomeseriado"_s, u"mem_sinopseseriado"_s, u"mem_informacoesseriado"_s, u"mem_curiosidadesseriado"_s,
            u"edt_nomeshow"_s, u"mem_reviewshow"_s, u"mem_informacoesshow"_s, u"mem_curiosidadesshow"_s,
            u"edt_nomeprograma"_s, u"mem_descricaoprograma"_s, u"mem_informacoesprograma"_s,
            u"edt_nomejogo"_s, u"mem_descricaojogo"_s,
            u"edt_nomemusica"_s, u"mem_reviewmusica"_s, u"mem_informacoesmusica"_s,
            u"edt_nomeebook"_s, u"mem_sinopseebook"_s, u"mem_informacoesebook"_s,
            u"edt_nomerev"_s, u"mem_descricaorev"_s,
            u"edt_nomenot"_s, u"mem_conteudonot"_s, u"mem_comentariosnot"_s,
        };
        prose.sort();
        QCOMPARE(checked, prose);
    }

    // The Brazilian Portuguese dictionary with its accents, hyphenated forms
    // and capitalised sentence starts.
    void systemDictionary_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("correct");
        QTest::newRow("ação") << u"ação"_s << true;
        QTest::newRow("coração") << u"coração"_s << true;
        QTest::newRow("não") << u"não"_s << true;
        QTest::newRow("guarda-chuva") << u"guarda-chuva"_s << true;
        QTest::newRow("dá-lo") << u"dá-lo"_s << true;
        QTest::newRow("sentence start") << u"Coração"_s << true;
        // Shows the dictionary does not accept a word with its accents left out.
        QTest::newRow("without its accent") << u"coracao"_s << false;
        QTest::newRow("misspelt") << u"excessão"_s << false;
        QTest::newRow("nonsense") << u"xyzzyq"_s << false;
    }

    void systemDictionary()
    {
        QFETCH(QString, word);
        QFETCH(bool, correct);
        // Uses the speller opened in initTestCase, so these rows need no dictionary folder
        // override.
        QCOMPARE(system->isCorrect(word), correct);
    }

    // The words the hunspell command finds correct are the program's, the
    // typographic apostrophe (’) that phones and word processors type
    // included: `hunspell -d pt_BR -l` lists the misspelt ones.
    void agreesWithTheHunspellCommand_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("correct");
        QTest::newRow("caixa-d'água") << u"caixa-d'água"_s << true;
        QTest::newRow("caixa-d’água") << u"caixa-d’água"_s << true;
        QTest::newRow("d’água") << u"d’água"_s << true;
        QTest::newRow("pau-d’água") << u"pau-d’água"_s << true;
        QTest::newRow("a misspelt word after ’") << u"d’aguaa"_s << false;
        QTest::newRow("misspelt") << u"excessão"_s << false;
    }

    void agreesWithTheHunspellCommand()
    {
        QFETCH(QString, word);
        QFETCH(bool, correct);
        QProcess hunspell;
        // -i UTF-8 sets the input encoding, -d names the system dictionary and -l prints only the
        // words it finds misspelt, one per line.
        hunspell.start(u"hunspell"_s, {u"-i"_s, u"UTF-8"_s, u"-d"_s, u"/usr/share/hunspell/pt_BR"_s, u"-l"_s});
        QVERIFY2(hunspell.waitForStarted(), "the hunspell command (scripts/setup installs it)");
        hunspell.write((word + u'\n').toUtf8());
        hunspell.closeWriteChannel();
        QVERIFY(hunspell.waitForFinished());
        // Empty output after trimming means the command accepted the word; trimming drops a lone
        // newline.
        const bool commandFindsItCorrect = hunspell.readAllStandardOutput().trimmed().isEmpty();
        QCOMPARE(commandFindsItCorrect, correct);
        // The same row must also hold for the program's speller, so both agree on each word.
        QCOMPARE(system->isCorrect(word), correct);
    }

    // A word typed with ’ gets its proposals with ’.
    void suggestionsKeepTheTypedApostrophe()
    {
        // The proposals for a word typed with the typographic apostrophe must not use the ASCII
        // one.
        const QStringList proposals = system->suggestions(u"caixa-d’águas"_s);
        QVERIFY(!proposals.isEmpty());
        for (const QString &proposal : proposals)
            QVERIFY2(!proposal.contains(u'\''), qPrintable(proposal));
    }

    void suggestionFirst()
    {
        // value(0) yields an empty string when there are no proposals, so the comparison fails
        // instead of reading past the list.
        QCOMPARE(system->suggestions(u"excessão"_s).value(0), u"exceção"_s);
    }

    // A dictionary in ISO-8859-1 (its .aff says so) takes and gives back
    // accented words correctly.
    void latin1Dictionary()
    {
        // This override is cleared again by init before the next test.
        spelling::setDictionaryFolderForTests(testDictionaries + u"/latin1"_s);
        QString error;
        const auto speller = spelling::Speller::open(&error);
        QVERIFY2(speller, qPrintable(error));
        QVERIFY(speller->isCorrect(u"ação"_s));
        QVERIFY(speller->isCorrect(u"Pão"_s));
        QVERIFY(!speller->isCorrect(u"acao"_s));
        QCOMPARE(speller->suggestions(u"pao"_s).value(0), u"pão"_s);
        // Not in the dictionary's alphabet: not Portuguese, not flagged.
        QVERIFY(speller->isCorrect(u"日本"_s));
    }

    void missingDictionary()
    {
        // A path inside the temporary folder that holds no dictionary, so opening must fail with a
        // readable message.
        spelling::setDictionaryFolderForTests(dir.filePath(u"nada"_s));
        QString error;
        QVERIFY(!spelling::Speller::open(&error));
        QVERIFY2(error.contains(u"não está instalado"_s), qPrintable(error));
    }

    // Added words are accepted in the next session, from a plain list.
    void personalListAcrossSessions()
    {
        // The utf8 test dictionary is used so "Kalvora" starts out unknown.
        spelling::setDictionaryFolderForTests(testDictionaries + u"/utf8"_s);
        QString error;
        {
            // The first speller lives only in this block and is destroyed before the second one is
            // opened.
            auto first = spelling::Speller::open(&error);
            QVERIFY2(first, qPrintable(error));
            QVERIFY(!first->isCorrect(u"Kalvora"_s));
            QCOMPARE(first->addToDictionary(u"Kalvora"_s), QString());
            QCOMPARE(first->addToDictionary(u"rozevuzês"_s), QString());
            QVERIFY(first->isCorrect(u"Kalvora"_s));
            first->ignore(u"sessãozinha"_s);
            QVERIFY(first->isCorrect(u"sessãozinha"_s));
        }
        // Only the added words reach the file, one per line with LF, in the order they were added;
        // the ignored word is not written.
        QCOMPARE(readBytes(spelling::personalListPath()), u"Kalvora\nrozevuzês\n"_s.toUtf8());
        auto second = spelling::Speller::open(&error);
        QVERIFY2(second, qPrintable(error));
        QVERIFY(second->isCorrect(u"Kalvora"_s));
        QVERIFY(second->isCorrect(u"rozevuzês"_s));
        // Ignored for that session only.
        QVERIFY(!second->isCorrect(u"sessãozinha"_s));
    }

    void hostileList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("words");
        // The rows give lines that are blank, repeated, invalid UTF-8, holding control characters
        // or a space, or over-long; each is dropped.
        QTest::newRow("CR LF and blanks") << "um\r\n\r\n  \r\ndois\r\n"_ba << QStringList{u"um"_s, u"dois"_s};
        QTest::newRow("repeats") << "um\num\ndois\n"_ba << QStringList{u"um"_s, u"dois"_s};
        QTest::newRow("not UTF-8") << "ok\n\xff\xfe\xe3o\nfim"_ba << QStringList{u"ok"_s, u"fim"_s};
        // The explicit length 12 keeps the bytes after the NUL, and the split literal stops \x01
        // from running into the following "d" as one hex escape.
        QTest::newRow("NUL and control") << QByteArray("a\0b\nc\x01" "d\nbom\n", 12) << QStringList{u"bom"_s};
        QTest::newRow("two words on a line") << "duas palavras\numa\n"_ba << QStringList{u"uma"_s};
        QTest::newRow("too long") << QByteArray(200, 'a') + "\ncurta\n" << QStringList{u"curta"_s};
        // A single 6 MiB line with no newline yields no words at all.
        QTest::newRow("one endless line") << QByteArray(6 * 1024 * 1024, 'x') << QStringList{};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }

    void hostileList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, words);
        // init has already removed any earlier list, so the file holds exactly these bytes.
        QVERIFY(writeBytes(spelling::personalListPath(), bytes));
        QCOMPARE(spelling::readPersonalList(spelling::personalListPath()), words);
    }

    // A list of a million words is read up to its limit, and adding to a
    // full list is refused with a message instead of growing it further.
    void hugeList()
    {
        QByteArray bytes;
        // Numbers in base 36 make every word distinct, e.g. i = 35 gives "palavraz" and i = 36
        // gives "palavra10".
        for (int i = 0; i < 1'000'000; ++i)
            bytes += "palavra" + QByteArray::number(i, 36) + '\n';
        QVERIFY(writeBytes(spelling::personalListPath(), bytes));
        const QStringList words = spelling::readPersonalList(spelling::personalListPath());
        QCOMPARE(words.size(), spelling::maxPersonalWords);
        // The first word read is the file's first line, so the list is read from its start up to
        // the limit.
        QCOMPARE(words.first(), u"palavra0"_s);
        const QString error = spelling::addToPersonalList(spelling::personalListPath(), u"nova"_s);
        QVERIFY2(error.contains(u"já tem"_s), qPrintable(error));
        // The file keeps its size, so the refused addition wrote nothing.
        QCOMPARE(readBytes(spelling::personalListPath()).size(), bytes.size());
    }

    // A pipe or a folder in the list's place is not read (a pipe would block).
    void listThatIsNoFile()
    {
        const QString fifo = dir.filePath(u"fila"_s);
        // mkfifo creates a named pipe readable and writable only by its owner; reading it must
        // return an empty list rather than wait for a writer.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(spelling::readPersonalList(fifo), QStringList());
        QVERIFY(!spelling::addToPersonalList(fifo, u"palavra"_s).isEmpty());
        // A folder path also gives an empty list.
        QCOMPARE(spelling::readPersonalList(dir.path()), QStringList());
    }

    void unlistableWordsRefused()
    {
        QVERIFY(!spelling::addToPersonalList(spelling::personalListPath(), u"duas palavras"_s).isEmpty());
        QVERIFY(!spelling::addToPersonalList(spelling::personalListPath(), QString()).isEmpty());
        // Refused words do not create the list file, which init removed before this test.
        QVERIFY(!QFile::exists(spelling::personalListPath()));
    }

    // The switch goes into config.ini's own section, every other byte kept.
    void switchRemembered()
    {
        const QString config = dir.filePath(u"config.ini"_s);
        // A comment line and CRLF endings check that the file's own bytes survive the rewrite.
        const QByteArray before = "; meu\r\n[config]\r\nnick=fulano\r\n"_ba;
        QVERIFY(writeBytes(config, before));
        // With no [ortografia] section the check counts as enabled.
        QVERIFY(spelling::checkEnabled());
        QCOMPARE(spelling::setCheckEnabled(false), QString());
        QVERIFY(!spelling::checkEnabled());
        // Disabling appends a new section with CRLF endings after the untouched original bytes.
        QCOMPARE(readBytes(config), before + "[ortografia]\r\nativo=0\r\n");
        QCOMPARE(spelling::setCheckEnabled(true), QString());
        QVERIFY(spelling::checkEnabled());
        // After switching back on, the other section's key is still read.
        QCOMPARE(IniFile::load(config).value(u"config"_s, u"nick"_s), u"fulano"_s);
    }

    void command_data()
    {
        QTest::addColumn<QByteArray>("post");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        // Status 0 means nothing was flagged and nothing printed; the address on the second line
        // is not checked.
        QTest::newRow("clean") << "[b]O filme[/b] \xe9 bom.\r\nhttp://qualquercoisa.com\r\n"_ba << 0 << QString();
        QTest::newRow("misspelt")
            << "[center]Uma casa[/center]\r\n[b]caza[/b] e filmi\r\n"_ba << 1
            << u"POST:2:4: caza (sugestões: casa)\nPOST:2:15: filmi (sugestões: filme)\n"_s;
    }

    void command()
    {
        QFETCH(QByteArray, post);
        QFETCH(int, status);
        QFETCH(QString, output);
        // The utf8 test dictionary gives fixed suggestions such as casa and filme.
        spelling::setDictionaryFolderForTests(testDictionaries + u"/utf8"_s);
        const QString path = dir.filePath(u"post.txt"_s);
        QVERIFY(writeBytes(path, post));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QCOMPARE(runSpellingCheckCommand({u"--spelling"_s, path}, outStream, errStream), status);
        // POST in the expected output stands for the written file's path, which the command prints
        // at the start of each line.
        QCOMPARE(out, QString(output).replace(u"POST"_s, path));
        QCOMPARE(err, QString());
    }

    void commandFailures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("dictionaryFolder");
        QTest::addColumn<int>("status");
        // Missing or extra file arguments and an unreadable file give status 2; a missing
        // dictionary gives 3.
        QTest::newRow("no file") << QStringList{u"--spelling"_s} << u"utf8"_s << 2;
        QTest::newRow("two files") << QStringList{u"--spelling"_s, u"a"_s, u"b"_s} << u"utf8"_s << 2;
        QTest::newRow("unreadable") << QStringList{u"--spelling"_s, u"/nao/existe.txt"_s} << u"utf8"_s << 2;
        QTest::newRow("no dictionary") << QStringList{u"--spelling"_s, u"POST"_s} << u"nada"_s << 3;
    }

    void commandFailures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, dictionaryFolder);
        QFETCH(int, status);
        spelling::setDictionaryFolderForTests(testDictionaries + u'/' + dictionaryFolder);
        const QString path = dir.filePath(u"post.txt"_s);
        // The file exists and holds a misspelt word, so the "no dictionary" row fails on the
        // dictionary, not on the file.
        QVERIFY(writeBytes(path, "caza\r\n"));
        args.replaceInStrings(u"POST"_s, path);
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QCOMPARE(runSpellingCheckCommand(args, outStream, errStream), status);
        // Every failure writes a message with this prefix to the error stream and nothing to the
        // output.
        QVERIFY(err.startsWith(u"rozevuz check: "_s));
        QCOMPARE(out, QString());
    }

    // The program's own command line, with the system's dictionary.
    void commandThroughTheProgram()
    {
        const QString path = dir.filePath(u"post.txt"_s);
        // The word "excessão" begins at column 27, counting every character of the line from 1,
        // "[b]" and "[/b]" included.
        QVERIFY(writeBytes(path, "[b]Uma[/b] exce\xe7\xe3o, outra excess\xe3o.\r\n"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Its personal list is looked for here, not in the member's folder.
        environment.insert(u"HOME"_s, dir.path());
        environment.insert(u"XDG_DATA_HOME"_s, dir.filePath(u"dados"_s));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ROZEVUZ_BINARY), {u"check"_s, u"--spelling"_s, path});
        // The built program is given up to 120 seconds to finish.
        QVERIFY(program.waitForFinished(120'000));
        // Exit code 1 means at least one misspelt word was found.
        QCOMPARE(program.exitCode(), 1);
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        // startsWith leaves room for further suggestions after "exceção".
        QVERIFY2(output.startsWith(path + u":1:27: excessão (sugestões: exceção"_s), qPrintable(output));
        // One newline means only one word was flagged.
        QCOMPARE(output.count(u'\n'), 1);
    }

private:
    // Holds the personal list, config.ini, the pipe and the post files; QTemporaryDir deletes it
    // with the test object.
    QTemporaryDir dir;
    // Opened once in initTestCase and shared by the tests of the system dictionary, then released
    // in cleanupTestCase.
    std::unique_ptr<spelling::Speller> system;
};

QTEST_GUILESS_MAIN(TestSpelling)
#include "test_spelling.moc"
