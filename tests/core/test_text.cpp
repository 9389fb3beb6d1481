// The building blocks every post is made of: field tests, memo lines, the
// topic buffer and the Windows-1252 codec.
#include <QTest>

#include <algorithm>

#include "core/post/field_tests.h"
#include "core/post/group_header.h"
#include "core/text/huge_pages.h"
#include "core/text/memo_text.h"
#include "core/form/memory_form.h"
#include "core/text/text_codec.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void memoLines_data();
    void memoLines();
    void lineBreaks_data();
    void lineBreaks();
    void fieldTests_data();
    void fieldTests();
    void chosenFollowsTheSelectionNotTheText();
    void topicBufferOperations();
    void memoLinesInTheBuffer_data();
    void memoLinesInTheBuffer();
    void drainedPostIsTheWholePost_data();
    void drainedPostIsTheWholePost();
    void populatingChangesNoByte();
    void encodeAroundEveryPlaceOfABlock();
    void crLfAroundEveryPlaceOfABlock();
    void encode_data();
    void encode();
    void decodeMapsEveryByte();
    void groupHeader_data();
    void groupHeader();
};

void TestText::memoLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one line") << u"a"_s << QStringList{u"a"_s};
    QTest::newRow("final break adds no line") << u"a\r\n"_s << QStringList{u"a"_s};
    QTest::newRow("only a break is one empty line") << u"\r\n"_s << QStringList{QString()};
    QTest::newRow("two breaks") << u"\r\n\r\n"_s << QStringList{QString(), QString()};
    QTest::newRow("empty line inside") << u"a\r\n\r\nb"_s << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("bare LF and CR") << u"a\nb\rc"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("blank line kept") << u" \r\nb"_s << QStringList{u" "_s, u"b"_s};
}

void TestText::memoLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(memo::lines(text), lines);
}

void TestText::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("crlf");
    QTest::addColumn<QString>("lf");
    QTest::newRow("none") << u"abc"_s << u"abc"_s << u"abc"_s;
    QTest::newRow("CR LF") << u"a\r\nb\r\n"_s << u"a\r\nb\r\n"_s << u"a\nb\n"_s;
    QTest::newRow("LF") << u"a\nb"_s << u"a\r\nb"_s << u"a\nb"_s;
    QTest::newRow("lone CR") << u"a\rb\r"_s << u"a\r\nb\r\n"_s << u"a\nb\n"_s;
    QTest::newRow("LF CR is two breaks") << u"a\n\rb"_s << u"a\r\n\r\nb"_s << u"a\n\nb"_s;
    QTest::newRow("CR before CR LF") << u"a\r\r\nb"_s << u"a\r\n\r\nb"_s << u"a\n\nb"_s;
    QTest::newRow("LF first") << u"\na\r\n"_s << u"\r\na\r\n"_s << u"\na\n"_s;
    QTest::newRow("only breaks") << u"\r\n\n\r"_s << u"\r\n\r\n\r\n"_s << u"\n\n\n"_s;
}

void TestText::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, crlf);
    QFETCH(QString, lf);
    QCOMPARE(memo::withCrLf(text), crlf);
    QCOMPARE(memo::withLf(text), lf);
}

void TestText::fieldTests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("firstLineFilled");
    QTest::addColumn<bool>("addressFilled");
    QTest::newRow("empty") << QString() << false << false << false;
    QTest::newRow("a space counts") << u" "_s << true << true << false;
    QTest::newRow("default address") << u"http://"_s << true << true << false;
    QTest::newRow("address plus one character") << u"http://x"_s << true << true << true;
    QTest::newRow("any eight characters") << u"12345678"_s << true << true << true;
    QTest::newRow("only a line break") << u"\r\n"_s << true << false << false;
    QTest::newRow("first line empty, second not") << u"\r\nsegunda linha"_s << true << false << true;
}

void TestText::fieldTests()
{
    QFETCH(QString, text);
    QFETCH(bool, filled);
    QFETCH(bool, firstLineFilled);
    QFETCH(bool, addressFilled);
    MemoryForm form({{.name = u"mem"_s, .kind = FieldKind::Memo}, {.name = u"edt"_s}});
    form.setText(u"mem"_s, text);
    form.setText(u"edt"_s, text);
    QCOMPARE(::filled(form, u"edt"_s), filled);
    QCOMPARE(memoFilled(form, u"mem"_s), filled);
    QCOMPARE(passes(form, u"mem"_s, FieldTest::FirstLineFilled), firstLineFilled);
    QCOMPARE(passes(form, u"edt"_s, FieldTest::AddressFilled), addressFilled);
}

void TestText::chosenFollowsTheSelectionNotTheText()
{
    MemoryForm form({{.name = u"cbb"_s, .kind = FieldKind::Combo, .items = {u"torrent"_s, u"http"_s}},
                     {.name = u"ckb"_s, .kind = FieldKind::Check}});
    QCOMPARE(form.text(u"cbb"_s), u"Selecione..."_s);
    QVERIFY(!chosen(form, u"cbb"_s));
    form.setText(u"cbb"_s, u"http"_s); // typed, never picked
    QVERIFY(!chosen(form, u"cbb"_s));
    form.setSelectedIndex(u"cbb"_s, 1);
    QVERIFY(chosen(form, u"cbb"_s));
    QCOMPARE(form.text(u"cbb"_s), u"http"_s);
    QVERIFY(!checked(form, u"ckb"_s));
    form.setChecked(u"ckb"_s, true);
    QVERIFY(passes(form, u"ckb"_s, FieldTest::Checked));
}

void TestText::topicBufferOperations()
{
    TopicBuffer buffer;
    buffer.add(u"um"_s);
    buffer.addEmpty();
    buffer.addAllLines(u"a\r\n\r\nb\r\n"_s);
    buffer.addAllLines(QString());
    buffer.add(u"[x]"_s + u"m1\r\nm2\r\n"_s + u"[/x]"_s); // the text of a memo between two literals
    QCOMPARE(buffer.bytes(), "um\r\n\r\na\r\n\r\nb\r\n[x]m1\r\nm2\r\n[/x]\r\n"_ba);
    buffer.clear();
    QVERIFY(buffer.bytes().isEmpty());
    buffer.addAllLines(u"\r\n"_s);
    QCOMPARE(buffer.bytes(), "\r\n"_ba);
}

void TestText::memoLinesInTheBuffer_data()
{
    memoLines_data();
}

// The memo's lines go into the post as memo::lines splits them, each with its
// CR LF, whichever breaks the memo holds.
void TestText::memoLinesInTheBuffer()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    TopicBuffer whole;
    whole.addAllLines(text);
    TopicBuffer lineByLine;
    for (const QString &line : lines)
        lineByLine.add(line);
    QCOMPARE(whole.bytes(), lineByLine.bytes());
}

// A post handed over a stretch at a time, as the compose command writes it,
// is byte for byte the post composed whole, wherever the pieces are cut:
// between the CR and LF of a break, between the halves of a surrogate pair,
// after a lone CR.
void TestText::drainedPostIsTheWholePost_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("stretch");
    const QString mixed = u"ação\r\nb😀c\rd\ne日\r\n"_s;
    for (int stretch : {1, 2, 3, 5, 8})
        QTest::newRow(qPrintable(u"breaks, pairs, references; stretch %1"_s.arg(stretch))) << mixed.repeated(20) << stretch;
    QTest::newRow("a lone CR before a pair") << u"a\r😀\r\r\nb"_s.repeated(10) << 2;
    QTest::newRow("no break at the end") << u"linha\r\n"_s.repeated(30) + u"fim"_s << 4;
    QTest::newRow("plain text, many stretches") << u"x"_s.repeated(1000) << 64;
}

void TestText::drainedPostIsTheWholePost()
{
    QFETCH(QString, memo);
    QFETCH(int, stretch);
    const auto compose = [&memo](TopicBuffer &buffer) {
        buffer.add(u"[b]Notícia[/b]"_s);
        buffer.addAllLines(memo);
        buffer.addEmpty();
        buffer.add(u"fim"_s);
    };
    TopicBuffer whole;
    compose(whole);

    TopicBuffer drained;
    QByteArray handedOver;
    qsizetype largest = 0;
    drained.drainInto(
        [&](QByteArrayView bytes) {
            handedOver += bytes;
            largest = std::max(largest, bytes.size());
        },
        stretch);
    compose(drained);
    drained.flush();
    QVERIFY(drained.bytes().isEmpty());
    QCOMPARE(handedOver, whole.bytes());
    // Never much more than a stretch is held: what waits (at most a stretch,
    // or the first line), one piece of the memo (a character more to keep a
    // pair, each at most the ten bytes of "&#128512;") and the short lines
    // after it.
    const qsizetype bound = std::max(stretch, 16) + 10 * (stretch + 1) + 9;
    QVERIFY2(largest <= bound, qPrintable(u"%1 bytes at once"_s.arg(largest)));
    QVERIFY(bound < whole.bytes().size());
}

// The pages of a buffer are made present before it is written; the bytes on
// them, the buffer's and its neighbours', stay as they were.
void TestText::populatingChangesNoByte()
{
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char(i * 7 + i / 4096);
    const QByteArray before = block;
    populateForWriting(block.data() + 123, 300 * 1024 + 5);
    populateForWriting(block.data() + 1, 10); // under the size worth a call
    QVERIFY(block == before);
}

// Runs of characters that are their own byte go eight at a time: whatever
// breaks a run, at whatever place of the eight, is written as alone.
void TestText::encodeAroundEveryPlaceOfABlock()
{
    const QString run = u"aé~ ÿ Z"_s.repeated(5); // each its own byte
    const auto ownBytes = [](QStringView text) { return text.toLatin1(); };
    const QList<std::pair<QString, QByteArray>> breaks = {
        {u"\n"_s, "\r\n"_ba},          {u"\r"_s, "\r\n"_ba},          {u"\r\n"_s, "\r\n"_ba},
        {u"€"_s, "\x80"_ba},            {u"\u0080"_s, "&#128;"_ba},     {u"\u009f"_s, "&#159;"_ba},
        {u"\u001f"_s, "\x1f"_ba},       {u"\u0100"_s, "&#256;"_ba},     {u"😀"_s, "&#128512;"_ba},
        {QString(QChar(0xDC00)), "&#56320;"_ba},
    };
    for (const auto &[piece, bytes] : breaks) {
        for (qsizetype at = 0; at <= 17; ++at) {
            const QString text = run.left(at) + piece + run.mid(at);
            const QByteArray expected = ownBytes(QStringView(run).left(at)) + bytes + ownBytes(QStringView(run).mid(at));
            QVERIFY2(textcodec::encode(text) == expected, qPrintable(u"%1 at %2"_s.arg(QString::fromLatin1(bytes)).arg(at)));
        }
    }
}

// Line breaks are looked for eight characters at a time: a lone LF or CR at
// any place of the eight is made CR LF, a text already in CR LF is kept.
void TestText::crLfAroundEveryPlaceOfABlock()
{
    const QString text = u"abcdefghijklmnopqrstuvwx\r\nyz0123456789"_s;
    QCOMPARE(memo::withCrLf(text), text);
    for (const QString &lone : {u"\n"_s, u"\r"_s}) {
        for (qsizetype at = 0; at <= 20; ++at) {
            const QString broken = text.left(at) + lone + text.mid(at);
            QCOMPARE(memo::withCrLf(broken), text.left(at) + u"\r\n"_s + text.mid(at));
        }
    }
}

void TestText::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << u"[b]Tamanho:[/b] 700 MB"_s << "[b]Tamanho:[/b] 700 MB"_ba;
    QTest::newRow("accents are single bytes") << u"Técnica Vídeo Informações"_s
                                               << "T\xe9" "cnica V\xed" "deo Informa\xe7\xf5" "es"_ba;
    QTest::newRow("the 0x80 row") << u"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"_s
                                  << "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e\x91\x92\x93\x94"
                                     "\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9e\x9f"_ba;
    QTest::newRow("outside the code page") << u"日本"_s << "&#26085;&#26412;"_ba;
    QTest::newRow("outside the basic plane") << u"a😀b"_s << "a&#128512;b"_ba;
    QTest::newRow("line ends become CR LF") << u"a\nb\rc\r\nd"_s << "a\r\nb\r\nc\r\nd"_ba;
    QTest::newRow("Latin-1 letters") << u"ñßÿ©"_s << "\xf1\xdf\xff\xa9"_ba;
    QTest::newRow("a C1 control has no byte") << u"a\u0081b"_s << "a&#129;b"_ba;
    QTest::newRow("half a surrogate pair") << u"a"_s + QChar(0xD800) + u"b"_s << "a&#55296;b"_ba;
    QTest::newRow("CR at the end") << u"a\r"_s << "a\r\n"_ba;
    // Eight bytes a character: far past the room made at first.
    QTest::newRow("a long run outside the code page") << u"日"_s.repeated(5000) << "&#26085;"_ba.repeated(5000);
}

void TestText::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(textcodec::encode(text), bytes);
}

void TestText::decodeMapsEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = textcodec::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0x9F), QChar(0x0178));
    QCOMPARE(text.at(0xE7), QChar(u'ç'));
    // Every defined byte comes back as itself.
    QByteArray defined = all;
    for (const char undefined : {'\x81', '\x8d', '\x8f', '\x90', '\x9d'})
        defined.replace(undefined, "");
    QByteArray withCrLf = defined;
    withCrLf.replace("\r", "").replace("\n", "");
    QCOMPARE(textcodec::encode(textcodec::decode(withCrLf)), withCrLf);
}

void TestText::groupHeader_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("header");
    QTest::newRow("image wins") << u"http://img/g.png"_s << u"Grupo"_s << u"fulano"_s
                                << u"[table][tr][td2col][img]http://img/g.png[/img][/td2col][/tr][tr][td2col]"_s;
    QTest::newRow("bare http:// is an image") << u"http://"_s << u"Grupo"_s << u"fulano"_s
                                              << u"[table][tr][td2col][img]http://[/img][/td2col][/tr][tr][td2col]"_s;
    QTest::newRow("group credit line")
        << QString() << u"Grupo"_s << u"fulano"_s
        << u"[table][tr][td2rodape][color=red][size=3]fulano e o Grupo Grupo Apresenta:[/size][/color][/td2rodape][/tr][tr][td2col]"_s;
    QTest::newRow("group without nick")
        << QString() << u"Grupo"_s << QString()
        << u"[table][tr][td2rodape][color=red][size=3] e o Grupo Grupo Apresenta:[/size][/color][/td2rodape][/tr][tr][td2col]"_s;
    QTest::newRow("neither") << QString() << QString() << u"fulano"_s << u"[table][tr][td2col]"_s;
}

void TestText::groupHeader()
{
    QFETCH(QString, image);
    QFETCH(QString, group);
    QFETCH(QString, nick);
    QFETCH(QString, header);
    MemoryForm form;
    form.setText(u"edt_imggrupo"_s, image);
    form.setText(u"edt_grupo"_s, group);
    form.setText(u"edt_nick"_s, nick);
    QCOMPARE(::groupHeader(form), header);
}

QTEST_GUILESS_MAIN(TestText)
#include "test_text.moc"
