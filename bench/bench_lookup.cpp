// "Buscar dados..." on the movie tab, against a movie database on 127.0.0.1
// running in a thread of its own (answering at once, and every answer 200 ms
// late): from Enter in the search box to the results shown, and from Enter
// on a result to the per-field choice shown, with the program's own time
// (the total less the server's delays) and the longest pause of the window's
// thread meanwhile (the largest gap between two beats of a 1 ms timer).
// Prints figures; asserts nothing.
//
//   build-bench/bench/bench_lookup [RUNS]      (offscreen unless a display is chosen)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

#include "core/linkcheck/link_prober_loader.h"
#include "core/modules/module_loader.h"
#include "core/form/memory_form.h"
#include "core/tabs/tabs.h"
#include "link_test_server.h"
#include "services/lookup_window.h"

using namespace Qt::StringLiterals;

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QByteArray recorded(const QString &name)
{
    QFile file(QStringLiteral(ROZEVUZ_TEST_DATA "/tmdb/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing %s", qPrintable(name));
    return file.readAll();
}

// Beats a 1 ms timer and keeps the longest gap between two beats.
class PauseMeter
{
public:
    PauseMeter()
    {
        m_beat.setInterval(1);
        QObject::connect(&m_beat, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceBeat.nsecsElapsed() / 1e6);
            m_sinceBeat.restart();
        });
        m_sinceBeat.start();
        m_beat.start();
    }
    double longest() const { return std::max(m_longest, m_sinceBeat.nsecsElapsed() / 1e6); }

private:
    QTimer m_beat;
    QElapsedTimer m_sinceBeat;
    double m_longest = 0;
};

struct RunFigures
{
    double searchMs = 0; // Enter in the box to the results shown
    double fetchMs = 0;  // Enter on a result to the choice shown
    double longestPauseMs = 0;
};

// Runs the loop until `done` says so.
void waitFor(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(0);
    loop.exec();
}

RunFigures runOnce(LookupWindow &window)
{
    RunFigures figures;
    auto *box = window.findChild<QLineEdit *>(u"edt_busca"_s);
    auto *results = window.findChild<QTreeWidget *>(u"lst_resultados"_s);
    box->setText(u"Cidade de Deus 2002"_s);
    PauseMeter pauses;
    QElapsedTimer clock;
    bool searched = false;
    const auto idle = QObject::connect(&window, &LookupWindow::idle, [&] { searched = true; });
    clock.start();
    QMetaObject::invokeMethod(box, "returnPressed");
    waitFor([&] { return searched; });
    figures.searchMs = clock.nsecsElapsed() / 1e6;
    QObject::disconnect(idle);

    // The choice is shown: that is when the member sees the fields. It is
    // then cancelled, so every run starts from the same form.
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible() && !shown) {
            shown = true;
            figures.fetchMs = clock.nsecsElapsed() / 1e6;
            figures.longestPauseMs = pauses.longest();
            modal->close();
        }
    });
    watch.start(0);
    clock.restart();
    emit results->itemActivated(results->topLevelItem(0), 0);
    waitFor([&] { return shown; });
    return figures;
}

void benchScenario(const char *name, const LinkTestServer &server, const QString &prefix, int delayMs, int runs)
{
    MemoryForm form(findTab(u"tbs_filmes"_s)->fields);
    LookupWindow window(*findTab(u"tbs_filmes"_s), form);
    window.setAddresses({.key = {}, .base = QUrl(server.url(prefix + u"/3"_s)),
                         .imageBase = QUrl(server.url(prefix + u"/t/p"_s))});
    window.show();
    QCoreApplication::processEvents();
    runOnce(window); // the module's first load is not what this measures
    QList<double> search, fetch, own, pause;
    for (int run = 0; run < runs; ++run) {
        const RunFigures f = runOnce(window);
        search.append(f.searchMs);
        fetch.append(f.fetchMs);
        // One request for the search and one for the details, each delayMs late.
        own.append(f.searchMs + f.fetchMs - 2.0 * delayMs);
        pause.append(f.longestPauseMs);
    }
    std::printf("%-22s search %6.1f ms, details to the choice %6.1f ms (medians); the program's own time median "
                "%5.1f ms (max %5.1f); longest pause of the window's thread median %4.1f ms (max %4.1f)\n",
                name, median(search), median(fetch), median(own), *std::max_element(own.begin(), own.end()),
                median(pause), *std::max_element(pause.begin(), pause.end()));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ROZEVUZ_TMDB_TOKEN", "0123456789abcdef0123456789abcdef");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;
    setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));

    LinkTestServer server;
    for (const auto &[prefix, delay] : {std::pair{u"/now"_s, 0}, std::pair{u"/late"_s, 200}}) {
        const auto json = [&](const QString &file) {
            return LinkTestServer::Route{.contentType = "application/json", .body = recorded(file), .delayMs = delay};
        };
        server.add(prefix + u"/3/search/movie"_s, json(u"search_movie_cidade_de_deus.json"_s));
        server.add(prefix + u"/3/movie/598"_s, json(u"movie_598.json"_s));
    }
    QThread serverThread;
    if (!server.listenInThread(serverThread))
        qFatal("the local server cannot listen");

    benchScenario("answering at once", server, u"/now"_s, 0, runs);
    benchScenario("answering 200 ms late", server, u"/late"_s, 200, runs);

    serverThread.quit();
    serverThread.wait();
    return 0;
}
