// The stores' and book databases' HTML read as plain memo lines.
#include <QTest>

#include "core/lookup/html_text.h"

using namespace Qt::StringLiterals;

class TestHtmlText : public QObject
{
    Q_OBJECT

private slots:
    void plainText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::newRow("paragraphs keep an empty line between them")
            << u"<p>Primeiro.</p>\n<p>Segundo.</p>"_s << u"Primeiro.\n\nSegundo."_s;
        // A <br> at the end of an item adds no empty line, and the opening <strong> label stays on
        // the same line as its text.
        QTest::newRow("a list is one line an item, no empty lines")
            << u"<strong>Mínimos:</strong><br><ul class=\"bb_ul\"><li><strong>SO:</strong> Windows 10<br></li>"
               "<li><strong>Memória:</strong> 8 GB de RAM</li></ul>"_s
            << u"Mínimos:\nSO: Windows 10\nMemória: 8 GB de RAM"_s;
        QTest::newRow("named and numbered entities")
            << u"Ca&ccedil;a &amp; pesca &#8211; &#xE9;pico &quot;sim&quot;"_s << u"Caça & pesca – épico \"sim\""_s;
        // Entities outside the decoder's known set are left exactly as written.
        QTest::newRow("an unknown entity stays") << u"a &bogus; b"_s << u"a &bogus; b"_s;
        QTest::newRow("source line breaks are spaces") << u"uma\r\nfrase\tsó"_s << u"uma frase só"_s;
        // The text inside a script element is dropped along with its tags, even when that text
        // looks like markup, as '<b>' does here.
        QTest::newRow("scripts and comments vanish")
            << u"a<script>var x = '<b>';</script><!-- nota -->b"_s << u"ab"_s;
        QTest::newRow("a bracket the store wrote stays")
            << u"<p>[b]texto[/b]</p>"_s << u"[b]texto[/b]"_s;
        // Numbered entities for square brackets stay encoded, so decoding cannot turn them into a
        // forum tag such as [url=x].
        QTest::newRow("a bracket written as an entity is not decoded into a tag")
            << u"&#91;url=x&#93;ver&#x5B;/url&#x5d;"_s << u"&#91;url=x&#93;ver&#x5B;/url&#x5d;"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void plainText()
    {
        QFETCH(QString, html);
        QFETCH(QString, plain);
        QCOMPARE(lookup::html::plainText(html), plain);
    }
};

QTEST_GUILESS_MAIN(TestHtmlText)
#include "test_html_text.moc"
