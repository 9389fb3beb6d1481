// Every window of the program on the small screens members still have: an
// 800 x 600 one (test_window_fit) and a 1024 x 600 netbook's
// (test_window_fit_wide). Each window, shown as the program shows it, fits
// the screen with a usual title bar and border, cannot be made smaller than
// it fits, and every button it has lies inside it where the member can reach
// it (a button in a scrolled area is reached by scrolling, test_screen_fit).
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <functional>

#include "app_fixture.h"
#include "captures/capturas.h"
#include "codes/codigos.h"
#include "core/lookup/lookup_fill.h"
#include "core/lookup/sources.h"
#include "core/tabs/tabs.h"
#include "services/fill_choice_dialog.h"
#include "services/key_window.h"
#include "services/lookup_window.h"
#include "services/upload_settings_window.h"
#include "services/upload_window.h"
#include "ui/window_placement.h"
#include "web/navegador.h"
#include "web/pesquisar.h"
#include "web/sobre.h"

using namespace Qt::StringLiterals;

namespace {

using Opener = std::function<QWidget *(testsupport::AppFixture &app)>;

// The movie fields a lookup fills, with texts as long as TMDB's.
QList<lookup::FieldChoice> movieChoices()
{
    QList<lookup::FieldChoice> choices;
    const QString synopsis = u"Buscapé é um jovem pobre que cresce num ambiente violento e sonha em ser fotógrafo. "_s
                                 .repeated(4);
    for (const QString &caption : {u"Nome do Filme:"_s, u"Poster:"_s, u"Sinopse:"_s, u"Elenco:"_s,
                                   u"Ficha Técnica:"_s, u"Trailer:"_s, u"Nome Original:"_s}) {
        choices.append({.field = caption, .caption = caption, .current = QString(), .fetched = synopsis,
                        .proposed = true});
    }
    return choices;
}

// Every window the program has, made and shown the way the program shows it.
const QList<std::pair<const char *, Opener>> &everyWindow()
{
    static const QList<std::pair<const char *, Opener>> windows = {
        {"main", [](testsupport::AppFixture &app) -> QWidget * { return app.windows->frm_principal; }},
        {"codes", [](testsupport::AppFixture &app) -> QWidget * { return app.windows->frm_codigos.get(); }},
        {"browser", [](testsupport::AppFixture &app) -> QWidget * { return app.windows->frm_navegador.get(); }},
        {"search", [](testsupport::AppFixture &app) -> QWidget * { return app.windows->frm_pesquisar.get(); }},
        {"about", [](testsupport::AppFixture &app) -> QWidget * { return app.windows->frm_sobre.get(); }},
        {"lookups",
         [](testsupport::AppFixture &app) -> QWidget * {
             app.showTab(u"tbs_filmes"_s);
             app.windows->frm_principal->findChild<QAction *>(u"mnu_buscardados"_s)->trigger();
             return app.windows->frm_principal->findChild<LookupWindow *>();
         }},
        {"choice",
         [](testsupport::AppFixture &app) -> QWidget * {
             return new FillChoiceDialog(movieChoices(), {u"Sinopse em inglês: o TMDB não tem a portuguesa."_s},
                                       u"TMDB"_s, app.windows->frm_principal);
         }},
        {"captures",
         [](testsupport::AppFixture &app) -> QWidget * { return new Tfrm_capturas(app.windows->frm_principal); }},
        {"uploads",
         [](testsupport::AppFixture &app) -> QWidget * {
             app.showTab(u"tbs_filmes"_s);
             return new UploadWindow(*findTab(u"tbs_filmes"_s), app.windows->frm_principal->form(),
                                           app.windows->frm_principal);
         }},
        {"settings",
         [](testsupport::AppFixture &app) -> QWidget * { return new UploadSettingsWindow(app.windows->frm_principal); }},
        {"key",
         [](testsupport::AppFixture &app) -> QWidget * {
             const lookup::Source *tmdb = lookup::findSource(u"tmdb-movie"_s);
             return new KeyWindow(tmdb->keyName(), tmdb->serviceName(), app.windows->frm_principal);
         }},
    };
    return windows;
}

QString sizeText(QSize size)
{
    return u"%1 x %2"_s.arg(size.width()).arg(size.height());
}

// A button the window itself holds, outside any area that scrolls.
bool standsInTheWindow(QAbstractButton *button, QWidget *window)
{
    if (button->window() != window || !button->isVisible())
        return false;
    for (QWidget *w = button->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea *>(w))
            return false;
    }
    return true;
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

    testsupport::AppFixture m_app;

private slots:
    void init() { QVERIFY(m_app.open()); }
    void cleanup() { m_app.close(); }

    void screenIsSmall()
    {
        const QSize screen = m_app.windows->frm_principal->screen()->availableGeometry().size();
        QCOMPARE(screen.height(), 600);
        QVERIFY(screen.width() == 800 || screen.width() == 1024);
    }

    void fitsTheScreen_data()
    {
        QTest::addColumn<int>("window");
        for (qsizetype i = 0; i < everyWindow().size(); ++i)
            QTest::newRow(everyWindow().at(i).first) << int(i);
    }

    void fitsTheScreen()
    {
        QFETCH(int, window);
        QWidget *shown = everyWindow().at(window).second(m_app);
        QVERIFY(shown);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // The window system's own frame once it is known, else a usual one.
        QSize frame = shown->frameGeometry().size() - shown->size();
        if (frame.isEmpty())
            frame = usualWindowFrame();
        const QSize room = shown->screen()->availableGeometry().size() - frame;
        QVERIFY2(shown->width() <= room.width() && shown->height() <= room.height(),
                 qPrintable(sizeText(shown->size()) + u" on "_s + sizeText(room)));
        // Nor can the member be left with a window that only shrinks to a size larger than the screen.
        const QSize smallest = shown->minimumSize().expandedTo(shown->minimumSizeHint());
        QVERIFY2(smallest.width() <= room.width() && smallest.height() <= room.height(),
                 qPrintable(u"at least "_s + sizeText(smallest) + u" on "_s + sizeText(room)));
        int buttons = 0;
        for (QAbstractButton *button : shown->findChildren<QAbstractButton *>()) {
            if (!standsInTheWindow(button, shown))
                continue;
            ++buttons;
            const QRect where(button->mapTo(shown, QPoint(0, 0)), button->size());
            QVERIFY2(shown->rect().contains(where), qPrintable(button->objectName() + u' ' + button->text()));
        }
        // The main window's buttons are on its tabs, which scroll on a small screen.
        if (shown != m_app.windows->frm_principal)
            QVERIFY(buttons > 0);
        shown->close();
    }
};

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"
