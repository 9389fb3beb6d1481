// The program's window session for the process tests: the main window
// started as the program starts it (beginSession), with the tests' recording
// boxes answering Yes, in the working folder's config.ini. A parent test
// types into it through it, kills it, and starts it again.
//
//   recovery_session type TEXT            types TEXT as the movie's name, says "typed", runs on
//   recovery_session type-and-quit TEXT   the same, waits until it is kept, then closes the window
//   recovery_session restart              says how many questions were asked and the movie's name
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "app/app_windows.h"
#include "app/gerador.h"
#include "core/form/form_recovery.h"
#include "core/spelling/spelling.h"
#include "core/tabs/tabs.h"
#include "recording_effects.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

void typeMovieName(Tfrm_principal &window, const QString &text)
{
    window.findChild<QTabWidget *>(u"pgc_principal"_s)->setCurrentIndex(findTab(u"tbs_filmes"_s)->index);
    QWidget *name = window.findChild<QWidget *>(u"edt_nomefilme"_s);
    name->setFocus();
    QTest::keyClicks(name, text);
}

int questionsAsked(const RecordingMessageBoxes &boxes)
{
    return int(std::count_if(boxes.shown.cbegin(), boxes.shown.cend(),
                             [](const auto &box) { return box.icon == MessageIcon::Question; }));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's name: its data folder is the program's own.
    QApplication::setApplicationName(u"Rozevuz id Arurora - Kalvora"_s);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    testsupport::useConfigIn(QDir::currentPath());
    // Typing the movie's name reads no dictionary of the system's.
    spelling::setDictionaryFolderForTests(QDir::current().filePath(u"sem_dicionario"_s));
    RecordingMessageBoxes boxes;
    boxes.answers = {true};
    effects::setMessageBoxes(&boxes);

    AppWindows windows;
    Tfrm_principal &window = *windows.frm_principal;
    window.beginSession({});
    const QString mode = args.first();
    const QString text = args.value(1);
    QObject::connect(&window, &Tfrm_principal::firstShown, &window, [&] {
        if (mode == u"restart") {
            say(QString::number(questionsAsked(boxes)) + u' ' + window.form().text(u"edt_nomefilme"_s));
            window.close();
            return;
        }
        typeMovieName(window, text);
        say(u"typed"_s);
        if (mode == u"type-and-quit") {
            window.autoSaver()->flush();
            window.close();
        }
    });
    window.show();
    const int code = app.exec();
    effects::setMessageBoxes(nullptr);
    return code;
}
