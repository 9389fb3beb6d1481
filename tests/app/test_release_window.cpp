// "Ler arquivos..." in the main window: the button on every release tab, the
// form menu's items, a folder dropped on the tab, the per-field choice with
// what the files say, the fill and its undo.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QProgressDialog>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

#include "app/gerador.h"
#include "app/release_reading.h"
#include "app_fixture.h"
#include "drop_files.h"
#include "core/tabs/tabs.h"
#include "modal_closer.h"

using namespace Qt::StringLiterals;

namespace {

struct ShownChoice {
    QString caption;
    bool ticked = false;
    QString value;
};

bool makeSparse(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// A reader that holds the reading until the test lets it go: a folder that
// takes its time.
class HeldReader : public release::ReleaseReader
{
public:
    explicit HeldReader(std::shared_ptr<std::atomic_bool> go) : m_go(std::move(go)) {}
    void read(release::ReleaseFacts &) override
    {
        while (!m_go->load())
            QThread::msleep(5);
    }

private:
    std::shared_ptr<std::atomic_bool> m_go;
};

} // namespace

class TestReleaseWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_app.open()); }
    void cleanup() { m_app.close(); }

    void menuItemsComeAfterTheOthers()
    {
        const QStringList names = m_app.menuItemNames(u"mnu_formulario"_s);
        QCOMPARE(names.mid(0, 2), (QStringList{u"mnu_abrirform"_s, u"mnu_salvarform"_s}));
        QCOMPARE(names.mid(names.size() - 3), (QStringList{u"-"_s, u"mnu_lerpasta"_s, u"mnu_lerarquivo"_s}));
        QVERIFY(names.indexOf(u"mnu_capturas"_s) < names.indexOf(u"mnu_lerpasta"_s));
    }

    void buttonOnEachReleaseTabOverlapsNothing_data()
    {
        QTest::addColumn<QString>("sheet");
        for (const TabDef *tab : contentTabs())
            QTest::newRow(qPrintable(tab->sheetName)) << tab->sheetName;
    }
    void buttonOnEachReleaseTabOverlapsNothing()
    {
        QFETCH(QString, sheet);
        QWidget *page = m_app.showTab(sheet);
        const QList<QPushButton *> buttons =
            page->findChildren<QPushButton *>(QRegularExpression(u"^btn_lerarquivos"_s));
        const bool releaseTab = sheet != u"TabSheet1"_s && sheet != u"tbs_portal"_s; // not the news nor the portal
        QCOMPARE(buttons.size(), releaseTab ? 1 : 0);
        if (!releaseTab)
            return;
        QPushButton *button = buttons.first();
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), u"Ler arquivos..."_s);
        QVERIFY(page->rect().contains(button->geometry()));
        // Nothing the page shows, nor anything it may show later (the
        // sharing modes' memos, the other platform's fields), stands under it.
        for (QWidget *other : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other != button)
                QVERIFY2(!other->geometry().intersects(button->geometry()), qPrintable(other->objectName()));
        }
        // Tab goes on to the foot row's next button on the right.
        QPushButton *right = nullptr;
        for (QPushButton *other : page->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
            const bool sameRow = other->geometry().center().y() == button->geometry().center().y();
            if (sameRow && other->x() > button->x() && (!right || other->x() < right->x()))
                right = other;
        }
        QVERIFY(right);
        button->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), right);
        // The red note keeps its text whole.
        auto *note = page->findChild<QLabel *>(findTab(sheet)->noteName);
        QVERIFY(note->width() >= note->sizeHint().width());
    }

    // A folder dropped on Músicas: the choice shows what its name says, the
    // typed artist is not ticked; the fill and then the undo.
    void aDroppedFolderFillsTheAlbumAndComesUndone()
    {
        const QString folder = m_app.path(u"Chico Buarque - Construção (1971) [MP3]"_s);
        QVERIFY(makeSparse(folder + u"/01 - Deus lhe Pague.mp3"_s, 5 * 1024 * 1024));
        QWidget *page = m_app.showTab(u"tbs_musicas"_s);
        WidgetForm &form = m_app.windows->frm_principal->form();
        form.setText(u"edt_nomemusica"_s, u"Artista que eu digitei"_s);

        QList<ShownChoice> shown;
        testsupport::ModalCloser closer([&](QWidget *modal) {
            auto *table = modal->findChild<QTableWidget *>(u"tbl_campos"_s);
            for (int row = 0; table && row < table->rowCount(); ++row)
                shown.append({table->item(row, 0)->text(), table->item(row, 0)->checkState() == Qt::Checked,
                              table->item(row, 2)->toolTip()});
            if (auto *fill = modal->findChild<QPushButton *>(u"btn_preencher"_s))
                QTest::mouseClick(fill, Qt::LeftButton);
        });
        testsupport::dropPath(page, folder);
        QTRY_VERIFY(!shown.isEmpty());

        const auto choice = [&](const QString &caption) {
            for (const ShownChoice &c : shown) {
                if (c.caption == caption)
                    return c;
            }
            return ShownChoice{};
        };
        QCOMPARE(choice(u"Nome do Artista/Banda"_s).value, u"Chico Buarque"_s);
        QVERIFY(!choice(u"Nome do Artista/Banda"_s).ticked);
        QCOMPARE(choice(u"Ábum"_s).value, u"Construção"_s);
        QVERIFY(choice(u"Ábum"_s).ticked);
        QCOMPARE(choice(u"Ano de Lançamento"_s).value, u"1971"_s);
        QCOMPARE(choice(u"Áudio Codec"_s).value, u"MP3"_s);
        QCOMPARE(choice(u"Tamanho"_s).value, u"5 MB"_s);

        QTRY_COMPARE(form.text(u"edt_albummusica"_s), u"Construção"_s);
        QCOMPARE(form.text(u"edt_nomemusica"_s), u"Artista que eu digitei"_s);
        QCOMPARE(form.text(u"edt_anomusica"_s), u"1971"_s);
        QCOMPARE(form.text(u"cbb_codecmusica"_s), u"MP3"_s);
        // The album lookup was offered ("Artista - Álbum") and not taken: no search window opened.
        QTRY_VERIFY(!m_app.messages.shown.isEmpty());
        QVERIFY(m_app.messages.shown.last().text.contains(u"“Chico Buarque - Construção”"_s));

        m_app.find<QAction>(u"mnu_desfazerpreenchimento"_s)->trigger();
        QCOMPARE(form.text(u"edt_albummusica"_s), QString());
        QCOMPARE(form.text(u"edt_anomusica"_s), QString());
        QCOMPARE(form.text(u"edt_nomemusica"_s), u"Artista que eu digitei"_s);
    }

    void theMenuReadsTheFolderTheMemberPicks()
    {
        const QString folder = m_app.path(u"Lost.S02E05.HDTV.XviD-LOL"_s);
        QVERIFY(makeSparse(folder + u"/lost.s02e05.txt"_s, 1024));
        m_app.showTab(u"tbs_seriados"_s);
        m_app.files.answers = {folder};
        bool opened = false;
        testsupport::ModalCloser closer([&](QWidget *modal) {
            if (auto *fill = modal->findChild<QPushButton *>(u"btn_preencher"_s)) {
                opened = true;
                QTest::mouseClick(fill, Qt::LeftButton);
            }
        });
        m_app.find<QAction>(u"mnu_lerpasta"_s)->trigger();
        QTRY_VERIFY(opened);
        WidgetForm &form = m_app.windows->frm_principal->form();
        QTRY_COMPARE(form.text(u"edt_temporadaseriado"_s), u"2ª Temporada, Episódio 5"_s);
        QCOMPARE(form.text(u"cbb_qualidadeseriado"_s), u"HDTV"_s);
        QCOMPARE(form.text(u"edt_releaseseriado"_s), u"Lost.S02E05.HDTV.XviD-LOL"_s);
    }

    // A reading that takes a while shows its progress; "Cancelar" there ends
    // it with nothing filled and no choice offered, and the window goes on.
    void cancellingALongReadingFillsNothing()
    {
        const QString folder = m_app.path(u"Lost.S02E06.HDTV.XviD-LOL"_s);
        QVERIFY(makeSparse(folder + u"/lost.s02e06.avi"_s, 1024));
        auto go = std::make_shared<std::atomic_bool>(false);
        ReleaseReading::setReadersForTests([go](int) {
            release::ReleaseReaders readers;
            readers.push_back(std::make_unique<HeldReader>(go));
            return readers;
        });
        testsupport::dropPath(m_app.showTab(u"tbs_seriados"_s), folder);
        Tfrm_principal *window = m_app.windows->frm_principal;
        QProgressDialog *progress = nullptr;
        QTRY_VERIFY((progress = window->findChild<QProgressDialog *>(u"frm_lendoarquivos"_s)) && progress->isVisible());
        // The window's thread goes on: the count of what was read is shown.
        QTRY_VERIFY(progress->labelText().contains(u"itens"_s));
        QPushButton *cancel = nullptr;
        for (QPushButton *button : progress->findChildren<QPushButton *>()) {
            if (button->text() == u"Cancelar")
                cancel = button;
        }
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        go->store(true);
        QTRY_VERIFY(!window->findChild<QProgressDialog *>(u"frm_lendoarquivos"_s));
        ReleaseReading::setReadersForTests({});
        {
            testsupport::ModalCloser closer;
            QTest::qWait(100); // a choice would be offered now, on the window's thread
            QCOMPARE(closer.seen, QStringList());
        }
        QVERIFY(m_app.messages.shown.isEmpty());
        WidgetForm &form = m_app.windows->frm_principal->form();
        QCOMPARE(form.text(u"edt_releaseseriado"_s), QString());
        // The next reading is taken again.
        bool offered = false;
        testsupport::ModalCloser again([&](QWidget *modal) {
            if (auto *fill = modal->findChild<QPushButton *>(u"btn_preencher"_s)) {
                offered = true;
                QTest::mouseClick(fill, Qt::LeftButton);
            }
        });
        testsupport::dropPath(m_app.showTab(u"tbs_seriados"_s), folder);
        QTRY_VERIFY(offered);
        QTRY_COMPARE(form.text(u"edt_releaseseriado"_s), u"Lost.S02E06.HDTV.XviD-LOL"_s);
    }

    void theMenuOnATabWithoutFilesSaysWhichTabsHaveIt()
    {
        m_app.showTab(u"TabSheet1"_s); // the news
        m_app.find<QAction>(u"mnu_lerpasta"_s)->trigger();
        QCOMPARE(m_app.messages.shown.size(), 1);
        QVERIFY(m_app.messages.shown.first().text.startsWith(u"A leitura dos arquivos do release serve às abas "_s));
        QVERIFY(m_app.files.calls.isEmpty());
    }

private:
    testsupport::AppFixture m_app;
};

QTEST_MAIN(TestReleaseWindow)
#include "test_release_window.moc"
