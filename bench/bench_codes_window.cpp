// How long the codes window takes to open on a big post (1, 10 and 64 MB),
// and to copy and save it. Prints milliseconds per step, the first show
// against its goal (under 20 ms) and against a bare memo shown with the same
// first piece, the longest pause of the window's thread against its goal
// (50 ms), and the time to the whole post against a bare memo's filled with
// the same text in the same run (goal: 1.1 x); asserts nothing.
//
//   build/bench/bench_codes_window [RUNS] [MEGABYTES...]   (default 1, 10 and 64 MB;
//                                                          offscreen unless a display is chosen)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "codes/codigos.h"
#include "recording_effects.h"
#include "core/text/huge_pages.h"
#include "core/text/text_codec.h"

using namespace Qt::StringLiterals;

namespace {

// A post of about `size` bytes, and no more, made of lines like the ones the
// generators write.
QByteArray postOfSize(qsizetype size)
{
    const QList<QByteArray> lines = {
        "[td2col][b]Informa\xe7\xf5\x65s do Arquivo[/b][/td2col]",
        "[tdkv]Tamanho:[/tdkv][tdkv]700 MB[/tdkv]",
        "[tdkv]V\xed" "deo:[/tdkv][tdkv]XviD 1.1.2 - 640x272 - 23,976 fps[/tdkv]",
        "[shot]http://i123.tinypic.com/abcdef.jpg[/shot]",
        "Sinopse: uma hist\xf3" "ria de a\xe7\xe3o e ver\xe3o na cidade, com \x93" "aspas\x94 e \x80.",
        "T\xedtulo original: &#26085;&#26412;",
        "",
    };
    QByteArray post;
    post.reserve(size + 128);
    // At most `size`: the biggest post the window opens is 64 MB.
    for (qsizetype i = 0; post.size() + lines.at(i % lines.size()).size() + 2 <= size; ++i)
        post += lines.at(i % lines.size()) + "\r\n";
    return post;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double timeMs(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *what, qsizetype size, const QList<double> &runs)
{
    std::printf("%-28s %6.1f MB  median %8.1f ms  min %8.1f ms  max %8.1f ms  (%lld runs)\n", what,
                double(size) / (1024.0 * 1024.0), median(runs), *std::min_element(runs.begin(), runs.end()),
                *std::max_element(runs.begin(), runs.end()), static_cast<long long>(runs.size()));
}

void benchSize(Tfrm_codigos &window, qsizetype size, int runs, const QString &dir)
{
    QFile file(dir + u"/tempcod.txt"_s);
    if (!file.open(QIODevice::WriteOnly) || file.write(postOfSize(size)) < 0)
        qFatal("cannot write tempcod.txt");
    file.close();

    RecordingMessageBoxes messages;
    RecordingFileDialogs dialogs;
    effects::setMessageBoxes(&messages);
    effects::setFileDialogs(&dialogs);
    auto *copy = window.findChild<QPushButton *>(u"btn_copiar"_s);
    auto *save = window.findChild<QPushButton *>(u"btn_salvar"_s);

    auto *shownMemo = window.findChild<QPlainTextEdit *>(u"mem_codigos"_s);
    QString expected = textcodec::decode(postOfSize(size));
    expected.remove(u'\r');
    // A document counts one character more than its text: the final block end.
    const auto whole = [&] { return shownMemo->document()->characterCount() - 1 >= expected.size(); };

    QList<double> shown, complete, longestPause, afterPause, copied, saved;
    for (int run = 0; run < runs; ++run) {
        window.hide();
        QCoreApplication::processEvents();
        // Shown: the window painted with the start of the post, its events handled.
        QElapsedTimer sinceShow;
        sinceShow.start();
        const double firstPause = timeMs([&] {
            window.show();
            window.repaint();
            QCoreApplication::processEvents();
        });
        shown.append(firstPause);
        // The rest arrives between events: the longest of those steps is the
        // longest the window leaves the member waiting.
        double longest = firstPause;
        QList<double> steps;
        while (!whole())
            steps.append(timeMs([] { QCoreApplication::processEvents(); }));
        for (const double step : steps)
            longest = std::max(longest, step);
        if (run == 0)
            std::printf("%6.1f MB  %lld steps after the first, %lld of them over 50 ms; the last %.1f ms\n",
                        double(size) / (1024.0 * 1024.0), static_cast<long long>(steps.size()),
                        static_cast<long long>(std::count_if(steps.begin(), steps.end(),
                                                             [](double ms) { return ms > 50; })),
                        steps.isEmpty() ? 0.0 : steps.last());
        complete.append(sinceShow.nsecsElapsed() / 1e6);
        // The post shown before is let go of meanwhile, a piece at a time.
        QElapsedTimer after;
        after.start();
        double longestAfter = 0;
        while (after.elapsed() < 1500)
            longestAfter = std::max(longestAfter, timeMs([] { QCoreApplication::processEvents(); }));
        longest = std::max(longest, longestAfter);
        afterPause.append(longestAfter);
        longestPause.append(longest);
        copied.append(timeMs([&] { copy->click(); }));
        dialogs.answers = {dir + u"/saved.txt"_s};
        messages.answers = {true};
        saved.append(timeMs([&] { save->click(); }));
    }
    // Where the opening goes: decoding the file, and filling a bare memo,
    // shown and painted as the window's is; and the same memo's first show
    // with the window's first piece of the post (64 KB), its anchor.
    QList<double> decoded, filled, bareShown;
    const QByteArray bytes = postOfSize(size);
    QString firstPiece = textcodec::decode(bytes.first(bytes.lastIndexOf('\n', 64 * 1024) + 1));
    firstPiece.remove(u'\r');
    for (int run = 0; run < runs; ++run) {
        QPlainTextEdit bare;
        bare.setLineWrapMode(QPlainTextEdit::NoWrap);
        bare.resize(shownMemo->size());
        bareShown.append(timeMs([&] {
            bare.setPlainText(firstPiece);
            bare.show();
            bare.repaint();
            QCoreApplication::processEvents();
        }));
    }
    QPlainTextEdit memo;
    memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    memo.resize(shownMemo->size());
    memo.show();
    for (int run = 0; run < runs; ++run) {
        QString text;
        decoded.append(timeMs([&] { text = textcodec::decode(bytes); }));
        memo.clear();
        QCoreApplication::processEvents();
        filled.append(timeMs([&] {
            memo.setPlainText(expected);
            memo.repaint();
            QCoreApplication::processEvents();
        }));
    }
    memo.hide();
    report("open window (time to shown)", size, shown);
    report("whole post in the memo", size, complete);
    report("longest pause while loading", size, longestPause);
    report("  of which: 1.5 s after", size, afterPause);
    report("  of which: decode", size, decoded);
    report("bare memo setPlainText", size, filled);
    report("bare memo, first piece shown", size, bareShown);
    std::printf("%6.1f MB  first show %.1f ms (goal: under 20 ms), %.2f x a bare memo shown with the first piece\n",
                double(size) / (1024.0 * 1024.0), median(shown), median(shown) / median(bareShown));
    std::printf("%6.1f MB  longest pause %.1f ms (goal: at most 50 ms); whole post %.2f x a bare memo "
                "(goal: at most 1.10 x)\n",
                double(size) / (1024.0 * 1024.0), median(longestPause), median(complete) / median(filled));
    report("Copiar", size, copied);
    report("Salvar (over an existing)", size, saved);
    effects::setMessageBoxes(nullptr);
    effects::setFileDialogs(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    mapLargeBuffersApart(); // as the program's main does
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it comes
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    Tfrm_codigos window; // created once, as the program does
    QList<qsizetype> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.append(QString::fromLocal8Bit(argv[i]).toLongLong() << 20);
    if (sizes.isEmpty())
        sizes = {qsizetype(1) << 20, qsizetype(10) << 20, qsizetype(64) << 20};
    for (const qsizetype size : std::as_const(sizes))
        benchSize(window, size, runs, dir.path());
    return 0;
}
