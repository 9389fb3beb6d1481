/*
 * Tests the forum index tree in the codes window: its 49 nodes in 7 top-level groups, each node's
 * text and depth, and the address each opens. It also checks how clicks, arrow keys, drags and
 * reselection open addresses through the recording URL opener. Nodes are named by their position
 * in depth-first order through node(). openWithIndex() shows the tree the way the copy button does
 * and clears the message that copy shows. Each slot gets a fresh CodesFixture, so selection and
 * expansion start clean.
 */
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <optional>

#include "codes_fixture.h"
#include "core/post/forum.h"

using namespace Qt::StringLiterals;

namespace {

// The address forum::address gives for the new-topic path of a section. For example, 292 gives the
// path "/index.php?act=post&do=new_post&f=292".
QUrl newTopic(int section)
{
    return forum::address(QString(u"/index.php?act=post&do=new_post&f="_s + QString::number(section)));
}

// The address for a section's listing page, used by the nodes that open a listing instead of a new
// topic.
QUrl listing(int section)
{
    return forum::address(QString(u"/index.php?showforum="_s + QString::number(section)));
}

} // namespace

class TestForumIndex : public QObject
{
    Q_OBJECT

private:
    std::optional<CodesFixture> fx;

    QTreeWidget *tree() const { return fx->find<QTreeWidget>("trv_forum"); }

    // The member clicks the node, its branch opened and scrolled into view.
    void click(QTreeWidgetItem *item)
    {
        // Opens every ancestor so the item has a visible row. A collapsed branch would give an
        // invalid rect and fail the QVERIFY.
        for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree()->scrollToItem(item);
        const QRect rect = tree()->visualItemRect(item);
        QVERIFY(rect.isValid());
        // The click lands on the viewport at the centre of the item's row.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The tree is walked again on each call. For example, node(5) is "Nacionais" under AVI.
    QTreeWidgetItem *node(int number) const { return depthFirst(tree()).at(number); }

    // The window open with the index shown, as after "Copiar".
    void openWithIndex()
    {
        writeBytes(fx->path(u"tempcod.txt"_s), "[b]post[/b]\r\n");
        fx->window->show();
        QTest::mouseClick(fx->find<QPushButton>("btn_copiar"), Qt::LeftButton);
        QVERIFY(tree()->isVisible());
        // Clears the box copy showed, so the tests count only what their own actions cause.
        fx->messages.shown.clear();
    }

private slots:
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    void shape()
    {
        // Before the index is first shown, it is hidden and fully collapsed, with no current node.
        QCOMPARE(depthFirst(tree()).size(), 49);
        QCOMPARE(tree()->topLevelItemCount(), 7);
        QCOMPARE(tree()->width(), 150);
        QVERIFY(tree()->isHidden());
        for (QTreeWidgetItem *item : depthFirst(tree()))
            QVERIFY2(!item->isExpanded(), qPrintable(item->text(0)));
        QCOMPARE(tree()->currentItem(), nullptr);
    }

    // The index keeps its 150 pixels; a name longer than that can be read
    // whole in its tool tip and by scrolling sideways.
    void longNamesCanBeReadWhole()
    {
        openWithIndex();
        tree()->expandAll();
        QCOMPARE(tree()->width(), 150);
        const QFontMetrics metrics(tree()->font());
        for (QTreeWidgetItem *item : depthFirst(tree())) {
            // Each node's tool tip is its full text, and its row is at least as wide as that text.
            QCOMPARE(item->toolTip(0), item->text(0));
            tree()->scrollToItem(item);
            const QRect place = tree()->visualItemRect(item);
            QVERIFY2(place.width() >= metrics.horizontalAdvance(item->text(0)), qPrintable(item->text(0)));
        }
        // QTRY_VERIFY waits, because the scroll bar's visibility can change only after the layout
        // is updated.
        QTRY_VERIFY(tree()->horizontalScrollBar()->isVisible());
        QVERIFY(tree()->horizontalScrollBar()->maximum() > 0);
    }

    void nodes_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUrl>("opens");

        // Rows are named by number and text, for example "2 Dublado".
        const auto row = [](int number, int level, const QString &text, const QUrl &opens) {
            QTest::addRow("%d %s", number, qPrintable(text)) << number << level << text << opens;
        };
        row(0, 1, u"Filmes"_s, {});
        row(1, 2, u"AVI"_s, {});
        row(2, 3, u"Dublado"_s, newTopic(292));
        row(3, 3, u"Legendado"_s, newTopic(293));
        row(4, 3, u"Dual Áudio"_s, newTopic(294));
        row(5, 3, u"Nacionais"_s, newTopic(299));
        row(6, 2, u"RMVB"_s, {});
        row(7, 3, u"Dublado/Nacionais"_s, newTopic(295));
        row(8, 3, u"Legendado"_s, newTopic(296));
        row(9, 2, u"DVD-R"_s, newTopic(33));
        row(10, 2, u"Documentários  "_s, newTopic(168));
        row(11, 2, u"Outro Videos"_s, newTopic(215));
        row(12, 1, u"Programas"_s, {});
        row(13, 2, u"Windows"_s, listing(41));
        row(14, 2, u"Linux"_s, newTopic(42));
        row(15, 1, u"Jogos"_s, {});
        row(16, 2, u"PC"_s, newTopic(37));
        row(17, 2, u"PS1"_s, newTopic(38));
        row(18, 2, u"PS2"_s, newTopic(39));
        row(19, 2, u"XBox"_s, newTopic(249));
        row(20, 2, u"Nintendo Wii"_s, newTopic(232));
        row(21, 2, u"PSP"_s, newTopic(376));
        row(22, 1, u"Musicas"_s, {});
        row(23, 2, u"Shows"_s, {});
        row(24, 3, u"Nacionais"_s, newTopic(135));
        row(25, 3, u"Internacionais"_s, newTopic(136));
        row(26, 2, u"Video Clipes"_s, newTopic(65));
        row(27, 2, u"Álbuns Completos"_s, listing(137));
        row(28, 1, u"Seriados"_s, {});
        row(29, 2, u"SmallVille"_s, newTopic(53));
        row(30, 2, u"Supernatural"_s, newTopic(186));
        row(31, 2, u"Prison Break"_s, newTopic(54));
        row(32, 2, u"Lost"_s, newTopic(55));
        row(33, 2, u"Heroes"_s, newTopic(214));
        row(34, 2, u"24 Horas"_s, newTopic(270));
        row(35, 2, u"House M.D."_s, newTopic(389));
        row(36, 2, u"Outros Seriados"_s, newTopic(60));
        row(37, 3, u"DVD-R"_s, newTopic(312));
        row(38, 1, u"Desenhos"_s, {});
        row(39, 2, u"Dragon Ball"_s, newTopic(92));
        row(40, 2, u"Simpsons"_s, newTopic(95));
        row(41, 2, u"Cavaleiros do Zodiaco"_s, newTopic(97));
        row(42, 2, u"Outros Desenhos"_s, newTopic(105));
        row(43, 2, u"Outros Animes"_s, newTopic(100));
        row(44, 1, u"Diversos"_s, {});
        row(45, 2, u"Cursos"_s, newTopic(81));
        row(46, 2, u"Livros"_s, newTopic(82));
        row(47, 2, u"Revistas"_s, newTopic(273));
        row(48, 2, u"Notícias"_s, listing(272));
    }

    // Each node's text and depth, and what clicking it opens.
    void nodes()
    {
        QFETCH(int, number);
        QFETCH(int, level);
        QFETCH(QString, text);
        QFETCH(QUrl, opens);

        openWithIndex();
        QTreeWidgetItem *item = node(number);
        QCOMPARE(item->text(0), text);
        QCOMPARE(depthOf(item), level);

        // From "Filmes", which opens nothing, so that the click is a change.
        tree()->setCurrentItem(node(0));
        fx->urls.opened.clear();
        // For Filmes itself, the test starts from AVI, which also opens nothing, so clicking
        // Filmes still changes the current node.
        if (number == 0)
            tree()->setCurrentItem(node(1));
        click(item);
        QCOMPARE(tree()->currentItem(), item);
        // Group nodes open nothing, and each section node opens exactly one address.
        QCOMPARE(fx->urls.opened, opens.isEmpty() ? QList<QUrl>{} : QList<QUrl>{opens});
    }

    void arrowKeysOpenEachPassedSection()
    {
        openWithIndex();
        QCOMPARE(tree()->currentItem(), node(0)); // "Filmes", opening nothing
        QVERIFY(fx->urls.opened.isEmpty());

        // Traced: Right opens Filmes and Down reaches AVI. Right opens AVI, and four Downs pass
        // Dublado, Legendado, Dual Áudio and Nacionais, opening 292, 293, 294 and 299. Down
        // reaches RMVB (nothing), and, since RMVB stays closed, the next Down reaches DVD-R (33).
        // Up returns to RMVB and then to Nacionais (299 again).
        const QList<Qt::Key> keys = {
            Qt::Key_Right, Qt::Key_Down,                              // open Filmes, to AVI
            Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,  // Dublado, Legendado, Dual Áudio
            Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,                 // Nacionais, RMVB, DVD-R
            Qt::Key_Up, Qt::Key_Up,                                   // RMVB, Nacionais again
        };
        for (Qt::Key key : keys)
            QTest::keyClick(tree(), key);

        const QList<QUrl> expected = {newTopic(292), newTopic(293), newTopic(294), newTopic(299),
                                      newTopic(33), newTopic(299)};
        QCOMPARE(fx->urls.opened, expected);
        QCOMPARE(tree()->currentItem(), node(5));
        QVERIFY(node(5)->isSelected());
    }

    void reselectingTheSelectedNodeOpensNothing()
    {
        openWithIndex();
        click(node(14)); // Linux
        QCOMPARE(fx->urls.opened, QList<QUrl>{newTopic(42)});
        click(node(14));
        // Clicking again or pressing Space on the current node opens nothing.
        QTest::keyClick(tree(), Qt::Key_Space);
        QCOMPARE(fx->urls.opened.size(), 1);

        // Through another node, the same section opens again.
        click(node(13)); // Windows
        click(node(14));
        const QList<QUrl> expected = {newTopic(42), listing(41), newTopic(42)};
        QCOMPARE(fx->urls.opened, expected);
    }

    // Only the node under the released click is chosen: dragging over the
    // index opens no page for every node passed.
    void draggingOverNodesOpensOnlyThePressedOne()
    {
        openWithIndex();
        // Filmes and AVI are opened so nodes 2 to 5 have visible rows.
        for (int parent : {0, 1})
            node(parent)->setExpanded(true);
        const QPoint from = tree()->visualItemRect(node(2)).center();
        const QPoint to = tree()->visualItemRect(node(5)).center();
        QTest::mousePress(tree()->viewport(), Qt::LeftButton, {}, from);
        // The mouse moves down in 4-pixel steps with the left button held. Only the pressed node
        // becomes current and opens, even though the release lands on node 5.
        for (int y = from.y(); y <= to.y(); y += 4) {
            const QPointF at(from.x(), y);
            QMouseEvent move(QEvent::MouseMove, at, tree()->viewport()->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tree()->viewport(), &move);
        }
        QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, {}, to);
        QCOMPARE(fx->urls.opened, QList<QUrl>{newTopic(292)});
        QCOMPARE(tree()->currentItem(), node(2));
    }

    void selectionAndExpansionSurviveShowings()
    {
        openWithIndex();
        click(node(37)); // DVD-R under Outros Seriados
        QCOMPARE(fx->urls.opened, QList<QUrl>{newTopic(312)});
        fx->window->close();

        writeBytes(fx->path(u"tempcod.txt"_s), "outro post\r\n");
        // A new showing hides the index; copying then shows it again.
        fx->window->show();
        QVERIFY(tree()->isHidden());
        QTest::mouseClick(fx->find<QPushButton>("btn_copiar"), Qt::LeftButton);

        QCOMPARE(tree()->currentItem(), node(37));
        // Seriados and Outros Seriados stay open from the earlier click, and Filmes, never opened,
        // stays closed.
        QVERIFY(node(28)->isExpanded());
        QVERIFY(node(36)->isExpanded());
        QVERIFY(!node(0)->isExpanded());
        click(node(37));
        // The remembered node is still current, so clicking it opens nothing more.
        QCOMPARE(fx->urls.opened.size(), 1);
    }

    void enterInTheIndexPressesNoButton()
    {
        openWithIndex();
        QTest::keyClick(tree(), Qt::Key_Return);
        // Return and Enter in the tree press no button: no box appears and the window stays open.
        QTest::keyClick(tree(), Qt::Key_Enter);
        QVERIFY(fx->messages.shown.isEmpty());
        QVERIFY(fx->window->isVisible());
    }
};

QTEST_MAIN(TestForumIndex)
#include "test_forum_index.moc"
