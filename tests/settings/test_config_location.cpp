// Where config.ini lives: beside the executable for portable use, in the
// member's configuration folder for an installed program. Both places are
// temporary folders here; the real home folder is never touched.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/files/config_location.h"
#include "core/files/settings.h"
#include "file_helpers.h"

using namespace Qt::StringLiterals;

namespace {

// Folders need the execute bits as well as read to be entered and listed; writableFolder adds only
// the owner's write bit on top.
constexpr auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr auto readOnlyFolder = readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
constexpr auto writableFolder = readOnlyFolder | QFile::WriteOwner;

// The two contents differ, so a test can tell whether the member's file was seeded from the system
// file or kept as it was.
const QByteArray systemBytes = "; system-wide\r\n[config]\r\ngrupo=Grupo da casa\r\nnick=\r\n"_ba;
const QByteArray memberBytes = "[config]\r\nnick=membro\r\n"_ba;

} // namespace

class TestConfigLocation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chosenPlace_data();
    void chosenPlace();
    void savingAfterSeedingLeavesTheSystemFileAlone();

private:
    // Each test builds its bin and home trees under this one temporary root.
    QTemporaryDir m_root;
    QString executableDir() const { return m_root.filePath(u"bin"_s); }
    // Deeper than the root and missing at first, like a first run's ~/.config/<app>.
    QString userDir() const { return m_root.filePath(u"home/.config/rozevuz"_s); }
    QString besideFile() const { return QDir(executableDir()).filePath(u"config.ini"_s); }
    QString userFile() const { return QDir(userDir()).filePath(u"config.ini"_s); }
    ConfigPlaces places() const { return {executableDir(), userDir()}; }
};

void TestConfigLocation::init()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath(u"bin"_s));
}

// The path override is cleared and write bits are given back first, because a test may leave bin
// or its config.ini read-only and the removals below need to change that folder.
void TestConfigLocation::cleanup()
{
    setConfigFilePath({});
    QFile::setPermissions(executableDir(), writableFolder);
    QFile::setPermissions(besideFile(), readOnly | QFile::WriteOwner);
    QDir(executableDir()).removeRecursively();
    QDir(m_root.filePath(u"home"_s)).removeRecursively();
}

void TestConfigLocation::chosenPlace_data()
{
    // Each row gives the bin folder's writability, the file beside the executable and its
    // writability, and the member's file. It also gives whether the choice falls beside the
    // executable and what the member's file holds afterwards.
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QByteArray>("beside"); // null: no file beside the executable
    QTest::addColumn<bool>("besideWritable");
    QTest::addColumn<QByteArray>("member"); // null: no file in the member's folder
    QTest::addColumn<bool>("usesBeside");
    QTest::addColumn<QByteArray>("memberAfter");

    const QByteArray none;
    // A writable bin folder picks the file beside the executable even when none exists yet. In a
    // read-only folder, a writable file there still wins. Otherwise the member's folder is chosen,
    // and the system file is copied there only when the member has none.
    QTest::newRow("writable folder without a file") << true << none << true << none << true << none;
    QTest::newRow("writable folder wins over the member's file")
        << true << systemBytes << true << memberBytes << true << memberBytes;
    QTest::newRow("writable file in a read-only folder") << false << systemBytes << true << none << true << none;
    QTest::newRow("read-only folder, no system file") << false << none << false << none << false << none;
    QTest::newRow("read-only folder, system file seeds the member's")
        << false << systemBytes << false << none << false << systemBytes;
    QTest::newRow("read-only folder, the member's file is kept")
        << false << systemBytes << false << memberBytes << false << memberBytes;
    QTest::newRow("read-only folder, the member's file alone")
        << false << none << false << memberBytes << false << memberBytes;
}

void TestConfigLocation::chosenPlace()
{
    QFETCH(bool, folderWritable);
    QFETCH(QByteArray, beside);
    QFETCH(bool, besideWritable);
    QFETCH(QByteArray, member);
    QFETCH(bool, usesBeside);
    QFETCH(QByteArray, memberAfter);

    // The null array from the rows means no file at all, which is why isNull is tested and not
    // isEmpty.
    if (!beside.isNull()) {
        putFile(besideFile(), beside);
        QVERIFY(QFile::setPermissions(besideFile(), besideWritable ? readOnly | QFile::WriteOwner : readOnly));
    }
    if (!member.isNull()) {
        QVERIFY(QDir().mkpath(userDir()));
        putFile(userFile(), member);
    }
    // The folder's permissions are set last because the file above has to be created inside it
    // first.
    QVERIFY(QFile::setPermissions(executableDir(), folderWritable ? writableFolder : readOnlyFolder));

    QCOMPARE(locateConfigFile(places()), usesBeside ? besideFile() : userFile());

    // The file beside the executable is never written by the choice.
    QCOMPARE(fileBytes(besideFile()), beside);
    // Existence is checked on its own, because fileBytes gives an empty array both for a missing
    // file and for an empty one.
    QCOMPARE(QFile::exists(userFile()), !memberAfter.isNull());
    QCOMPARE(fileBytes(userFile()), memberAfter);
}

void TestConfigLocation::savingAfterSeedingLeavesTheSystemFileAlone()
{
    putFile(besideFile(), systemBytes);
    QVERIFY(QFile::setPermissions(besideFile(), readOnly));
    QVERIFY(QFile::setPermissions(executableDir(), readOnlyFolder));
    // Both the folder and the file beside the executable are read-only, so the member's file is
    // chosen and seeded from the system bytes.
    setConfigFilePath(locateConfigFile(places()));

    // writeGeneralSettings returns an empty string when the save succeeds.
    QCOMPARE(writeGeneralSettings({u"Outro"_s, u"http://i/g.png"_s, u"bob"_s}), QString());

    QCOMPARE(fileBytes(besideFile()), systemBytes);
    // The seeded copy keeps the system comment and order. grupo and nick are replaced in place,
    // and imggrupo is appended after the section's last line.
    QCOMPARE(fileBytes(userFile()), "; system-wide\r\n[config]\r\ngrupo=Outro\r\nnick=bob\r\nimggrupo=http://i/g.png\r\n"_ba);
    // Now that the member's file exists, locating again still chooses it.
    QCOMPARE(locateConfigFile(places()), userFile());
    QCOMPARE(readGeneralSettings().nick, u"bob"_s);
}

QTEST_GUILESS_MAIN(TestConfigLocation)
#include "test_config_location.moc"
