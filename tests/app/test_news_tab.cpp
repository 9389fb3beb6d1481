// The Notícias tab driven through the real window: the same posts as the
// core's golden files, the highlight, the exit handlers, the reset, the
// upload button and a publish that fails.
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_windows.h"
#include "ui/colors.h"
#include "recording_effects.h"
#include "app/gerador.h"
#include "modal_closer.h"
#include "web/navegador.h"
#include "news_cases.h"
#include "app_fixture.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using testsupport::dataPath;
using testsupport::readBytes;

class TestNewsTab : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void post_data() { addNewsPostRows(); }
    void post();
    void refused_data() { addNewsRefusalRows(); }
    void refused();
    void highlightMovesOnAndLeavingRepaints();
    void imageAndCommentsRepaintTheMagazineFields();
    void resetRestoresTheDefaults();
    void tabOrderFollowsTheForm();
    void uploadButtonShowsTheBrowser();
    void failedPublishIsReportedAndOpensNothing();

private:
    // Looks the control up by object name through the fixture.
    template<typename T> T *find(const QString &name) const { return m_app.find<T>(name); }
    // Clicks "Gerar Códigos"; a ModalCloser alive in the caller closes the codes window.
    void generate();
    void fill(const QString &title, const QString &content);

    testsupport::AppFixture m_app;
};

// Each test starts with a fresh fixture on the Notícias tab and closes it in cleanup, so no state
// carries over.
void TestNewsTab::init()
{
    QVERIFY(m_app.open());
    m_app.showTab(u"TabSheet1"_s);
}

void TestNewsTab::cleanup()
{
    m_app.close();
}

void TestNewsTab::generate()
{
    QTest::mouseClick(find<QPushButton>(u"btn_gerarnot"_s), Qt::LeftButton);
}

void TestNewsTab::fill(const QString &title, const QString &content)
{
    // The field is cleared first so the typed title replaces its text. The title goes in by
    // keystrokes, while the content is set directly.
    auto *edit = find<QLineEdit>(u"edt_nomenot"_s);
    edit->clear();
    QTest::keyClicks(edit, title);
    find<QPlainTextEdit>(u"mem_conteudonot"_s)->setPlainText(content);
}

void TestNewsTab::post()
{
    QFETCH(QString, formFile);
    QFETCH(QString, golden);
    // The form file's "fields" object maps control names to text, and each entry is set through
    // WidgetForm.
    const QJsonObject fields = QJsonDocument::fromJson(readBytes(dataPath(formFile))).object().value(u"fields").toObject();
    WidgetForm &form = m_app.windows->frm_principal->form();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        form.setText(it.key(), it.value().toString());

    testsupport::ModalCloser closer;
    generate();
    // Exactly one window, the codes window, must have opened and been closed.
    QCOMPARE(closer.seen, QStringList{u"frm_codigos"_s});
    // The post written to tempcod.txt must match the golden file byte for byte.
    QCOMPARE(readBytes(m_app.dir.filePath(u"tempcod.txt"_s)), readBytes(dataPath(golden)));
}

void TestNewsTab::refused()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, highlighted);
    // Seeding the file lets the last check show that a refused post leaves it untouched.
    QVERIFY(testsupport::writeBytes(m_app.dir.filePath(u"tempcod.txt"_s), "previous\r\n"_ba));
    fill(title, content);
    testsupport::ModalCloser closer;
    generate();
    QWidget *field = find<QWidget>(highlighted);
    QVERIFY(isHighlighted(field));
    QCOMPARE(field->palette().color(QPalette::Base), QColor(166, 202, 240));
    QCOMPARE(QApplication::focusWidget(), field);
    // A refusal shows only as a highlight and the focus. No codes window or message box appears.
    QVERIFY(closer.seen.isEmpty());
    QVERIFY(m_app.messages.shown.isEmpty());
    QCOMPARE(readBytes(m_app.dir.filePath(u"tempcod.txt"_s)), "previous\r\n"_ba);
}

void TestNewsTab::highlightMovesOnAndLeavingRepaints()
{
    // With the form empty, the first refusal highlights the title.
    testsupport::ModalCloser closer;
    generate();
    auto *title = find<QLineEdit>(u"edt_nomenot"_s);
    auto *content = find<QPlainTextEdit>(u"mem_conteudonot"_s);
    QVERIFY(isHighlighted(title));
    QTest::keyClicks(title, u"A"_s);
    generate(); // the click takes the focus: the title's exit handler runs
    QVERIFY(!isHighlighted(title));
    // With the title filled, the next refusal moves on to the content.
    QVERIFY(isHighlighted(content));
    QCOMPARE(QApplication::focusWidget(), content);
    // Tab leaves the content, and its exit handler takes the highlight off.
    QTest::keyClick(content, Qt::Key_Tab);
    QVERIFY(!isHighlighted(content));
}

void TestNewsTab::imageAndCommentsRepaintTheMagazineFields()
{
    QCOMPARE(m_app.showTab(u"tbs_revistas"_s)->objectName(), u"tbs_revistas"_s);
    auto *poster = find<QLineEdit>(u"edt_posterrev"_s);
    auto *description = find<QPlainTextEdit>(u"mem_descricaorev"_s);
    auto *image = find<QLineEdit>(u"edt_imagemnot"_s);
    auto *comments = find<QPlainTextEdit>(u"mem_comentariosnot"_s);
    // With the name filled, the magazine post fails first at the poster. Once the poster is
    // filled, it fails at the description.
    find<QLineEdit>(u"edt_nomerev"_s)->setText(u"Revista"_s);
    // A failed magazine post highlights the field it stops at. The focus then
    // leaves it for no other control (as when the window loses it), so its
    // own exit handler does not run and the highlight stays.
    auto failMagazineAt = [&](QWidget *field) {
        QTest::mouseClick(find<QPushButton>(u"btn_gerarrev"_s), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QVERIFY(isHighlighted(field));
        field->clearFocus();
        // Back on the news tab, leave() can give the focus to its fields.
        m_app.showTab(u"TabSheet1"_s);
        QVERIFY(isHighlighted(field));
    };
    // Leaving the news field paints the magazine field back, and nothing else.
    auto leave = [&](QWidget *newsField) {
        newsField->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), newsField);
        QTest::keyClick(newsField, Qt::Key_Tab);
        QVERIFY(!isHighlighted(newsField));
    };

    failMagazineAt(poster);
    leave(comments);
    QVERIFY(isHighlighted(poster)); // the comments field answers for the description only
    // Leaving the image field repaints the poster.
    leave(image);
    QVERIFY(!isHighlighted(poster));

    // The poster can only be filled on the magazine tab.
    m_app.showTab(u"tbs_revistas"_s);
    poster->setText(u"http://capa"_s);
    failMagazineAt(description);
    leave(image);
    QVERIFY(isHighlighted(description));
    // The comments field repaints the description.
    leave(comments);
    QVERIFY(!isHighlighted(description));
}

void TestNewsTab::resetRestoresTheDefaults()
{
    WidgetForm &form = m_app.windows->frm_principal->form();
    const QJsonObject fields = QJsonDocument::fromJson(readBytes(dataPath(u"TabSheet1/full.json"_s))).object().value(u"fields").toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        form.setText(it.key(), it.value().toString());
    // The fields are first filled from full.json, so every default below is restored and not just
    // left in place.
    QTest::mouseClick(find<QPushButton>(u"btn_limparnot"_s), Qt::LeftButton);
    for (const QString &name : {u"edt_nomenot"_s, u"edt_datanot"_s, u"mem_conteudonot"_s, u"mem_comentariosnot"_s,
                                u"edt_fontenot"_s})
        QVERIFY2(form.text(name).isEmpty(), qPrintable(name));
    QCOMPARE(form.text(u"edt_imagemnot"_s), u"http://"_s);
    QCOMPARE(form.text(u"edt_linknot"_s), u"http://"_s);
    // The nick is not cleared by the reset.
    QCOMPARE(form.text(u"edt_nick"_s), u"fulano"_s);
    // After the reset, the focus goes back to the title.
    QCOMPARE(QApplication::focusWidget()->objectName(), u"edt_nomenot"_s);
}

void TestNewsTab::tabOrderFollowsTheForm()
{
    find<QLineEdit>(u"edt_nomenot"_s)->setFocus();
    QStringList order;
    // Nine Tab presses starting from the title. Each one records the name of the control that now
    // has the focus.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(order, QStringList({u"edt_datanot"_s, u"edt_imagemnot"_s, u"btn_uppnot"_s, u"mem_conteudonot"_s,
                                 u"mem_comentariosnot"_s, u"edt_fontenot"_s, u"edt_linknot"_s, u"btn_gerarnot"_s,
                                 u"btn_limparnot"_s}));
}

void TestNewsTab::uploadButtonShowsTheBrowser()
{
    auto *upload = find<QPushButton>(u"btn_uppnot"_s);
    QCOMPARE(upload->text(), u"..."_s);
    QCOMPARE(upload->toolTip(), u"Fazer upload de imagens"_s);
    // The click must show the browser window.
    QTest::mouseClick(upload, Qt::LeftButton);
    QVERIFY(m_app.windows->frm_navegador->isVisible());
}

void TestNewsTab::failedPublishIsReportedAndOpensNothing()
{
    QVERIFY(testsupport::writeBytes(m_app.dir.filePath(u"tempcod.txt"_s), "previous\r\n"_ba));
    fill(u"A"_s, u"B"_s);
    testsupport::ModalCloser closer;
    {
        // The post is generated while the fixture's directory is unwritable. The test is skipped
        // where the file system cannot make it so.
        testsupport::UnwritableDirectory unwritable(m_app.dir.path());
        if (!unwritable.ok())
            QSKIP("this file system cannot make a directory unwritable");
        generate();
    }
    QCOMPARE(m_app.messages.shown.size(), 1);
    const RecordingMessageBoxes::Shown &box = m_app.messages.shown.first();
    QCOMPARE(box.icon, MessageIcon::Error);
    QCOMPARE(box.caption, u"Rozevuz id Arurora - Kalvora"_s);
    // The single error box must name the file by its native path and end with a period.
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(m_app.dir.filePath(u"tempcod.txt"_s))), qPrintable(box.text));
    QVERIFY(box.text.endsWith(u'.'));
    QVERIFY(closer.seen.isEmpty());
    QCOMPARE(readBytes(m_app.dir.filePath(u"tempcod.txt"_s)), "previous\r\n"_ba);
    // The post was still built in the topic buffer, even though it could not be written.
    QVERIFY(m_app.windows->frm_principal->topicBuffer().text().startsWith(u"[center]"_s));
}

QTEST_MAIN(TestNewsTab)
#include "test_news_tab.moc"
