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
    template<typename T> T *find(const QString &name) const { return m_app.find<T>(name); }
    // Clicks "Gerar Códigos"; a ModalCloser alive in the caller closes the codes window.
    void generate();
    void fill(const QString &title, const QString &content);

    testsupport::AppFixture m_app;
};

void TestNewsTab::init()
{
    QVERIFY(m_app.open());
    m_app.find<QTabWidget>(u"pgc_principal"_s)->setCurrentIndex(9);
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
    auto *edit = find<QLineEdit>(u"edt_nomenot"_s);
    edit->clear();
    QTest::keyClicks(edit, title);
    find<QPlainTextEdit>(u"mem_conteudonot"_s)->setPlainText(content);
}

void TestNewsTab::post()
{
    QFETCH(QString, formFile);
    QFETCH(QString, golden);
    const QJsonObject fields = QJsonDocument::fromJson(readBytes(dataPath(formFile))).object().value(u"fields").toObject();
    WidgetForm &form = m_app.windows->frm_principal->form();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        form.setText(it.key(), it.value().toString());

    testsupport::ModalCloser closer;
    generate();
    QCOMPARE(closer.seen, QStringList{u"frm_codigos"_s});
    QCOMPARE(readBytes(m_app.dir.filePath(u"tempcod.txt"_s)), readBytes(dataPath(golden)));
}

void TestNewsTab::refused()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, highlighted);
    QVERIFY(testsupport::writeBytes(m_app.dir.filePath(u"tempcod.txt"_s), "previous\r\n"_ba));
    fill(title, content);
    testsupport::ModalCloser closer;
    generate();
    QWidget *field = find<QWidget>(highlighted);
    QVERIFY(isHighlighted(field));
    QCOMPARE(field->palette().color(QPalette::Base), QColor(166, 202, 240));
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(closer.seen.isEmpty());
    QVERIFY(m_app.messages.shown.isEmpty());
    QCOMPARE(readBytes(m_app.dir.filePath(u"tempcod.txt"_s)), "previous\r\n"_ba);
}

void TestNewsTab::highlightMovesOnAndLeavingRepaints()
{
    testsupport::ModalCloser closer;
    generate();
    auto *title = find<QLineEdit>(u"edt_nomenot"_s);
    auto *content = find<QPlainTextEdit>(u"mem_conteudonot"_s);
    QVERIFY(isHighlighted(title));
    QTest::keyClicks(title, u"A"_s);
    generate(); // the click takes the focus: the title's exit handler runs
    QVERIFY(!isHighlighted(title));
    QVERIFY(isHighlighted(content));
    QCOMPARE(QApplication::focusWidget(), content);
    QTest::keyClick(content, Qt::Key_Tab);
    QVERIFY(!isHighlighted(content));
}

void TestNewsTab::imageAndCommentsRepaintTheMagazineFields()
{
    // Stand-ins for the magazine tab's two fields, highlighted by a failed
    // magazine post; on the tabs, where the form looks controls up.
    QWidget *tabs = m_app.windows->frm_principal->findChild<QWidget *>(u"pgc_principal"_s);
    auto *poster = new QLineEdit(tabs);
    poster->setObjectName(u"edt_posterrev"_s);
    auto *description = new QPlainTextEdit(tabs);
    description->setObjectName(u"mem_descricaorev"_s);
    WidgetForm &form = m_app.windows->frm_principal->form();
    form.highlight(u"edt_posterrev"_s);
    form.highlight(u"mem_descricaorev"_s);

    auto *image = find<QLineEdit>(u"edt_imagemnot"_s);
    image->setFocus();
    QTest::keyClick(image, Qt::Key_Tab);
    QVERIFY(!isHighlighted(poster));
    QVERIFY(isHighlighted(description));
    auto *comments = find<QPlainTextEdit>(u"mem_comentariosnot"_s);
    comments->setFocus();
    QTest::keyClick(comments, Qt::Key_Tab);
    QVERIFY(!isHighlighted(description));
    QVERIFY(!isHighlighted(image));
    QVERIFY(!isHighlighted(comments));
}

void TestNewsTab::resetRestoresTheDefaults()
{
    WidgetForm &form = m_app.windows->frm_principal->form();
    const QJsonObject fields = QJsonDocument::fromJson(readBytes(dataPath(u"TabSheet1/full.json"_s))).object().value(u"fields").toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        form.setText(it.key(), it.value().toString());
    QTest::mouseClick(find<QPushButton>(u"btn_limparnot"_s), Qt::LeftButton);
    for (const QString &name : {u"edt_nomenot"_s, u"edt_datanot"_s, u"mem_conteudonot"_s, u"mem_comentariosnot"_s,
                                u"edt_fontenot"_s})
        QVERIFY2(form.text(name).isEmpty(), qPrintable(name));
    QCOMPARE(form.text(u"edt_imagemnot"_s), u"http://"_s);
    QCOMPARE(form.text(u"edt_linknot"_s), u"http://"_s);
    QCOMPARE(form.text(u"edt_nick"_s), u"fulano"_s);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"edt_nomenot"_s);
}

void TestNewsTab::tabOrderFollowsTheForm()
{
    find<QLineEdit>(u"edt_nomenot"_s)->setFocus();
    QStringList order;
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
    QTest::mouseClick(upload, Qt::LeftButton);
    QVERIFY(m_app.windows->frm_navegador->isVisible());
}

void TestNewsTab::failedPublishIsReportedAndOpensNothing()
{
    QVERIFY(testsupport::writeBytes(m_app.dir.filePath(u"tempcod.txt"_s), "previous\r\n"_ba));
    fill(u"A"_s, u"B"_s);
    testsupport::ModalCloser closer;
    {
        testsupport::UnwritableDirectory unwritable(m_app.dir.path());
        if (!unwritable.ok())
            QSKIP("this file system cannot make a directory unwritable");
        generate();
    }
    QCOMPARE(m_app.messages.shown.size(), 1);
    const RecordingMessageBoxes::Shown &box = m_app.messages.shown.first();
    QCOMPARE(box.icon, MessageIcon::Error);
    QCOMPARE(box.caption, u"Rozevuz id Arurora - Kalvora"_s);
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(m_app.dir.filePath(u"tempcod.txt"_s))), qPrintable(box.text));
    QVERIFY(box.text.endsWith(u'.'));
    QVERIFY(closer.seen.isEmpty());
    QCOMPARE(readBytes(m_app.dir.filePath(u"tempcod.txt"_s)), "previous\r\n"_ba);
    QVERIFY(m_app.windows->frm_principal->topicBuffer().text().startsWith(u"[center]"_s));
}

QTEST_MAIN(TestNewsTab)
#include "test_news_tab.moc"
