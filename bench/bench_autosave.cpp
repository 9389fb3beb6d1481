// The recovery autosave with a 10 MB memo: how long saving that form takes
// (on the window's thread, and on the saver's), and the longest pause of the
// window's thread while a member types into the memo, with the autosave on
// and off. Prints figures; asserts nothing.
//
//   build/bench/bench_autosave [KEYSTROKES]    (offscreen unless a display is chosen)
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/app_windows.h"
#include "app/gerador.h"
#include "core/form/form_recovery.h"
#include "core/form/form_writer.h"
#include "core/tabs/tabs.h"
#include "core/files/text_file.h"
#include "recording_effects.h"
#include "test_support.h"
#include "typing_pauses.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype memoChars = 10 * 1000 * 1000;
constexpr int keystrokeGapMs = 30; // a fast typist, about 33 characters a second

QString memoOfSize(qsizetype size)
{
    const QString line = u"Faixa 01 - Uma canção qualquer com um nome bem comprido (3:45)\n"_s;
    QString text;
    text.reserve(size + line.size());
    while (text.size() < size)
        text += line;
    return text;
}

// Saving the form once: the old way, all on the window's thread, and the
// autosave's way, split between the two threads.
void measureSave(Tfrm_principal &window, const TabDef &movie, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray json = formFileJson(movie, window.form());
    const QString error = writeFileAtomically(folder + u"/inteiro.json"_s, json);
    std::printf("save, all on the window's thread:   %8.1f ms  (%.1f MB file)%s\n", msSince(timer),
                json.size() / 1e6, error.isEmpty() ? "" : " WRITE FAILED");

    timer.restart();
    const CapturedForm captured = captureForm(movie, window.form());
    const double captureMs = msSince(timer);
    AutoSaver saver(folder + u"/saver"_s, [&captured](const TabDef &) { return captured; });
    timer.restart();
    saver.noteChange(movie);
    saver.flush();
    std::printf("save, autosave: window's thread     %8.1f ms (copying the inputs out)\n", captureMs);
    std::printf("                saver's thread      %8.1f ms (JSON, write, sync)\n", msSince(timer));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int keystrokes = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    QTemporaryDir dir;
    testsupport::useConfigIn(dir.path());
    RecordingMessageBoxes boxes;
    effects::setMessageBoxes(&boxes);

    AppWindows windows;
    Tfrm_principal &window = *windows.frm_principal;
    window.show();
    const TabDef &movie = *findTab(u"tbs_filmes"_s);
    window.findChild<QTabWidget *>(u"pgc_principal"_s)->setCurrentIndex(movie.index);
    auto *memo = window.findChild<QPlainTextEdit *>(u"mem_sinopsefilme"_s);
    window.form().setText(u"edt_nomefilme"_s, u"Filme de memória longa"_s);
    memo->setPlainText(memoOfSize(memoChars));
    std::printf("memo: %lld characters in %lld lines\n", qlonglong(memo->document()->characterCount()),
                qlonglong(memo->document()->blockCount()));

    measureSave(window, movie, dir.path());

    const Pauses off = typeAndWatch(memo, keystrokes, keystrokeGapMs);
    window.keepFormsForRecovery(dir.filePath(u"recuperacao"_s));
    window.offerRecovery();
    const Pauses on = typeAndWatch(memo, keystrokes, keystrokeGapMs);
    window.autoSaver()->flush();
    std::printf("typing %d keys, one each %d ms; the window thread's pauses:\n", keystrokes, keystrokeGapMs);
    std::printf("  autosave off: longest %7.1f ms   99th percentile %6.1f ms\n", off.longest, off.p99);
    std::printf("  autosave on:  longest %7.1f ms   99th percentile %6.1f ms   (%lld forms kept)\n", on.longest,
                on.p99, qlonglong(recovery::leftFiles(dir.filePath(u"recuperacao"_s)).size()));
    effects::setMessageBoxes(nullptr);
    return 0;
}
