// The main window keeps what the member types for recovery and, in the next
// session, offers it back once: Yes fills the tabs as they were, No lets the
// forms go. A clean end lets them go too; a session that never offered them
// leaves them alone.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <unistd.h>

#include "app_fixture.h"
#include "core/form/form_recovery.h"
#include "core/tabs/tabs.h"

using namespace Qt::StringLiterals;

class TestFormRecoveryWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_app.close(); }
    void typedFormsComeBack_data();
    void typedFormsComeBack();
    void unreadableFileIsSetAsideAndTheRestComesBack();
    void onlyTheTabsTheQuestionNamesAreFilled();
    void cleanEndLetsTheFormsGo();
    void clearedTabIsNotOffered();
    void sessionThatNeverOfferedLeavesThem();

private:
    // A session's start as the program makes it, on `folder`.
    void startSession(const QString &folder);
    // What a crash leaves: the folder as it stands, kept from the clean end.
    QString keepAsCrashWould(const QString &folder);
    void typeInto(const QString &sheet, const QString &control, const QString &text);
    WidgetForm &form() { return m_app.windows->frm_principal->form(); }
    // Each test's own: the fixture's folder lasts the whole run.
    QString freshFolder() { return m_app.path(u"recuperacao-"_s + QString::number(++m_folders)); }
    QTabWidget *tabs() { return m_app.find<QTabWidget>(u"pgc_principal"_s); }

    testsupport::AppFixture m_app;
    int m_folders = 0;
};

void TestFormRecoveryWindow::init()
{
    QVERIFY(m_app.open());
}

void TestFormRecoveryWindow::startSession(const QString &folder)
{
    m_app.windows->frm_principal->keepFormsForRecovery(folder);
    m_app.windows->frm_principal->offerRecovery();
}

QString TestFormRecoveryWindow::keepAsCrashWould(const QString &folder)
{
    m_app.windows->frm_principal->autoSaver()->flush();
    const QString crashed = folder + u"-crash"_s;
    QDir().mkpath(crashed);
    for (const QString &file : recovery::leftFiles(folder)) {
        QFile copy(crashed + u'/' + QFileInfo(file).fileName());
        QFile::copy(file, copy.fileName());
        // Which was written last tells which tab the member was on.
        copy.open(QIODevice::ReadWrite);
        copy.setFileTime(QFileInfo(file).lastModified(), QFileDevice::FileModificationTime);
    }
    return crashed;
}

void TestFormRecoveryWindow::typeInto(const QString &sheet, const QString &control, const QString &text)
{
    tabs()->setCurrentIndex(findTab(sheet)->index);
    QWidget *field = m_app.find<QWidget>(control);
    field->setFocus();
    QTest::keyClicks(field, text);
}

void TestFormRecoveryWindow::typedFormsComeBack_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestFormRecoveryWindow::typedFormsComeBack()
{
    QFETCH(bool, restore);
    const QString folder = freshFolder();
    startSession(folder);
    QVERIFY(m_app.messages.shown.isEmpty()); // nothing left: nothing asked
    typeInto(u"tbs_filmes"_s, u"edt_nomefilme"_s, u"Filme que nao se perde"_s);
    typeInto(u"tbs_filmes"_s, u"mem_sinopsefilme"_s, u"Linha um"_s);
    QTest::keyClick(m_app.find<QWidget>(u"mem_sinopsefilme"_s), Qt::Key_Return);
    QTest::keyClicks(m_app.find<QWidget>(u"mem_sinopsefilme"_s), u"Linha dois"_s);
    // The news, written after the movie, is what the member was on.
    m_app.windows->frm_principal->autoSaver()->flush();
    typeInto(u"TabSheet1"_s, u"edt_nomenot"_s, u"Noticia"_s);
    const QString crashed = keepAsCrashWould(folder);
    QCOMPARE(recovery::leftFiles(crashed).size(), 2);

    QVERIFY(m_app.open());
    m_app.messages.answers = {restore};
    startSession(crashed);
    QCOMPARE(m_app.messages.shown.size(), 1);
    QCOMPARE(m_app.messages.shown.first().icon, MessageIcon::Question);
    QVERIFY(m_app.messages.shown.first().text.contains(u"(Filmes, Notícias)"_s));
    if (!restore) {
        QVERIFY(recovery::leftFiles(crashed).isEmpty());
        tabs()->setCurrentIndex(findTab(u"tbs_filmes"_s)->index);
        QCOMPARE(form().text(u"edt_nomefilme"_s), QString());
        return;
    }
    QCOMPARE(form().text(u"edt_nomefilme"_s), u"Filme que nao se perde"_s);
    QCOMPARE(form().text(u"mem_sinopsefilme"_s), u"Linha um\r\nLinha dois"_s);
    QCOMPARE(form().text(u"edt_nomenot"_s), u"Noticia"_s);
    // The tab written last is the one in front.
    QCOMPARE(tabs()->currentIndex(), findTab(u"TabSheet1"_s)->index);
    // Asked once a session.
    m_app.windows->frm_principal->offerRecovery();
    QCOMPARE(m_app.messages.shown.size(), 1);
}

// A tab changed and then cleared is back at its opening state: nothing to
// bring back, so it is not offered.
void TestFormRecoveryWindow::clearedTabIsNotOffered()
{
    const QString folder = freshFolder();
    startSession(folder);
    typeInto(u"tbs_filmes"_s, u"edt_nomefilme"_s, u"Apagado depois"_s);
    m_app.windows->frm_principal->autoSaver()->flush();
    QTest::mouseClick(m_app.find<QWidget>(findTab(u"tbs_filmes"_s)->clearButton), Qt::LeftButton);
    typeInto(u"TabSheet1"_s, u"edt_nomenot"_s, u"Noticia"_s);
    const QString crashed = keepAsCrashWould(folder);
    QCOMPARE(recovery::leftFiles(crashed).size(), 2);

    QVERIFY(m_app.open());
    m_app.messages.answers = {true};
    startSession(crashed);
    QCOMPARE(m_app.messages.shown.size(), 1);
    QVERIFY2(m_app.messages.shown.first().text.contains(u"(Notícias)"_s), qPrintable(m_app.messages.shown.first().text));
    QCOMPARE(form().text(u"edt_nomenot"_s), u"Noticia"_s);
}

void TestFormRecoveryWindow::unreadableFileIsSetAsideAndTheRestComesBack()
{
    const QString folder = freshFolder();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(testsupport::writeBytes(folder + u"/tbs_seriados.json"_s, "{\"tab\": \"tbs_seriados\", \"fiel"));
    QVERIFY(testsupport::writeBytes(folder + u"/TabSheet1.json"_s,
                                    R"({"tab": "TabSheet1", "fields": {"edt_nomenot": "Salva"}})"));
    m_app.messages.answers = {true};
    startSession(folder);
    QCOMPARE(m_app.messages.shown.size(), 2);
    const auto &warning = m_app.messages.shown.last();
    QCOMPARE(warning.icon, MessageIcon::Warning);
    QVERIFY2(warning.text.contains(u"tbs_seriados.json.ilegivel"_s), qPrintable(warning.text));
    QVERIFY(QFileInfo::exists(folder + u"/tbs_seriados.json.ilegivel"_s));
    QCOMPARE(form().text(u"edt_nomenot"_s), u"Salva"_s);
}

// The question names the tabs by the files' names: a news file that holds a
// movie form does not fill the movie tab, and a file of another owner (placed
// in a shared data folder) is neither named nor read.
void TestFormRecoveryWindow::onlyTheTabsTheQuestionNamesAreFilled()
{
    const QString folder = freshFolder();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(testsupport::writeBytes(folder + u"/TabSheet1.json"_s,
                                    R"({"tab": "tbs_filmes", "fields": {"edt_nomefilme": "Disfarçado"}})"));
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        const QString planted = folder + u"/tbs_filmes.json"_s;
        QVERIFY(testsupport::writeBytes(planted, R"({"tab": "tbs_filmes", "fields": {"edt_nomefilme": "Plantado"}})"));
        constexpr uid_t nobody = 65534;
        QVERIFY(::chown(QFile::encodeName(planted).constData(), nobody, nobody) == 0);
    }
    m_app.messages.answers = {true};
    startSession(folder);
    QVERIFY(!m_app.messages.shown.isEmpty());
    QVERIFY2(m_app.messages.shown.first().text.contains(u"(Notícias)"_s), qPrintable(m_app.messages.shown.first().text));
    tabs()->setCurrentIndex(findTab(u"tbs_filmes"_s)->index);
    QCOMPARE(form().text(u"edt_nomefilme"_s), QString());
    QCOMPARE(m_app.messages.shown.size(), 2);
    QCOMPARE(m_app.messages.shown.last().icon, MessageIcon::Warning);
    QVERIFY2(m_app.messages.shown.last().text.contains(u"TabSheet1.json"_s), qPrintable(m_app.messages.shown.last().text));
    if (!asRoot)
        QSKIP("the file of another owner needs root; the rest was checked");
}

void TestFormRecoveryWindow::cleanEndLetsTheFormsGo()
{
    const QString folder = freshFolder();
    startSession(folder);
    typeInto(u"TabSheet1"_s, u"edt_nomenot"_s, u"Some no fim"_s);
    // Within about a second, with no call to hurry it.
    QTRY_COMPARE_WITH_TIMEOUT(recovery::leftFiles(folder).size(), 1, 5000);
    m_app.close();
    QVERIFY2(!QFileInfo::exists(folder), qPrintable(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden).join(u' ')));
}

void TestFormRecoveryWindow::sessionThatNeverOfferedLeavesThem()
{
    const QString folder = freshFolder();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(testsupport::writeBytes(folder + u"/TabSheet1.json"_s,
                                    R"({"tab": "TabSheet1", "fields": {"edt_nomenot": "Da queda"}})"));
    m_app.windows->frm_principal->keepFormsForRecovery(folder);
    // Changes before the offer would write over what is left.
    typeInto(u"TabSheet1"_s, u"edt_nomenot"_s, u"Novo"_s);
    m_app.windows->frm_principal->autoSaver()->flush();
    m_app.close();
    QVERIFY(testsupport::readBytes(folder + u"/TabSheet1.json"_s).contains("Da queda"));
}

QTEST_MAIN(TestFormRecoveryWindow)
#include "test_form_recovery_window.moc"
