// The BBCode reading and its tag check: a table of texts with the tree and the
// findings each must give; every example form's post read with no findings;
// the fuzzer's seed corpus replayed through the properties.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "bbcode_properties.h"
#include "core/bbcode/bbcode.h"
#include "core/text/memo_text.h"
#include "core/text/text_codec.h"

using namespace Qt::StringLiterals;
using bbcode::FindingKind;
using bbcode::NodeKind;

namespace {

// The tree in a short form: an element is its name (and "=value"), then its
// content in parentheses; text in quotes; a marked tag after "!".
QString shape(const bbcode::Document &doc, int index)
{
    // Prints node `index` and, by recursion, everything under it; readsTreeAndFindings passes 0,
    // the root. Children live in doc.nodes as a chain: firstChild points at the first, each
    // child's next at its sibling, and a negative index ends the chain.
    const bbcode::Node &node = doc.nodes[index];
    QString out;
    switch (node.kind) {
    case NodeKind::Text:
        // Text is quoted with no escaping, so a newline in it shows as it stands, as in the
        // "unclosed" row's "\"a\n\"".
        return u'"' + doc.text(node).toString() + u'"';
    case NodeKind::Marked:
        // A tag kept as text, such as an unknown "[foo]" or a stray "[/i]", shows as "!" and its
        // source text.
        return u'!' + doc.text(node).toString();
    case NodeKind::LateClosing:
        // A closing that comes after its element was already closed by a misnested one, as "[/i]"
        // in "[b][i]x[/b][/i]", shows as "~[/i]".
        return u"~"_s + doc.text(node).toString();
    case NodeKind::Element:
        out = node.tag()->name.toString();
        // hasValue tells "[quote=]" (printed "quote=") from "[quote]" (printed "quote"), since
        // both have an empty value.
        if (node.hasValue)
            out += u'=' + doc.value(node);
        break;
    case NodeKind::Root:
        break;
    }
    QStringList children;
    for (int child = node.firstChild; child >= 0; child = doc.nodes[child].next)
        children.append(shape(doc, child));
    // The root has no name of its own: its children are joined by spaces with no parentheses
    // around them.
    if (node.kind == NodeKind::Root)
        return children.join(u' ');
    // An element with no children prints its bare name, as the "*" list marker or an unclosed
    // "img" whose text became its sibling.
    return children.isEmpty() ? out : out + u'(' + children.join(u' ') + u')';
}

// Short words for the kinds, as used in the expected lists of readsTreeAndFindings_data.
QString kindName(FindingKind kind)
{
    switch (kind) {
    case FindingKind::UnknownTag:
        return u"unknown"_s;
    case FindingKind::Unclosed:
        return u"unclosed"_s;
    case FindingKind::StrayClose:
        return u"stray"_s;
    case FindingKind::Misnested:
        return u"misnested"_s;
    case FindingKind::ControlCharacter:
        return u"control"_s;
    case FindingKind::BadValue:
        return u"badvalue"_s;
    }
    // Reached only for a value outside the listed kinds, giving an empty word.
    return {};
}

// "LINE:COLUMN kind tag" for each finding.
QStringList findings(const bbcode::Document &doc)
{
    QStringList out;
    // For example "1:47 badvalue [list=\"\"]": line and column count from 1 and the tag is the
    // finding's own text.
    for (const bbcode::Finding &f : doc.findings)
        out.append(u"%1:%2 %3 %4"_s.arg(f.line).arg(f.column).arg(kindName(f.kind), f.tag));
    return out;
}

// Closings that the templates write out of order on purpose, by tab: the
// portal block's third sender closes bold before colour.
const QHash<QString, QStringList> knownAsymmetricClosings = {
    {u"tbs_portal"_s, {u"misnested [/b]"_s}},
};

QStringList withoutPositions(const QStringList &found)
{
    QStringList out;
    // section(u' ', 1) keeps everything after the first space: "2:8 misnested [/b]" becomes
    // "misnested [/b]", so moving the closing within a template does not change the comparison.
    for (const QString &f : found)
        out.append(f.section(u' ', 1));
    return out;
}

} // namespace

class TestBbcode : public QObject
{
    Q_OBJECT

private slots:
    void readsTreeAndFindings_data();
    void readsTreeAndFindings();
    void valuesLoseOneEnclosingPairOfQuotes();
    void findsTagsByNameInAnyCase_data();
    void findsTagsByNameInAnyCase();
    void findingsPointAtTheTagInTheSource();
    void findingMessagesNameTheTag_data();
    void findingMessagesNameTheTag();
    void exampleFormPostsHaveNoFindings();
    void seedCorpusKeepsProperties();
};

// Each row gives a source, the shape() of its tree and findings() in source order.
void TestBbcode::readsTreeAndFindings_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("plain text") << u"só texto"_s << u"\"só texto\""_s << QStringList();
    QTest::newRow("nested tables")
        << u"[table][tr][td2col][table][tr][td]a[/td][td]b[/td][/tr][/table][/td2col][/tr][/table]"_s
        << u"table(tr(td2col(table(tr(td(\"a\") td(\"b\"))))))"_s << QStringList();
    QTest::newRow("every cell of the forum")
        << u"[table][tr][td2rodape]r[/td2rodape][/tr][tr][td2kv]k[/td2kv][/tr][tr][tdkv]p[/tdkv][tdkv]s[/tdkv][/tr]"
           "[tr][tdposter][poster]http://p/x.jpg[/poster][/tdposter][tdvtop]v[/tdvtop][/tr]"
           "[tr][td3kv]t[/td3kv][td4kv]e[/td4kv][/tr][/table]"_s
        << u"table(tr(td2rodape(\"r\")) tr(td2kv(\"k\")) tr(tdkv(\"p\") tdkv(\"s\")) "
           "tr(tdposter(poster(\"http://p/x.jpg\")) tdvtop(\"v\")) tr(td3kv(\"t\") td4kv(\"e\")))"_s
        << QStringList();
    QTest::newRow("values with and without quotes")
        << u"[color=\"#FF0000\"]a[/color][color=red]b[/color][size='3']c[/size][align=center]d[/align]"_s
        << u"color=#FF0000(\"a\") color=red(\"b\") size=3(\"c\") align=center(\"d\")"_s << QStringList();
    // An empty value is a bad value for url and list but accepted for quote; "[url=]a[/url]" takes
    // 13 characters and the two quote elements 17 and 16, so "[list=\"\"]" begins at column 47.
    QTest::newRow("empty values and none")
        << u"[url=]a[/url][quote=]b[/quote][quote]c[/quote][list=\"\"][*]d[/list]"_s
        << u"url=(\"a\") quote=(\"b\") quote(\"c\") list=(* \"d\")"_s
        << QStringList{u"1:1 badvalue [url=]"_s, u"1:47 badvalue [list=\"\"]"_s};
    QTest::newRow("tags in any case")
        << u"[B]x[/b][URL=http://a]y[/Url][Center]z[/CENTER]"_s
        << u"b(\"x\") url=http://a(\"y\") center(\"z\")"_s << QStringList();
    // None of these brackets is a known tag in full, so the whole line stays one text node with
    // nothing reported.
    QTest::newRow("only looks like a tag")
        << u"[1] [ ] [b x] [] [/] [b"_s << u"\"[1] [ ] [b x] [] [/] [b\""_s << QStringList();
    QTest::newRow("unknown tags")
        << u"[foo]x[/foo]"_s << u"![foo] \"x\" ![/foo]"_s
        << QStringList{u"1:1 unknown [foo]"_s, u"1:7 unknown [/foo]"_s};
    // Each newline stays in the text before the next tag; "[i]" nests inside "[b]" because "[b]"
    // is still open, and each unclosed finding points at its opening.
    QTest::newRow("unclosed")
        << u"a\n[b]x\n[i]y"_s << u"\"a\n\" b(\"x\n\" i(\"y\"))"_s
        << QStringList{u"2:1 unclosed [b]"_s, u"3:1 unclosed [i]"_s};
    QTest::newRow("closing with no opening")
        << u"x[/i]y"_s << u"\"x\" ![/i] \"y\""_s << QStringList{u"1:2 stray [/i]"_s};
    // "[/b]" at column 8 closes both "[i]" and "[b]", so the later "[/i]" has nothing open to
    // close and becomes a late closing rather than a stray one.
    QTest::newRow("wrongly nested")
        << u"[b][i]x[/b][/i]"_s << u"b(i(\"x\")) ~[/i]"_s << QStringList{u"1:8 misnested [/b]"_s};
    // The late "[/i]" belongs to the inner "[i]": the first one is still open.
    QTest::newRow("open tag before a wrongly nested pair")
        << u"[i]a\n[b][i]x[/b][/i]"_s << u"i(\"a\n\" b(i(\"x\")) ~[/i])"_s
        << QStringList{u"1:1 unclosed [i]"_s, u"2:8 misnested [/b]"_s};
    // "[b]" and the quoted colour opening take 20 characters and "nome" four more, so "[/b]" is at
    // column 25; "[/color]" fills 29 to 36, putting the stray "[/td4kv]" at 37.
    QTest::newRow("portal's last closing")
        << u"[b][color=\"#FF0000\"]nome[/b][/color][/td4kv]"_s
        << u"b(color=#FF0000(\"nome\")) ~[/color] ![/td4kv]"_s
        << QStringList{u"1:25 misnested [/b]"_s, u"1:37 stray [/td4kv]"_s};
    // With a closing "[/img]" ahead, the image's content is not read for tags, so "[b]" stays in
    // the address.
    QTest::newRow("image address taken as it stands")
        << u"[img]http://a/[b].png[/img]"_s << u"img(\"http://a/[b].png\")"_s << QStringList();
    // With no "[/img]" the image is left empty and what follows is read as ordinary text and tags.
    QTest::newRow("image never closed")
        << u"[img]http://a [b]x[/b]"_s << u"img \"http://a \" b(\"x\")"_s << QStringList{u"1:1 unclosed [img]"_s};
    // A url without a value keeps its content raw, like img; with a value its content is read for
    // tags, so the image inside becomes its child.
    QTest::newRow("link with its address as content")
        << u"[url]http://a/?x=[1][/url] [url=http://b][img]http://c[/img][/url]"_s
        << u"url(\"http://a/?x=[1]\") \" \" url=http://b(img(\"http://c\"))"_s << QStringList();
    // code keeps "[b]c" as text; each "[*]" is a childless marker with the item's text as its next
    // sibling inside list.
    QTest::newRow("memo tags")
        << u"[u]u[/u][s]s[/s][quote]q[/quote][code][b]c[/code][list][*]a[*]b[/list][youtube]id[/youtube]"_s
        << u"u(\"u\") s(\"s\") quote(\"q\") code(\"[b]c\") list(* \"a\" * \"b\") youtube(\"id\")"_s
        << QStringList();
    // size=9 and color=#12 are refused, b takes no value and size needs one; the elements before
    // them are 16, 20 and 10 characters wide, giving columns 17, 37 and 47.
    QTest::newRow("bad values")
        << u"[size=9]a[/size][color=#12]b[/color][b=1]c[/b][size]d[/size]"_s
        << u"size=9(\"a\") color=#12(\"b\") b=1(\"c\") size(\"d\")"_s
        << QStringList{u"1:1 badvalue [size=9]"_s, u"1:17 badvalue [color=#12]"_s, u"1:37 badvalue [b=1]"_s,
                       u"1:47 badvalue [size]"_s};
}

void TestBbcode::readsTreeAndFindings()
{
    QFETCH(QString, source);
    QFETCH(QString, tree);
    QFETCH(QStringList, found);
    const bbcode::Document doc = bbcode::parse(source);
    // shape starts from node 0, the root.
    QCOMPARE(shape(doc, 0), tree);
    QCOMPARE(findings(doc), found);
    // The same source, as UTF-8 bytes, must also keep every property the fuzzer checks; an empty
    // string means none failed.
    QCOMPARE(checkBbcodeProperties(source.toUtf8()), QString());
}

void TestBbcode::valuesLoseOneEnclosingPairOfQuotes()
{
    // Only the outer single quotes go, leaving the double quotes inside as part of the value; node
    // 1 is the url element, the root's first child.
    const bbcode::Document doc = bbcode::parse(u"[url='\"x\"']a[/url]"_s);
    QCOMPARE(doc.value(doc.nodes.at(1)), u"\"x\""_s);
    QVERIFY(doc.findings.isEmpty());
}

void TestBbcode::findsTagsByNameInAnyCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tag"); // empty: none

    // findTag matches a whole name in any case; a name's beginning, a longer name or another name
    // of the same length finds nothing.
    QTest::newRow("lower case") << u"td2col"_s << u"td2col"_s;
    QTest::newRow("mixed case") << u"TD2Col"_s << u"td2col"_s;
    QTest::newRow("marker") << u"*"_s << u"*"_s;
    QTest::newRow("a name's beginning") << u"td2"_s << QString();
    QTest::newRow("a name and more") << u"urls"_s << QString();
    QTest::newRow("another letter of the same length") << u"ts"_s << QString();
    // A line break is "*" but for the bit that tells upper from lower case in letters.
    QTest::newRow("control character") << u"\n"_s << QString();
    // A control character inside a name also finds nothing.
    QTest::newRow("control character in a name") << u"td\u0012col"_s << QString();
    // Beyond ASCII, the same folding as Qt's comparison in any case: the long s folds to "s".
    QTest::newRow("long s") << u"\u017F"_s << u"s"_s;
    // An accented letter finds no tag.
    QTest::newRow("accented") << u"\u00E9"_s << QString();
}

void TestBbcode::findsTagsByNameInAnyCase()
{
    QFETCH(QString, name);
    QFETCH(QString, tag);
    const bbcode::TagSyntax *found = bbcode::findTag(name);
    // findTag gives a null pointer when nothing matches, compared here as an empty name.
    QCOMPARE(found ? found->name.toString() : QString(), tag);
}

void TestBbcode::findingsPointAtTheTagInTheSource()
{
    const QString source = u"linha 1\n  [/center] e [b]mais"_s;
    const bbcode::Document doc = bbcode::parse(source);
    // Findings come in source order: the stray closing first, then the unclosed opening.
    QCOMPARE(doc.findings.size(), 2);
    QCOMPARE(source.sliced(doc.findings[0].start, doc.findings[0].length), u"[/center]"_s);
    QCOMPARE(doc.findings[0].line, 2);
    QCOMPARE(doc.findings[0].column, 3);
    QCOMPARE(source.sliced(doc.findings[1].start, doc.findings[1].length), u"[b]"_s);
    QCOMPARE(doc.findings[1].column, 15);
}

void TestBbcode::findingMessagesNameTheTag_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown") << u"[foo]"_s << u"tag desconhecida [foo]"_s;
    QTest::newRow("unclosed") << u"[b]"_s << u"tag sem fechamento [b]"_s;
    QTest::newRow("stray") << u"[/b]"_s << u"fechamento sem abertura [/b]"_s;
    // For a misnested closing the message also names the inner tag still open.
    QTest::newRow("misnested") << u"[b][i][/b]"_s << u"fechamento fora de ordem [/b]: [i] ainda aberta"_s;
    QTest::newRow("bad value") << u"[size=0][/size]"_s << u"valor inválido [size=0]"_s;
}

void TestBbcode::findingMessagesNameTheTag()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    const bbcode::Document doc = bbcode::parse(source);
    QVERIFY(!doc.findings.isEmpty());
    // Only the first finding's message is compared.
    QCOMPARE(doc.findings.first().message(), message);
}

// Every form in examples/ (one per tab) composed by the program itself; a new
// tab's example is covered as soon as it is there.
void TestBbcode::exampleFormPostsHaveNoFindings()
{
    // ROZEVUZ_EXAMPLES and ROZEVUZ_BINARY are string macros given by the build.
    const QDir examples(QStringLiteral(ROZEVUZ_EXAMPLES));
    const QStringList forms = examples.entryList({u"*.json"_s}, QDir::Files, QDir::Name);
    // An empty or missing folder fails here instead of passing with nothing checked.
    QVERIFY(!forms.isEmpty());
    // Each compose runs in a scratch folder, and "-o -" sends the post to standard output so it is
    // read straight from the pipe.
    QTemporaryDir work;
    for (const QString &form : forms) {
        QProcess compose;
        compose.setWorkingDirectory(work.path());
        compose.start(QStringLiteral(ROZEVUZ_BINARY), {u"compose"_s, examples.filePath(form), u"-o"_s, u"-"_s});
        // Sixty seconds at most per form; the form's name is the failure message.
        QVERIFY2(compose.waitForFinished(60000), qPrintable(form));
        QVERIFY2(compose.exitCode() == 0, qPrintable(form + u": "_s + QString::fromUtf8(compose.readAllStandardError())));
        const QByteArray post = compose.readAllStandardOutput();
        QVERIFY2(!post.isEmpty(), qPrintable(form));

        QFile file(examples.filePath(form));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The form's "tab" picks its expected findings from knownAsymmetricClosings.
        const QString tab = QJsonDocument::fromJson(file.readAll()).object().value(u"tab"_s).toString();
        // The post's bytes are decoded and passed through memo::withLf before parsing.
        const bbcode::Document doc = bbcode::parse(memo::withLf(textcodec::decode(post)));
        const QStringList found = withoutPositions(findings(doc));
        // On failure the findings are printed with their positions.
        QVERIFY2(found == knownAsymmetricClosings.value(tab), qPrintable(form + u": "_s + findings(doc).join(u"; ")));
    }
}

void TestBbcode::seedCorpusKeepsProperties()
{
    // ROZEVUZ_BBCODE_CORPUS names the fuzzer's seed folder; every regular file in it is a seed.
    const QDir corpus(QStringLiteral(ROZEVUZ_BBCODE_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    // At least five seeds must be there, so a moved or emptied corpus fails.
    QVERIFY(seeds.size() >= 5);
    for (const QString &seed : seeds) {
        QFile file(corpus.filePath(seed));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each seed goes in as raw bytes, and the property check must come back empty.
        QCOMPARE(checkBbcodeProperties(file.readAll()), QString());
    }
}

QTEST_GUILESS_MAIN(TestBbcode)
#include "test_bbcode.moc"
