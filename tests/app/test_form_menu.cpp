// The "Formulário" menu in the real window: a form file opened fills its tab
// as the member would, a saved form composes the same post, a bad file
// changes nothing.
#include <QAction>
#include <QJsonObject>
#include <QKeySequence>
#include <QMenuBar>
#include <QTabWidget>

#include "app_fixture.h"
#include "core/form/form_file.h"
#include "core/form/form_writer.h"
#include "core/post/generation.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray composed(const TabDef &tab, Form &form)
{
    TopicBuffer buffer;
    const QString failure = composeTopic(tab, form, buffer);
    return failure.isEmpty() ? buffer.bytes() : u"falha: "_s.toUtf8() + failure.toUtf8();
}

} // namespace

class TestFormMenu : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(app.open()); }
    void cleanup() { app.close(); }

    void menuAfterTheOthers();
    void openAndSave_data();
    void openAndSave();
    void badFileLeavesTheFormAlone_data();
    void badFileLeavesTheFormAlone();
    void openingOverTypingAsksFirst();

private:
    void trigger(const QString &action, const QString &file)
    {
        app.files.answers << file;
        app.find<QAction>(action)->trigger();
    }
    QTabWidget *tabs() const { return app.find<QTabWidget>(u"pgc_principal"_s); }

    testsupport::AppFixture app;
};

void TestFormMenu::menuAfterTheOthers()
{
    const QList<QAction *> bar = app.windows->frm_principal->menuBar()->actions();
    QCOMPARE(bar.last()->objectName(), u"mnu_formulario"_s);
    QCOMPARE(bar.at(bar.size() - 2)->objectName(), u"mnu_ajuda"_s);
    QCOMPARE(app.find<QAction>(u"mnu_abrirform"_s)->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(app.find<QAction>(u"mnu_salvarform"_s)->shortcut(), QKeySequence(QKeySequence::Save));
}

// Every tab's golden forms: opened from the Geral tab, the window switches
// to the file's tab and composes the post of the same file in memory; saved
// again, the file composes that post too.
void TestFormMenu::openAndSave_data()
{
    QTest::addColumn<QString>("path");
    for (const TabDef *tab : contentTabs()) {
        const QDir sheet(QStringLiteral(ROZEVUZ_TEST_DATA) + u'/' + tab->sheetName);
        for (const QString &name : sheet.entryList({u"*.json"_s}, QDir::Files))
            QTest::newRow(qPrintable(tab->sheetName + u'/' + name)) << sheet.filePath(name);
    }
}

void TestFormMenu::openAndSave()
{
    QFETCH(QString, path);
    FormFile expected;
    QString error;
    QVERIFY2(parseFormFile(readAll(path), expected, error), qPrintable(error));
    WidgetForm &window = app.windows->frm_principal->form();
    for (const FieldDef &general : generalFields())
        expected.form.setText(general.name, window.text(general.name));

    trigger(u"mnu_abrirform"_s, path);
    QVERIFY(app.messages.shown.isEmpty());
    QCOMPARE(tabs()->currentIndex(), expected.tab->index);
    // Opening clears the tab first: a field with a reset text of its own
    // shows that text where the file leaves it out.
    QJsonObject opened = formFields(*expected.tab, window);
    QJsonObject parsed = formFields(*expected.tab, expected.form);
    for (const FieldDef &f : expected.tab->fields) {
        if (f.resetText) {
            opened.remove(f.name);
            parsed.remove(f.name);
        }
    }
    QCOMPARE(opened, parsed);

    const QString saved = app.path(u"salvo.json"_s);
    trigger(u"mnu_salvarform"_s, saved);
    FormFile reopened;
    QVERIFY2(parseFormFile(readAll(saved), reopened, error), qPrintable(error));
    for (const FieldDef &general : generalFields())
        reopened.form.setText(general.name, window.text(general.name));
    const QByteArray post = composed(*expected.tab, expected.form);
    QCOMPARE(composed(*reopened.tab, reopened.form), post);
    QCOMPARE(composed(*expected.tab, window), post);
}

void TestFormMenu::badFileLeavesTheFormAlone_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("named");
    QTest::newRow("not json") << "{\"tab\": "_ba << u"JSON"_s;
    QTest::newRow("unknown tab") << R"({"tab": "TabSheet99", "fields": {}})"_ba << u"TabSheet99"_s;
    QTest::newRow("unknown control")
        << R"({"tab": "TabSheet1", "fields": {"edt_nomenot": "x", "edt_naoexiste": "y"}})"_ba
        << u"edt_naoexiste"_s;
}

void TestFormMenu::badFileLeavesTheFormAlone()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, named);
    const QString good = QStringLiteral(ROZEVUZ_TEST_DATA) + u"/tbs_filmes/full.json"_s;
    trigger(u"mnu_abrirform"_s, good);
    const TabDef &movie = *findTab(u"tbs_filmes"_s);
    const TabDef &news = *findTab(u"TabSheet1"_s);
    WidgetForm &window = app.windows->frm_principal->form();
    const QJsonObject movieBefore = formFields(movie, window);
    const int tabBefore = tabs()->currentIndex();

    const QString bad = app.path(u"ruim.json"_s);
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
    file.close();
    trigger(u"mnu_abrirform"_s, bad);

    QCOMPARE(app.messages.shown.size(), 1);
    QCOMPARE(app.messages.shown.first().icon, MessageIcon::Error);
    QVERIFY2(app.messages.shown.first().text.contains(named), qPrintable(app.messages.shown.first().text));
    QCOMPARE(tabs()->currentIndex(), tabBefore);
    QCOMPARE(formFields(movie, window), movieBefore);
    tabs()->setCurrentIndex(news.index);
    QCOMPARE(window.text(u"edt_nomenot"_s), QString());
}

// A form opened over what the member typed and kept nowhere asks first, with
// "Cancelar" as the safe answer; an untouched, saved or generated tab does not.
void TestFormMenu::openingOverTypingAsksFirst()
{
    const QString full = testsupport::dataPath(u"tbs_filmes/full.json"_s);
    trigger(u"mnu_abrirform"_s, full);
    QVERIFY(app.messages.shown.isEmpty()); // the tab was never shown
    WidgetForm &window = app.windows->frm_principal->form();
    trigger(u"mnu_abrirform"_s, full);
    QVERIFY(app.messages.shown.isEmpty()); // as opened, nothing new typed

    window.setText(u"edt_nomefilme"_s, u"Digitado agora"_s);
    trigger(u"mnu_abrirform"_s, full);
    QCOMPARE(app.messages.shown.size(), 1);
    QCOMPARE(app.messages.shown.first().icon, MessageIcon::Question);
    QCOMPARE(window.text(u"edt_nomefilme"_s), u"Digitado agora"_s); // no answer is "Cancelar"

    app.messages.answers = {true};
    trigger(u"mnu_abrirform"_s, full);
    QCOMPARE(app.messages.shown.size(), 2);
    QVERIFY(window.text(u"edt_nomefilme"_s) != u"Digitado agora"_s);

    window.setText(u"edt_nomefilme"_s, u"Digitado e salvo"_s);
    trigger(u"mnu_salvarform"_s, app.path(u"salvo.json"_s));
    trigger(u"mnu_abrirform"_s, full);
    QCOMPARE(app.messages.shown.size(), 2);
}

QTEST_MAIN(TestFormMenu)
#include "test_form_menu.moc"
