// "Verificar links" on a post with 100 addresses, against a web server on
// 127.0.0.1 running in a thread of its own: the time to finish the check and
// the longest pause of the user-interface thread meanwhile (the largest gap
// between two beats of a 1 ms timer), once with answers at once and once with
// every answer 50 ms late. For scale, the longest gap between beats of the
// same loop left idle for a second. Also the time of the module's first load
// in a process without QtNetwork (link_module_load, once per run).
// Prints figures; asserts nothing.
//
//   build-bench/bench/bench_link_check [RUNS]      (offscreen unless a display is chosen)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "codes/codigos.h"
#include "codes/link_check_panel.h"
#include "core/linkcheck/link_prober_loader.h"
#include "core/modules/module_loader.h"
#include "core/text/text_codec.h"
#include "link_test_server.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int addressCount = 100;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// A movie-like post: a poster, screenshots, and download lines, 100 addresses in all.
QString postWith100Addresses(const LinkTestServer &server, const QString &prefix)
{
    QString post = u"[table][tr][td2col][img]"_s + server.url(prefix + u"0.png"_s) + u"[/img][/td2col][/tr]\n"_s;
    for (int i = 1; i < 80; ++i)
        post += u"[shot]"_s + server.url(prefix + QString::number(i) + u".png"_s) + u"[/shot]\n"_s;
    post += u"[tr][td2kv]Download[/td2kv][/tr][tr][td2col]\n"_s;
    for (int i = 80; i < addressCount; ++i)
        post += server.url(prefix + QString::number(i) + u".png"_s) + u'\n';
    return post + u"[/td2col][/tr]\n[/table]\n"_s;
}

// The longest gap between beats of a 1 ms timer on an idle loop: what the
// machine itself costs the thread, with nothing of ours running.
double idleLongestPause(int milliseconds)
{
    QEventLoop loop;
    QElapsedTimer sinceBeat;
    double longest = 0;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceBeat.nsecsElapsed() / 1e6);
        sinceBeat.restart();
    });
    sinceBeat.start();
    beat.start();
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return longest;
}

void benchModuleLoad(int runs)
{
    QList<double> opened, made;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.start(QStringLiteral(LINK_MODULE_LOAD_BINARY), {QStringLiteral(ROZEVUZ_NETWORK_MODULE)});
        process.waitForFinished();
        const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2)
            qFatal("link_module_load failed: %s", process.readAllStandardError().constData());
        opened.append(figures.at(0).toDouble());
        made.append(figures.at(1).toDouble());
    }
    std::printf("first load of the module, QtNetwork with it: median %.1f ms (min %.1f); with its prober made: "
                "median %.1f ms (min %.1f)\n",
                median(opened), *std::min_element(opened.begin(), opened.end()), median(made),
                *std::min_element(made.begin(), made.end()));
}

struct RunFigures
{
    double finishMs = 0;
    double longestPauseMs = 0;
    double clickMs = 0;
    double longestPauseEndMs = 0; // when, after the click, the longest pause ended
};

RunFigures runOnce(Tfrm_codigos &window)
{
    auto *button = window.findChild<QPushButton *>(u"btn_verificarlinks"_s);
    QEventLoop loop;
    QElapsedTimer sinceBeat;
    double longest = 0;
    QTimer beat;
    beat.setInterval(1);
    RunFigures figures;
    QElapsedTimer total;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const double gap = sinceBeat.nsecsElapsed() / 1e6;
        if (gap > longest) {
            longest = gap;
            figures.longestPauseEndMs = total.nsecsElapsed() / 1e6;
        }
        sinceBeat.restart();
    });
    total.start();
    button->click();
    figures.clickMs = total.nsecsElapsed() / 1e6;
    // The panel exists from the first press; its check finishes on a later turn of the loop.
    LinkCheck &check = window.findChild<LinkCheckPanel *>()->linkCheck();
    QObject::connect(&check, &LinkCheck::finished, &loop, &QEventLoop::quit);
    sinceBeat.start();
    beat.start();
    if (check.isRunning())
        loop.exec();
    figures.finishMs = total.nsecsElapsed() / 1e6;
    figures.longestPauseMs = std::max(longest, figures.clickMs);
    QObject::disconnect(&check, nullptr, &loop, nullptr);
    if (check.entries().size() != addressCount || check.doneCount() != addressCount)
        std::fprintf(stderr, "unexpected: %lld entries, %lld done\n", static_cast<long long>(check.entries().size()),
                     static_cast<long long>(check.doneCount()));
    return figures;
}

void benchScenario(const char *name, Tfrm_codigos &window, const QString &dir, const QString &post, int runs)
{
    QFile file(dir + u"/tempcod.txt"_s);
    if (!file.open(QIODevice::WriteOnly) || file.write(textcodec::encode(post)) < 0)
        qFatal("cannot write tempcod.txt");
    file.close();
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    QList<double> finish, pause, click, pauseAt;
    for (int run = 0; run < runs; ++run) {
        const RunFigures f = runOnce(window);
        finish.append(f.finishMs);
        pause.append(f.longestPauseMs);
        click.append(f.clickMs);
        pauseAt.append(f.longestPauseEndMs);
    }
    std::printf("%-26s finish  median %7.1f ms (min %7.1f, max %7.1f)   longest UI pause  median %5.1f ms "
                "(max %5.1f, ending a median %6.1f ms after the click)   click returns in median %5.1f ms\n",
                name, median(finish), *std::min_element(finish.begin(), finish.end()),
                *std::max_element(finish.begin(), finish.end()), median(pause),
                *std::max_element(pause.begin(), pause.end()), median(pauseAt), median(click));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    benchModuleLoad(runs);
    // The module that would sit beside the program sits in the benchmark's build tree.
    setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));

    LinkTestServer server;
    for (int i = 0; i < addressCount; ++i) {
        server.addImage(u"/now/%1.png"_s.arg(i));
        server.add(u"/late/%1.png"_s.arg(i), {.delayMs = 50});
    }
    QThread serverThread;
    server.moveToThread(&serverThread);
    serverThread.start();
    bool listening = false;
    QMetaObject::invokeMethod(&server, [&server] { return server.listen(); }, Qt::BlockingQueuedConnection,
                              &listening);
    if (!listening)
        qFatal("the local server cannot listen");

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QList<double> idle;
    for (int run = 0; run < runs; ++run)
        idle.append(idleLongestPause(1000));
    std::printf("idle loop for 1 s, longest gap between 1 ms beats: median %.1f ms (max %.1f)\n", median(idle),
                *std::max_element(idle.begin(), idle.end()));
    {
        Tfrm_codigos window;
        benchScenario("100 addresses, at once", window, dir.path(), postWith100Addresses(server, u"/now/"_s), runs);
        benchScenario("100 addresses, 50 ms late", window, dir.path(), postWith100Addresses(server, u"/late/"_s),
                      runs);
    }
    serverThread.quit();
    serverThread.wait();
    return 0;
}
