// Every registered tab in the real main window: its page is built from its
// table in tab order, every golden post comes out of the window byte for byte
// as it comes out of the compose command's form, breaking each required field
// highlights exactly that field, and "Limpar Campos" brings back the opening
// state. A new tab is covered by its table and its golden files alone.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTest>

#include "app/widget_form.h"
#include "app_fixture.h"
#include "core/form/field_def.h"
#include "core/post/field_tests.h"
#include "core/form/form_file.h"
#include "core/post/generation.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"
#include "modal_closer.h"
#include "page_checks.h"
#include "ui/colors.h"

using namespace Qt::StringLiterals;

namespace {

QJsonObject fieldsOf(const QString &formFile)
{
    return QJsonDocument::fromJson(testsupport::readBytes(formFile)).object().value(u"fields").toObject();
}

// Makes a field fail its check the way a member most easily gets it wrong.
void breakField(Form &form, const FieldDef &field, FieldTest test)
{
    switch (test) {
    case FieldTest::Filled:
    case FieldTest::MemoFilled: form.setText(field.name, {}); break;
    case FieldTest::FirstLineFilled: form.setText(field.name, u"\r\nSó na segunda linha"_s); break;
    case FieldTest::AddressFilled: form.setText(field.name, u"http://"_s); break;
    // An item's text typed by hand is no choice.
    case FieldTest::Chosen: form.setText(field.name, field.items.value(0)); break;
    case FieldTest::Checked: form.setChecked(field.name, false); break;
    case FieldTest::NotPlaceholder: form.setSelectedIndex(field.name, 0); break;
    }
}

// What the member sees of every control of the tab.
QStringList snapshot(const TabDef &tab, const WidgetForm &form)
{
    QStringList values;
    for (const FieldDef &f : tab.fields) {
        // What the reset leaves as it is, it may leave changed; a reset text
        // is the tab's own test to check.
        if (f.keptOnReset || f.resetText)
            continue;
        // A label's caption is for a reaction to set before it shows it.
        if (f.kind == FieldKind::Label) {
            values.append(f.name + (form.isVisible(f.name) ? u" shown"_s : u" hidden"_s));
            continue;
        }
        // A list that a reaction fills keeps what the last one gave it.
        const bool filledByReaction = f.kind == FieldKind::Combo && f.items.isEmpty();
        const QString index = filledByReaction ? QString() : QString::number(form.selectedIndex(f.name));
        values.append(f.name + u'=' + form.text(f.name) + u'#' + index
                      + (form.isChecked(f.name) ? u" on"_s : u" off"_s)
                      + (form.isVisible(f.name) ? u" shown"_s : u" hidden"_s) + u" w"_s
                      + QString::number(form.width(f.name)) + u" x"_s + QString::number(form.left(f.name)));
    }
    return values;
}

// Empty when the page and each of its group boxes hold their visible
// controls uncut and apart; otherwise what is wrong.
QString layoutProblem(QWidget *page)
{
    QString problem = testsupport::pageLayoutProblem(page);
    for (QGroupBox *box : page->findChildren<QGroupBox *>()) {
        if (problem.isEmpty() && box->isVisible())
            problem = testsupport::pageLayoutProblem(box);
    }
    return problem;
}

void addTabRows()
{
    QTest::addColumn<QString>("sheet");
    for (const TabDef *tab : contentTabs())
        QTest::newRow(qPrintable(tab->sheetName)) << tab->sheetName;
}

} // namespace

class TestTabPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_app.close(); }
    void pageFollowsTheTable_data() { addTabRows(); }
    void pageFollowsTheTable();
    void everyNameATabUsesExistsInTheWindow_data() { addTabRows(); }
    void everyNameATabUsesExistsInTheWindow();
    void goldenPostsThroughBothForms_data();
    void goldenPostsThroughBothForms();
    void eachRequiredFieldIsHighlightedAlone_data() { addTabRows(); }
    void eachRequiredFieldIsHighlightedAlone();
    void clearButtonBringsBackTheOpeningState_data() { addTabRows(); }
    void clearButtonBringsBackTheOpeningState();

private:
    QWidget *showTab(const TabDef &tab);
    void applyForm(const TabDef &tab, const QString &formFile);
    WidgetForm &form() { return m_app.windows->frm_principal->form(); }

    testsupport::AppFixture m_app;
};

void TestTabPages::init()
{
    QVERIFY(m_app.open());
}

QWidget *TestTabPages::showTab(const TabDef &tab)
{
    auto *tabs = m_app.find<QTabWidget>(u"pgc_principal"_s);
    tabs->setCurrentIndex(tab.index);
    return tabs->currentWidget();
}

// The form file's fields as the member would fill them, over Geral's
// settings emptied first, as the compose command starts from them.
void TestTabPages::applyForm(const TabDef &tab, const QString &formFile)
{
    for (const FieldDef &f : generalFields())
        form().setText(f.name, {});
    applyFormFields(tab, form(), fieldsOf(formFile));
}

void TestTabPages::pageFollowsTheTable()
{
    QFETCH(QString, sheet);
    const TabDef &tab = *findTab(sheet);
    QWidget *page = showTab(tab);
    QCOMPARE(page->objectName(), sheet);
    QStringList inputs;
    for (const FieldDef &f : tab.fields) {
        QWidget *control = page->findChild<QWidget *>(f.name);
        QVERIFY2(control, qPrintable(f.name));
        QCOMPARE(control->isHidden(), f.hidden);
        if (isInputKind(f.kind))
            inputs.append(f.name);
    }
    // The Tab key visits the inputs in the table's order.
    QStringList visited;
    QWidget *w = page->findChild<QWidget *>(inputs.first());
    for (int guard = 0; guard < 400 && visited.size() < inputs.size(); ++guard, w = w->nextInFocusChain()) {
        if (inputs.contains(w->objectName()) && !visited.contains(w->objectName()))
            visited.append(w->objectName());
    }
    QCOMPARE(visited, inputs);
}

void TestTabPages::everyNameATabUsesExistsInTheWindow()
{
    QFETCH(QString, sheet);
    const TabDef &tab = *findTab(sheet);
    showTab(tab);
    form().setStrict(true);
    applyForm(tab, testsupport::dataPath(sheet + u"/full.json"_s));
    for (const FieldDef &f : tab.fields) {
        reactToControl(tab, form(), f.name);
        runExitHandler(tab, form(), f.name);
    }
    TopicBuffer buffer;
    composeTopic(tab, form(), buffer);
    resetTab(tab, form());
    QStringList unknown = form().unknownNames();
    // Controls of tabs not built yet are no misspelling.
    for (const QString &foreign : tab.foreignExitTargets())
        unknown.removeAll(foreign);
    form().setStrict(false);
    QCOMPARE(unknown, QStringList());
}

void TestTabPages::goldenPostsThroughBothForms_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("formFile");
    for (const TabDef *tab : contentTabs()) {
        const QDir folder(testsupport::dataPath(tab->sheetName));
        for (const QString &name : folder.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
            QTest::newRow(qPrintable(tab->sheetName + u'/' + name)) << tab->sheetName << folder.filePath(name);
        }
    }
}

void TestTabPages::goldenPostsThroughBothForms()
{
    QFETCH(QString, sheet);
    QFETCH(QString, formFile);
    const QByteArray golden = testsupport::readBytes(formFile.chopped(5) + u".txt"_s);
    QVERIFY(!golden.isEmpty());

    FormFile file;
    QString error;
    QVERIFY2(parseFormFile(testsupport::readBytes(formFile), file, error), qPrintable(error));
    TopicBuffer buffer;
    QCOMPARE(composeTopic(*file.tab, file.form, buffer), QString());
    QCOMPARE(buffer.bytes(), golden);

    const TabDef &tab = *findTab(sheet);
    QWidget *page = showTab(tab);
    applyForm(tab, formFile);
    testsupport::ModalCloser closer;
    QTest::mouseClick(page->findChild<QAbstractButton *>(tab.generateButton), Qt::LeftButton);
    QCOMPARE(closer.seen, QStringList{u"frm_codigos"_s});
    QCOMPARE(testsupport::readBytes(m_app.path(u"tempcod.txt"_s)), golden);
}

void TestTabPages::eachRequiredFieldIsHighlightedAlone()
{
    QFETCH(QString, sheet);
    const TabDef &tab = *findTab(sheet);
    QWidget *page = showTab(tab);
    const QString full = testsupport::dataPath(sheet + u"/full.json"_s);
    for (const RequiredField &r : tab.required) {
        applyForm(tab, full);
        if (r.onlyIf && !r.onlyIf(form()))
            continue;
        breakField(form(), *tab.field(r.name), r.test);
        // A list with no items yet (the portal's type list of a topic with
        // no type) cannot be made to fail.
        if (passes(form(), r.name, r.test))
            continue;
        testsupport::ModalCloser closer;
        QTest::mouseClick(page->findChild<QAbstractButton *>(tab.generateButton), Qt::LeftButton);
        QVERIFY2(closer.seen.isEmpty(), qPrintable(r.name));
        QVERIFY2(!QFile::exists(m_app.path(u"tempcod.txt"_s)), qPrintable(r.name));
        for (const FieldDef &f : tab.fields) {
            QWidget *control = page->findChild<QWidget *>(f.name);
            QVERIFY2(isHighlighted(control) == (f.name == r.name), qPrintable(r.name + u" / "_s + f.name));
        }
        QCOMPARE(QApplication::focusWidget(), page->findChild<QWidget *>(r.name));
        QVERIFY2(testsupport::paintedSkyBlue(page->findChild<QWidget *>(r.name)), qPrintable(r.name));
        form().unhighlight(r.name);
    }
}

void TestTabPages::clearButtonBringsBackTheOpeningState()
{
    QFETCH(QString, sheet);
    const TabDef &tab = *findTab(sheet);
    QWidget *page = showTab(tab);
    QWidget *window = m_app.windows->frm_principal;
    const QStringList opening = snapshot(tab, form());
    QCOMPARE(layoutProblem(page), QString());
    QVERIFY(testsupport::saveShot(window, sheet + u"-untouched"_s));
    applyForm(tab, testsupport::dataPath(sheet + u"/full.json"_s));
    QVERIFY(snapshot(tab, form()) != opening);
    QCOMPARE(layoutProblem(page), QString());
    QVERIFY(testsupport::saveShot(window, sheet + u"-filled"_s));
    QTest::mouseClick(page->findChild<QAbstractButton *>(tab.clearButton), Qt::LeftButton);
    const QStringList after = snapshot(tab, form());
    QCOMPARE(layoutProblem(page), QString());
    QVERIFY(testsupport::saveShot(window, sheet + u"-cleared"_s));
    // Widths and places of hidden controls are the next reaction's to set.
    const auto withoutGeometry = [](const QString &state) { return state.left(state.lastIndexOf(u" w")); };
    for (qsizetype i = 0; i < opening.size(); ++i) {
        if (opening.at(i).contains(u" hidden"))
            QCOMPARE(withoutGeometry(after.at(i)), withoutGeometry(opening.at(i)));
        else
            QCOMPARE(after.at(i), opening.at(i));
    }
    const QString focusTarget = tab.resetFocus.isEmpty() ? tab.fields.first().name : tab.resetFocus;
    QCOMPARE(QApplication::focusWidget(), page->findChild<QWidget *>(focusTarget));
}

QTEST_MAIN(TestTabPages)
#include "test_tab_pages.moc"
