// A form file's long values are read without Qt's JSON reader holding them
// several times over; what the form and the post get must be exactly what the
// reader would have given, and a bad long value is reported as it would be.
#include <QTest>

#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "core/form/json_long_strings.h"
#include "core/text/memo_text.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;

namespace {

// A news form whose content memo is `memo` (already JSON-escaped) and whose
// title is `title`.
QByteArray newsForm(const QByteArray &memo, const QByteArray &title = "Título"_ba)
{
    return R"({"tab": "TabSheet1", "fields": {"edt_nomenot": ")"_ba + title + R"(", "mem_conteudonot": ")"_ba + memo
        + R"(", "edt_nick": "fulano"}})"_ba;
}

QByteArray repeated(const QByteArray &piece, qsizetype atLeast)
{
    QByteArray out;
    while (out.size() < atLeast)
        out += piece;
    return out;
}

struct Read
{
    bool ok = false;
    QString error;
    QString memo;
    QString title;
    QByteArray post;
};

// The copying form keeps every value in the bytes for Qt's reader; the
// moving form takes the long ones out first.
Read read(const QByteArray &json, bool takeLongValues)
{
    Read r;
    FormFile file;
    r.ok = takeLongValues ? parseFormFile(QByteArray(json.constData(), json.size()), file, r.error)
                          : parseFormFile(json, file, r.error);
    if (!r.ok)
        return r;
    r.memo = file.form.text(u"mem_conteudonot"_s);
    r.title = file.form.text(u"edt_nomenot"_s);
    TopicBuffer buffer;
    if (composeTopic(*file.tab, file.form, buffer).isEmpty())
        r.post = buffer.bytes();
    return r;
}

} // namespace

class TestFormFile : public QObject
{
    Q_OBJECT

private slots:
    void longValuesReadAsTheReaderReadsThem_data();
    void longValuesReadAsTheReaderReadsThem();
    void oddLongValueFaresAsWithTheReader_data();
    void oddLongValueFaresAsWithTheReader();
    void stringsFollowJson_data();
    void stringsFollowJson();
    void takenValuesLeaveNoBlanks();
    void aLeadingByteOrderMarkIsKept_data();
    void aLeadingByteOrderMarkIsKept();
};

// U+FEFF is a character of the text in JSON: kept at the start of a short
// value as of a long one, whichever reader reads it.
void TestFormFile::aLeadingByteOrderMarkIsKept_data()
{
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<bool>("longMemo");
    QTest::addColumn<bool>("takeLongValues");
    for (const auto &[name, mark] : {std::pair{"bytes", "\xef\xbb\xbf"_ba}, std::pair{"escape", R"(\ufeff)"_ba},
                                     std::pair{"escape in capitals", R"(\uFEFF)"_ba}}) {
        for (const bool longMemo : {false, true}) {
            for (const bool take : {false, true}) {
                QTest::addRow("%s, %s memo, %s", name, longMemo ? "long" : "short", take ? "moved" : "copied")
                    << mark << longMemo << take;
            }
        }
    }
}

void TestFormFile::aLeadingByteOrderMarkIsKept()
{
    QFETCH(QByteArray, mark);
    QFETCH(bool, longMemo);
    QFETCH(bool, takeLongValues);
    const QByteArray memo = longMemo ? repeated("x"_ba, 10000) : "curto"_ba;
    const Read r = read(newsForm(mark + memo, mark + "T\xc3\xadtulo"_ba), takeLongValues);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.title, u"\ufeffTítulo"_s);
    QVERIFY(r.memo.startsWith(u"\ufeff"_s + QString::fromLatin1(memo.left(5))));
    // Written as the codec writes any character beyond Windows-1252, in both.
    QVERIFY(r.post.count("&#65279;") == 2);
}

void TestFormFile::longValuesReadAsTheReaderReadsThem_data()
{
    QTest::addColumn<QByteArray>("json");
    const qsizetype longer = 10000; // well past the length at which values are taken out
    QTest::newRow("escapes of every kind") << newsForm(repeated(
        R"(linha \"citada\" \\ \/ \t tab \b\f \u00e9\u00c7 \ud83d\ude00 \u4e2d\u0000\n)"_ba, longer));
    QTest::newRow("CR LF, lone CR and lone LF") << newsForm(repeated(R"(a\r\nb\rc\nd\r\r\n\n\r)"_ba, longer));
    QTest::newRow("raw UTF-8") << newsForm(repeated("Notícia com acentuação – “aspas” 日本 😀\\n"_ba, longer));
    QTest::newRow("ends in an escape") << newsForm(repeated("x"_ba, longer) + R"(\u00e9\r)"_ba);
    QTest::newRow("long title, short memo") << newsForm("curto"_ba, repeated(R"(t\u00edtulo \n)"_ba, longer));
    QTest::newRow("just past the length") << newsForm(repeated("y"_ba, 4097));
    QTest::newRow("line breaks as \\u escapes")
        << newsForm(repeated(R"(a\u000d\u000ab\u000dc\u000ad\r\u000a)"_ba, longer));
    QTest::newRow("a byte order mark after each line break")
        << newsForm(repeated("\xef\xbb\xbfLinha\\r\\n"_ba, longer));
    QTest::newRow("UTF-8 at its bounds")
        << newsForm(repeated("\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf"
                             "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\\n"_ba, longer));
    // Plain bytes are read sixteen at a time: whatever ends a run, at any
    // place of the sixteen, is read as alone.
    QByteArray everyPlace;
    for (int k = 0; everyPlace.size() < longer * 4; k = (k + 1) % 20) {
        for (const QByteArray &special : {R"(\")"_ba, R"(\\)"_ba, R"(\n)"_ba, "\xc3\xa9"_ba, "\x7f"_ba, R"(\u00e9)"_ba,
                                          "\xe2\x80\x9c"_ba, "\xf0\x9f\x98\x80"_ba})
            everyPlace += repeated("x"_ba, k) + special;
    }
    QTest::newRow("a special at every place of a block") << newsForm(everyPlace);
    QTest::newRow("long title and long memo")
        << newsForm(repeated(R"(m\u00e9mo\n)"_ba, longer), repeated("T\xc3\xadtulo "_ba, longer));
}

void TestFormFile::longValuesReadAsTheReaderReadsThem()
{
    QFETCH(QByteArray, json);
    const Read byReader = read(json, false);
    const Read taken = read(json, true);
    QVERIFY2(byReader.ok, qPrintable(byReader.error));
    QVERIFY2(taken.ok, qPrintable(taken.error));
    QCOMPARE(taken.memo, byReader.memo);
    // A taken value's line breaks read as CR LF, as the post writes any line break.
    QCOMPARE(taken.title, memo::withCrLf(byReader.title));
    QVERIFY(!byReader.post.isEmpty());
    QCOMPARE(taken.post, byReader.post);
}

// What the reader refuses is reported as it reports it (the same message,
// the same position); what it lets through reads the same.
void TestFormFile::oddLongValueFaresAsWithTheReader_data()
{
    QTest::addColumn<QByteArray>("json");
    const QByteArray body = repeated("z"_ba, 8000);
    QTest::newRow("a bad escape") << newsForm(body + R"(\q)"_ba + body);
    QTest::newRow("a short \\u escape") << newsForm(body + R"(\u12)"_ba);
    QTest::newRow("a raw line break") << newsForm(body + "\n"_ba + body);
    QTest::newRow("bytes that are not UTF-8") << newsForm(body + "\xff\xfe"_ba + body);
    QTest::newRow("cut UTF-8") << newsForm(body + "\xc3"_ba);
    QTest::newRow("overlong UTF-8") << newsForm(body + "\xc0\xaf\xe0\x80\xaf"_ba + body);
    QTest::newRow("a surrogate in UTF-8") << newsForm(body + "\xed\xa0\x80"_ba + body);
    QTest::newRow("UTF-8 past U+10FFFF") << newsForm(body + "\xf4\x90\x80\x80"_ba + body);
    QTest::newRow("a comma missing after a long value") << newsForm(body).replace(R"(", "edt_nick")", R"(" "edt_nick")");
    QTest::newRow("an error after two long values")
        << newsForm(body, repeated("t"_ba, 5000)).replace(R"("edt_nick": "fulano")", R"("edt_nick": fulano)");
    QTest::newRow("a bad escape after two long values")
        << newsForm(body, repeated("t"_ba, 5000)).replace(R"("fulano")", R"("ful\ano")");
    QTest::newRow("never closed") << R"({"tab": "TabSheet1", "fields": {"mem_conteudonot": ")"_ba + body;
    QTest::newRow("error after a long value") << newsForm(body).replace("}}", "}]");
    QTest::newRow("long unknown tab")
        << R"({"tab": ")"_ba + repeated("\\u001babc"_ba, 8000) + R"(", "fields": {}})"_ba;
}

void TestFormFile::oddLongValueFaresAsWithTheReader()
{
    QFETCH(QByteArray, json);
    const Read byReader = read(json, false);
    const Read taken = read(json, true);
    QCOMPARE(taken.ok, byReader.ok);
    QCOMPARE(taken.error, byReader.error);
    QVERIFY2(taken.error.size() < 300, qPrintable(taken.error));
    QCOMPARE(taken.memo, byReader.memo);
    QCOMPARE(taken.post, byReader.post);
}

// What JSON refuses inside a string is refused, short or long, whatever Qt's
// reader would let through: nothing of it reaches the post's one-line title.
void TestFormFile::stringsFollowJson_data()
{
    QTest::addColumn<QByteArray>("json");
    const QByteArray body = repeated("z"_ba, 8000);
    QTest::newRow("raw control characters in the title") << newsForm("texto"_ba, "a\x01\x1b[31mb"_ba);
    QTest::newRow("raw NUL in the title") << newsForm("texto"_ba, QByteArray("a\0b", 3));
    QTest::newRow("raw escape in a long memo") << newsForm(body + "\x1b[2J"_ba + body);
    QTest::newRow("a bad escape in the title") << newsForm("texto"_ba, R"(a\qb)"_ba);
    QTest::newRow("a lone high surrogate in the title") << newsForm("texto"_ba, R"(a\ud800b)"_ba);
    QTest::newRow("a lone low surrogate in the title") << newsForm("texto"_ba, R"(a\udc00b)"_ba);
    QTest::newRow("a high surrogate before a letter") << newsForm("texto"_ba, R"(\ud800\u0041)"_ba);
    QTest::newRow("a lone high surrogate in a long memo") << newsForm(body + R"(\ud800)"_ba + body);
    QTest::newRow("a lone low surrogate in a long memo") << newsForm(body + R"(\udfff)"_ba);
    QTest::newRow("a raw control character in a key") << "{\"tab\": \"TabSheet1\", \"fi\x02" "elds\": {}}"_ba;
}

void TestFormFile::stringsFollowJson()
{
    QFETCH(QByteArray, json);
    for (const bool takeLongValues : {false, true}) {
        const Read r = read(json, takeLongValues);
        QVERIFY2(!r.ok, r.title.toUtf8().toPercentEncoding().constData());
        QVERIFY2(r.error.startsWith(u"não é um JSON válido"_s), qPrintable(r.error));
    }
}

// The later readers walk only what is left of the document, and a position
// in it still names the same byte of the file.
void TestFormFile::takenValuesLeaveNoBlanks()
{
    const QByteArray file = newsForm(repeated(R"(corpo\r\n)"_ba, 50000), repeated("t"_ba, 6000));
    LongJsonStrings strings;
    const QByteArray json = strings.takeFrom(file);
    QVERIFY2(json.size() < 200, json.constData());
    QVERIFY(!json.contains("  "));
    for (const QByteArray &piece : {R"("edt_nick")"_ba, R"("fulano"}})"_ba, R"("mem_conteudonot")"_ba}) {
        const qsizetype left = json.indexOf(piece);
        QVERIFY(left >= 0);
        QCOMPARE(strings.originalPosition(left), file.indexOf(piece));
        QCOMPARE(strings.originalPosition(left + piece.size() - 1), file.indexOf(piece) + piece.size() - 1);
    }
}

QTEST_GUILESS_MAIN(TestFormFile)
#include "test_form_file.moc"
