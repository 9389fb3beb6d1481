// The toolkit's own texts in Brazilian Portuguese, whatever the machine's
// language (the tests run under LANG=C.UTF-8), and a start without the
// translation file.
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/toolkit_language.h"

using namespace Qt::StringLiterals;

namespace {

QString cancelText()
{
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Cancel)->text();
}

} // namespace

class TestToolkitLanguage : public QObject
{
    Q_OBJECT

private slots:
    // First, while nothing is installed yet.
    void missingTranslationLeavesEnglishAndGoesOn()
    {
        QTemporaryDir empty;
        QVERIFY(!installToolkitLanguage(*qApp, empty.path()));
        QCOMPARE(cancelText(), u"Cancel"_s);
    }

    void standardButtonsSpeakPortuguese()
    {
        QVERIFY(installToolkitLanguage(*qApp));
        QCOMPARE(cancelText(), u"Cancelar"_s);

        QMessageBox box(QMessageBox::Question, u"Confirmação"_s, u"Deseja Substituir o arquivo?"_s,
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), u"&Sim"_s);
        QCOMPARE(box.button(QMessageBox::No)->text(), u"&Não"_s);
        QCOMPARE(QLocale().name(), u"pt_BR"_s);
    }
};

QTEST_MAIN(TestToolkitLanguage)
#include "test_toolkit_language.moc"
