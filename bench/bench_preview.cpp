// The preview's costs on posts of 10 KB, 1 MB and 10 MB made of whole movie
// posts: reading the tags (the whole post), writing the rich text, building
// the document and laying it out (the part the preview shows); then, in the codes window, the time from the switch to the
// preview shown and the longest pause of the window's thread meanwhile.
// Prints milliseconds; asserts nothing.
//
//   build-bench/bench/bench_preview [RUNS]      (offscreen unless a display is chosen)

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "codes/codigos.h"
#include "codes/image_fetcher.h"
#include "codes/post_preview.h"
#include "codes/preview_html.h"
#include "codes/preview_images.h"
#include "core/bbcode/bbcode.h"
#include "core/text/memo_text.h"
#include "core/modules/module_loader.h"
#include "core/text/text_codec.h"
#include "recording_effects.h"

using namespace Qt::StringLiterals;

namespace {

// Whole movie posts one after another, to about `size` bytes.
QByteArray postOfSize(const QByteArray &moviePost, qsizetype size)
{
    QByteArray post;
    post.reserve(size + moviePost.size());
    while (post.size() < size)
        post += moviePost;
    return post;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Runs the event loop until `done` holds.
void waitUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

void waitFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    waitUntil([&] { return timer.elapsed() >= milliseconds; });
}

double timeMs(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

QString sizeName(qsizetype size)
{
    return size >= 1024 * 1024 ? u"%1 MB"_s.arg(size / (1024 * 1024)) : u"%1 KB"_s.arg(size / 1024);
}

void report(const char *what, qsizetype size, const QList<double> &runs)
{
    std::printf("%-34s %6s  median %9.2f ms  (%lld runs)\n", what, qPrintable(sizeName(size)), median(runs),
                static_cast<long long>(runs.size()));
    std::fflush(stdout);
}

void benchSteps(const QString &text, qsizetype size, int runs)
{
    QList<double> parse, html, build, layout;
    for (int run = 0; run < runs; ++run) {
        bbcode::Document doc;
        parse.append(timeMs([&] { doc = bbcode::parse(text); }));
        preview::Html rich;
        html.append(timeMs([&] { rich = preview::render(doc, preview::shownCharacters); }));
        auto *document = new QTextDocument;
        build.append(timeMs([&] { document->setHtml(rich.html); }));
        QTextBrowser view;
        view.resize(652, 400);
        layout.append(timeMs([&] {
            view.setDocument(document);
            document->documentLayout()->documentSize();
        }));
        delete document;
    }
    report("read the tags (parse)", size, parse);
    report("write the rich text (worker)", size, html);
    report("build the document (worker)", size, build);
    report("lay it out (window's thread)", size, layout);
}

// The member presses "Visualizar": the time until the preview shows the
// post, and the longest the window's thread went without turning its loop.
void benchWindow(const QByteArray &post, qsizetype size, int runs)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QFile file(dir.filePath(u"tempcod.txt"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(post) != post.size())
        qFatal("cannot write tempcod.txt");
    file.close();
    Tfrm_codigos window;
    window.show();
    auto *button = window.findChild<QPushButton *>(u"btn_previa"_s);
    QList<double> shown, pauses;
    for (int run = 0; run < runs; ++run) {
        window.hide();
        window.show();
        // Let the post finish arriving in the text area.
        waitFor(400 + int(size / (256 * 1024)) * 5);
        QElapsedTimer timer;
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        timer.start();
        sinceTick.start();
        ticker.start();
        button->click();
        auto *preview = window.findChild<PostPreview *>(u"pnl_previa"_s);
        waitUntil([preview] { return !preview->isBuilding(); });
        shown.append(double(timer.nsecsElapsed()) / 1e6);
        ticker.stop();
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        pauses.append(longest);
        button->click();
    }
    report("switch to preview shown (window)", size, shown);
    report("longest pause of the window", size, pauses);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    RecordingMessageBoxes messages;
    effects::setMessageBoxes(&messages);
    // No image leaves the machine: without the module every image is a marker.
    setModuleMissingForTests(RunTimeModule::ImageFetch);

    QFile movie(QStringLiteral(ROZEVUZ_MOVIE_POST));
    if (!movie.open(QIODevice::ReadOnly))
        qFatal("cannot read the movie post");
    const QByteArray moviePost = movie.readAll();
    for (const qsizetype size : {qsizetype(10 * 1024), qsizetype(1024 * 1024), qsizetype(10 * 1024 * 1024)}) {
        const QByteArray post = postOfSize(moviePost, size);
        const QString text = memo::withLf(textcodec::decode(post));
        const int sizeRuns = size > 1024 * 1024 ? std::max(1, runs / 3) : runs;
        benchSteps(text, size, sizeRuns);
        benchWindow(post, size, sizeRuns);
    }
    effects::setMessageBoxes(nullptr);
    return 0;
}
