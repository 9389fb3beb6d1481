/*
 * Drives the forum search dialog through ShownDialog, which each test gets new in init and drops
 * in cleanup, so no typed text or recorded address carries over between tests. The tests check the
 * dialog's fixed look. They check that the search button opens one address with the keywords
 * percent-encoded before searchTail, and that an empty edit opens nothing and is highlighted
 * instead. They also check that the keywords survive hiding and showing, and that the advanced
 * link ignores the edit. Widgets are found by object name on every call through the private
 * helpers.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "ui/colors.h"
#include "ui/effects.h"
#include "shown_dialog.h"
#include "web/pesquisar.h"
#include "web/web_link.h"

using namespace Qt::StringLiterals;

namespace {

// The fixed rest of every search query after the keywords; the whole-string comparison in
// searchOpensTheForumSearch needs these items in exactly this order.
const QString searchTail =
    u"&act=Search&CODE=01&joinname=1&cats=all&prune=0&sort_key=last_post&forums=all&result_type=topics"_s;

} // namespace

class TestPesquisar : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_shown = std::make_unique<ShownDialog<Tfrm_pesquisar>>();
        // Waits until the window is shown, so that clicks and focus changes reach a visible
        // widget.
        QVERIFY(QTest::qWaitForWindowExposed(m_shown->window));
    }

    void cleanup() { m_shown.reset(); }

    void windowLooksAsTheMenuShowsIt()
    {
        QCOMPARE(m_shown->window->windowTitle(), u"Pesquisar no fórum..."_s);
        QCOMPARE(m_shown->window->size(), QSize(274, 80));
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(m_shown->window->minimumSize(), m_shown->window->maximumSize());
        QCOMPARE(m_shown->window->font().family(), u"Tahoma"_s);
        QCOMPARE(m_shown->window->findChild<QLabel *>(u"lbl_pesquisar"_s)->text(), u"Pesquisar:"_s);
        QCOMPARE(edit()->toolTip(), u"Digite a(s) palavra(s) a ser pesquisada"_s);
        QCOMPARE(edit()->text(), QString());
        QCOMPARE(searchButton()->toolTip(), u"Pesquisar"_s);
        QVERIFY(!searchButton()->icon().isNull());
        QCOMPARE(advancedLink()->text(), u"Pesquisa avançada"_s);
        QCOMPARE(advancedLink()->toolTip(), u"Pesquisa avançada"_s);
        QCOMPARE(advancedLink()->cursor().shape(), Qt::PointingHandCursor);
    }

    void searchOpensTheForumSearch_data()
    {
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QString>("shownInAddress");
        QTest::addColumn<QString>("searchedFor");
        QTest::newRow("two words") << u"duas palavras"_s << u"duas palavras"_s << u"duas palavras"_s;
        // shownInAddress is the query as QUrl::toString prints it, and searchedFor is what full
        // decoding gives back. A character that would split the query must be encoded, so C&A
        // becomes C%26A and is not read as a new item.
        QTest::newRow("ampersand") << u"C&A"_s << u"C%26A"_s << u"C&A"_s;
        QTest::newRow("plus") << u"C++"_s << u"C%2B%2B"_s << u"C++"_s;
        QTest::newRow("hash") << u"#1"_s << u"%231"_s << u"#1"_s;
        // An existing percent sign must itself become %25 rather than be taken as the escape %41,
        // so that decoding returns 100%41 unchanged.
        QTest::newRow("percent") << u"100%41"_s << u"100%2541"_s << u"100%41"_s;
        QTest::newRow("equals") << u"a=b"_s << u"a%3Db"_s << u"a=b"_s;
        // Blanks alone still count as text, so the search runs and they stay unencoded in the
        // printed address.
        QTest::newRow("only blanks") << u"   "_s << u"   "_s << u"   "_s;
        QTest::newRow("accents") << u"ação"_s << u"ação"_s << u"ação"_s;
    }

    void searchOpensTheForumSearch()
    {
        QFETCH(QString, keywords);
        QFETCH(QString, shownInAddress);
        QFETCH(QString, searchedFor);
        edit()->insert(keywords); // keyClicks types ASCII only
        QTest::mouseClick(searchButton(), Qt::LeftButton);

        // A single click must open exactly one address.
        QCOMPARE(m_shown->urls.opened.size(), 1);
        const QUrl opened = m_shown->urls.opened.first();
        QCOMPARE(opened.toString(),
                 u"http://www.kalvora.com.br/forum/index.php?keywords="_s + shownInAddress + searchTail);
        // Full decoding must return the typed text, so the encoding round-trips.
        QCOMPARE(QUrlQuery(opened).queryItemValue(u"keywords"_s, QUrl::FullyDecoded), searchedFor);
        QCOMPARE(QUrlQuery(opened).queryItemValue(u"act"_s), u"Search"_s);
        QVERIFY(!isHighlighted(edit()));
        QVERIFY(m_shown->window->isVisible());
    }

    void emptyEditIsHighlightedAndNothingOpens()
    {
        // Focus starts on the button, so the later check shows that the empty search moved focus
        // to the edit.
        searchButton()->setFocus();
        QTest::mouseClick(searchButton(), Qt::LeftButton);

        QVERIFY(m_shown->urls.opened.isEmpty());
        QVERIFY(isHighlighted(edit()));
        // QTRY_COMPARE retries for a while, so a focus change that arrives later through the event
        // loop still passes.
        QTRY_COMPARE(QApplication::focusWidget(), edit());

        searchButton()->setFocus();
        // Taking focus away from the edit must clear the highlight.
        QVERIFY(!isHighlighted(edit()));
    }

    void keywordsStayBetweenShowings()
    {
        QTest::keyClicks(edit(), u"matrix"_s);
        QTest::mouseClick(searchButton(), Qt::LeftButton);
        // Hiding and showing again must keep the edit's text, and a second click must open an
        // identical address.
        m_shown->window->hide();
        m_shown->window->show();
        QCOMPARE(edit()->text(), u"matrix"_s);
        QTest::mouseClick(searchButton(), Qt::LeftButton);
        QCOMPARE(m_shown->urls.opened.size(), 2);
        QCOMPARE(m_shown->urls.opened.at(1), m_shown->urls.opened.at(0));
    }

    void advancedSearchOpensItsFixedAddress_data()
    {
        QTest::addColumn<QString>("keywords");
        // A null edit and one with characters that need encoding must both give the same fixed
        // address.
        QTest::newRow("empty edit") << QString();
        QTest::newRow("keywords typed") << u"C&A"_s;
    }

    void advancedSearchOpensItsFixedAddress()
    {
        QFETCH(QString, keywords);
        edit()->setText(keywords);
        QTest::mouseClick(advancedLink(), Qt::LeftButton);
        QCOMPARE(m_shown->urls.opened,
                 QList<QUrl>{QUrl(u"http://www.kalvora.com.br/forum/index.php?act=post&do=new_post&f=34"_s)});
        // Even with an empty edit, the advanced link does not highlight it, unlike the search
        // button.
        QVERIFY(!isHighlighted(edit()));
    }

private:
    // findChild returns nullptr for a missing name, and callers use the result unchecked.
    QLineEdit *edit() const { return m_shown->window->findChild<QLineEdit *>(u"edt_pesquisar"_s); }
    QPushButton *searchButton() const { return m_shown->window->findChild<QPushButton *>(u"btn_pesquisar"_s); }
    LinkLabel *advancedLink() const { return m_shown->window->findChild<LinkLabel *>(u"Label1"_s); }

    std::unique_ptr<ShownDialog<Tfrm_pesquisar>> m_shown;
};

QTEST_MAIN(TestPesquisar)
#include "test_pesquisar.moc"
