// The main window from the keyboard: Enter on a focused button presses it,
// as Space does, and Tab goes along each tab's foot row ("Capturas do
// vídeo...", "Buscar dados...", "Gerar Códigos", "Limpar Campos" and any
// button placed there) from left to right, after the page's fields.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include "app_fixture.h"
#include "modal_closer.h"
#include "registered_tab.h"
#include "ui/colors.h"

using namespace Qt::StringLiterals;

namespace {

// The page's controls that take the focus in the foot row, left to right.
QList<QWidget *> footRow(const TabDef &tab, QWidget *page)
{
    QList<QWidget *> row;
    for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const int middle = child->geometry().center().y();
        if (child->isVisible() && (child->focusPolicy() & Qt::TabFocus) && middle >= tab.footTop
            && middle < tab.footTop + 28)
            row.append(child);
    }
    std::sort(row.begin(), row.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    return row;
}

QStringList namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (QWidget *w : widgets)
        names.append(w->objectName());
    return names;
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

    testsupport::AppFixture m_app;

private slots:
    void init() { QVERIFY(m_app.open()); }
    void cleanup() { m_app.close(); }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    // "Limpar Campos" by Enter clears the form; "Gerar Códigos" by Enter
    // generates (an empty form: the check paints the field it fails on, and no
    // codes window opens).
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        const TabDef &tab = testsupport::registeredTab(u"TabSheet1"_s);
        QWidget *page = m_app.showTab(tab.sheetName);
        auto *title = page->findChild<QLineEdit *>(u"edt_nomenot"_s);
        QTest::keyClicks(title, u"Uma noticia"_s);

        auto *clear = page->findChild<QPushButton *>(tab.clearButton);
        clear->setFocus(Qt::TabFocusReason);
        QSignalSpy cleared(clear, &QPushButton::clicked);
        QTest::keyClick(clear, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QTRY_COMPARE(cleared.size(), 1);
        QCOMPARE(title->text(), QString());

        auto *generate = page->findChild<QPushButton *>(tab.generateButton);
        generate->setFocus(Qt::TabFocusReason);
        QSignalSpy generated(generate, &QPushButton::clicked);
        testsupport::ModalCloser closer;
        QTest::keyClick(generate, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QTRY_COMPARE(generated.size(), 1);
        // The check failed on a field, which is painted and given the focus.
        QWidget *failed = QApplication::focusWidget();
        QVERIFY(failed && failed != generate);
        QVERIFY2(isHighlighted(failed), qPrintable(failed->objectName()));
        QVERIFY(closer.seen.isEmpty());
    }

    // Enter with a modifier is not a press: Ctrl+Enter stays free.
    void enterWithAModifierPressesNothing()
    {
        const TabDef &tab = testsupport::registeredTab(u"TabSheet1"_s);
        QWidget *page = m_app.showTab(tab.sheetName);
        auto *clear = page->findChild<QPushButton *>(tab.clearButton);
        clear->setFocus(Qt::TabFocusReason);
        QSignalSpy cleared(clear, &QPushButton::clicked);
        QTest::keyClick(clear, Qt::Key_Return, Qt::ControlModifier);
        QTest::qWait(250);
        QCOMPARE(cleared.size(), 0);
    }

    void tabGoesAlongTheFootRowLeftToRight_data() { testsupport::addTabRows(); }

    void tabGoesAlongTheFootRowLeftToRight()
    {
        QFETCH(QString, sheet);
        const TabDef &tab = testsupport::registeredTab(sheet);
        QWidget *page = m_app.showTab(sheet);
        const QList<QWidget *> row = footRow(tab, page);
        QVERIFY2(row.size() >= 2, qPrintable(namesOf(row).join(u' ')));
        QCOMPARE(row.last()->objectName(), tab.clearButton);

        row.first()->setFocus(Qt::TabFocusReason);
        QList<QWidget *> reached{QApplication::focusWidget()};
        for (qsizetype i = 1; i < row.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.append(QApplication::focusWidget());
        }
        QCOMPARE(namesOf(reached), namesOf(row));

        // Back from the row's first button: a field of the page above the row.
        row.first()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row.first(), Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget *before = QApplication::focusWidget();
        QVERIFY(before);
        QVERIFY2(page->isAncestorOf(before) && !row.contains(before) && before->mapTo(page, QPoint(0, 0)).y() < tab.footTop,
                 qPrintable(before->objectName()));
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
