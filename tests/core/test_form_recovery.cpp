// The forms kept for recovery: saved a short while after a change, on a
// thread of their own, as form files that open as they were; a clear lets
// them go, and later changes are kept again.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include "core/form/form_file.h"
#include "core/form/form_recovery.h"
#include "core/form/memory_form.h"
#include "core/form/recent_forms.h"
#include "core/tabs/tabs.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

class TestFormRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void changeIsSavedAsAFormFileAfterTheDelay();
    void changesWhileASaveIsDueJoinIt();
    void eachChangedTabHasItsFile();
    void clearLetsTheFormsGoAndLaterChangesAreKeptAgain();
    void theSaverGoingAwayLeavesTheFiles();
    void draftsAreTheMembersAlone();
    void formsAnotherUserPlacedAreLeftOut();

private:
    AutoSaver *makeSaver(int delay = 20);
    QString folder() const { return m_dir->filePath(u"recuperacao"_s); }
    FormFile reopened(const QString &sheet) const;

    // Replaced in init before each test; the recovery folder is a subfolder of it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Reset in init before m_dir is replaced, so a saver never outlives the folder it writes into.
    std::unique_ptr<AutoSaver> m_saver;
    // Looked up once when the fixture is built; both tabs must be registered or the dereference
    // fails.
    const TabDef &m_news = *findTab(u"TabSheet1"_s);
    const TabDef &m_movie = *findTab(u"tbs_filmes"_s);
    // Holds the news and movie fields together, so one form serves captures of either tab.
    MemoryForm m_form;
    // Number of capture callbacks and the thread each ran on; they show how many saves happened
    // and where inputs were read.
    int m_captures = 0;
    QList<QThread *> m_captureThreads;
};

// Runs before each test: drops the old saver first, then gives every test an empty folder, a blank
// form and zeroed counters.
void TestFormRecovery::init()
{
    m_saver.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    m_form = MemoryForm(m_news.fields + m_movie.fields);
    m_captures = 0;
    m_captureThreads.clear();
}

// The capture callback counts its calls and records its thread before reading m_form. Tests that
// pass 60000 rely on flush, not the timer, to write.
AutoSaver *TestFormRecovery::makeSaver(int delay)
{
    m_saver = std::make_unique<AutoSaver>(folder(), [this](const TabDef &tab) {
        ++m_captures;
        m_captureThreads.append(QThread::currentThread());
        return captureForm(tab, m_form);
    });
    m_saver->setDelay(delay);
    return m_saver.get();
}

namespace {

// Permission bits via lstat, so symlinks are not followed; 07777 on failure matches none of the
// expected modes, so a missing path fails the comparison.
mode_t modeOf(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 07777;
}

} // namespace

// A parse error is only logged; the default FormFile returned then fails the caller's comparisons.
FormFile TestFormRecovery::reopened(const QString &sheet) const
{
    FormFile file;
    QString error;
    const QByteArray json = testsupport::readBytes(folder() + u'/' + sheet + u".json"_s);
    if (!parseFormFile(json, file, error))
        qWarning() << error;
    return file;
}

void TestFormRecovery::changeIsSavedAsAFormFileAfterTheDelay()
{
    AutoSaver *saver = makeSaver();
    m_form.setText(u"edt_nomenot"_s, u"Manchete do dia"_s);
    m_form.setText(u"mem_conteudonot"_s, u"Primeira linha\r\nSegunda linha\r\n"_s);
    saver->noteChange(m_news);
    // Nothing is on disk right after the change, because the save waits for the delay; QTRY then
    // polls until the file appears.
    QVERIFY(recovery::leftFiles(folder()).isEmpty());
    QTRY_COMPARE(recovery::leftFiles(folder()), QStringList{folder() + u"/TabSheet1.json"_s});
    const FormFile file = reopened(u"TabSheet1"_s);
    QCOMPARE(file.tab, &m_news);
    QCOMPARE(file.form.text(u"edt_nomenot"_s), u"Manchete do dia"_s);
    QCOMPARE(file.form.text(u"mem_conteudonot"_s), u"Primeira linha\r\nSegunda linha\r\n"_s);
    // The inputs are read where the form lives; only the writing moves.
    QCOMPARE(m_captureThreads, QList<QThread *>{QThread::currentThread()});
}

void TestFormRecovery::changesWhileASaveIsDueJoinIt()
{
    // Three changes fall within one 200 delay, so they must produce one capture holding the last
    // text, "Man".
    AutoSaver *saver = makeSaver(200);
    for (const QString &typed : {u"M"_s, u"Ma"_s, u"Man"_s}) {
        m_form.setText(u"edt_nomenot"_s, typed);
        saver->noteChange(m_news);
    }
    QTRY_VERIFY(QFileInfo::exists(folder() + u"/TabSheet1.json"_s));
    // After the flush the capture count is still 1, so no second save was pending.
    saver->flush();
    QCOMPARE(m_captures, 1);
    QCOMPARE(reopened(u"TabSheet1"_s).form.text(u"edt_nomenot"_s), u"Man"_s);
}

void TestFormRecovery::eachChangedTabHasItsFile()
{
    AutoSaver *saver = makeSaver(60000);
    m_form.setText(u"edt_nomenot"_s, u"Notícia"_s);
    saver->noteChange(m_news);
    m_form.setText(u"edt_nomefilme"_s, u"Filme"_s);
    saver->noteChange(m_movie);
    saver->flush();
    QCOMPARE(m_captures, 2);
    QCOMPARE(recovery::leftFiles(folder()).size(), 2);
    QCOMPARE(reopened(u"tbs_filmes"_s).form.text(u"edt_nomefilme"_s), u"Filme"_s);

    // Only the tab that changed again is written again, and is the last written.
    for (const QString &file : recovery::leftFiles(folder())) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadWrite));
        // Backdates both files by 60 seconds so lastWritten can pick the rewritten one even within
        // a coarse timestamp resolution.
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    m_form.setText(u"edt_nomefilme"_s, u"Filme 2"_s);
    saver->noteChange(m_movie);
    saver->flush();
    QCOMPARE(m_captures, 3);
    QCOMPARE(reopened(u"tbs_filmes"_s).form.text(u"edt_nomefilme"_s), u"Filme 2"_s);
    QCOMPARE(recovery::lastWritten(recovery::leftFiles(folder())), folder() + u"/tbs_filmes.json"_s);
}

void TestFormRecovery::clearLetsTheFormsGoAndLaterChangesAreKeptAgain()
{
    AutoSaver *saver = makeSaver(60000);
    m_form.setText(u"edt_nomenot"_s, u"Antes"_s);
    saver->noteChange(m_news);
    saver->flush();
    // A change not saved yet goes with the clear, too.
    m_form.setText(u"edt_nomefilme"_s, u"Pendente"_s);
    saver->noteChange(m_movie);
    // Removes the whole folder and drops the pending movie change; the flush that follows must
    // write nothing.
    saver->clear();
    QVERIFY(!QFileInfo::exists(folder()));
    saver->flush();
    QVERIFY(!QFileInfo::exists(folder()));

    m_form.setText(u"edt_nomenot"_s, u"Depois"_s);
    saver->noteChange(m_news);
    saver->flush();
    QCOMPARE(reopened(u"TabSheet1"_s).form.text(u"edt_nomenot"_s), u"Depois"_s);
}

void TestFormRecovery::theSaverGoingAwayLeavesTheFiles()
{
    AutoSaver *saver = makeSaver();
    m_form.setText(u"edt_nomenot"_s, u"Fica"_s);
    saver->noteChange(m_news);
    saver->flush();
    // Destroying the saver after a flush must leave its file on disk.
    m_saver.reset();
    QCOMPARE(recovery::leftFiles(folder()).size(), 1);
}

// On a system whose homes others may enter, a member's drafts stay theirs:
// with the usual umask, the kept and the recent forms are 0600 in 0700 folders.
void TestFormRecovery::draftsAreTheMembersAlone()
{
    // With umask 022, ordinary creation would give 0644 files and 0755 folders. The umask is
    // restored before any check that could return early.
    const mode_t umaskBefore = ::umask(022);
    AutoSaver *saver = makeSaver();
    m_form.setText(u"edt_nomenot"_s, u"Rascunho"_s);
    saver->noteChange(m_news);
    saver->flush();
    const QString recentFolder = m_dir->filePath(u"recentes"_s);
    // The recent form is written under a TabSheet1 subfolder of recentFolder, whose mode is
    // checked last.
    const QString rememberError = recent::remember(recentFolder, m_news, m_form, QDateTime::currentDateTime());
    ::umask(umaskBefore);
    QCOMPARE(rememberError, QString());
    QCOMPARE(modeOf(folder()), mode_t(0700));
    QCOMPARE(modeOf(folder() + u"/TabSheet1.json"_s), mode_t(0600));
    const QList<recent::Entry> kept = recent::entries(recentFolder, m_news);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(modeOf(kept.first().path), mode_t(0600));
    QCOMPARE(modeOf(recentFolder), mode_t(0700));
    QCOMPARE(modeOf(recentFolder + u"/TabSheet1"_s), mode_t(0700));
}

// A data folder that others can write (a shared XDG_DATA_HOME) may hold forms
// they placed: those are neither offered back nor listed as recent.
void TestFormRecovery::formsAnotherUserPlacedAreLeftOut()
{
    // Handing a file to another owner needs root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        QSKIP("giving a file to another owner needs root");
    constexpr uid_t nobody = 65534;
    const QByteArray film = R"({"tab": "tbs_filmes", "fields": {"edt_nomefilme": "Plantado"}})";
    QVERIFY(QDir().mkpath(folder()));
    const QString planted = folder() + u"/tbs_filmes.json"_s;
    QVERIFY(testsupport::writeBytes(planted, film));
    QVERIFY(::chown(QFile::encodeName(planted).constData(), nobody, nobody) == 0);
    QVERIFY(testsupport::writeBytes(folder() + u"/TabSheet1.json"_s, R"({"tab": "TabSheet1", "fields": {}})"));
    // The file owned by another user is left out; only the one the running user owns is listed.
    QCOMPARE(recovery::leftFiles(folder()), QStringList{folder() + u"/TabSheet1.json"_s});

    const QString recentFolder = m_dir->filePath(u"recentes/tbs_filmes"_s);
    QVERIFY(QDir().mkpath(recentFolder));
    // Named like a recent entry and owned by another user, it must not show up in recent::entries.
    const QString plantedRecent = recentFolder + u"/20260101-000000000-Plantado.json"_s;
    QVERIFY(testsupport::writeBytes(plantedRecent, film));
    QVERIFY(::chown(QFile::encodeName(plantedRecent).constData(), nobody, nobody) == 0);
    QVERIFY(recent::entries(m_dir->filePath(u"recentes"_s), m_movie).isEmpty());
}

QTEST_MAIN(TestFormRecovery)
#include "test_form_recovery.moc"
