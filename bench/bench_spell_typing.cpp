// The spell check on a 10,000-line memo: how long the dictionary takes to
// load (on its own thread) and the longest pause of the window's thread while
// it arrives and paints the memo, then while a member types into the memo
// with the check on and off. Uses the system's Brazilian Portuguese
// dictionary. Prints figures; asserts nothing.
//
//   build/bench/bench_spell_typing [KEYSTROKES]    (offscreen unless a display is chosen)
#include <QApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>

#include <cstdio>

#include "app/app_windows.h"
#include "app/gerador.h"
#include "core/modules/module_loader.h"
#include "core/spelling/spell_checker_loader.h"
#include "core/spelling/spelling.h"
#include "core/tabs/tabs.h"
#include "recording_effects.h"
#include "test_support.h"
#include "typing_pauses.h"
#include "ui/spell_check.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int memoLines = 10'000;
constexpr int keystrokeGapMs = 30; // a fast typist, about 33 characters a second

// Prose with a misspelling here and there, and lines that differ, so that
// the dictionary sees many distinct words and not one line's worth.
QString proseMemo()
{
    const QStringList words = {u"uma"_s, u"história"_s, u"de"_s, u"ação"_s, u"coração"_s, u"não"_s,
                               u"guarda-chuva"_s, u"cidade"_s, u"verão"_s, u"excessão"_s, u"personagem"_s,
                               u"filmi"_s, u"aventura"_s, u"família"_s, u"[b]negrito[/b]"_s,
                               u"http://exemplo.com.br/pagina"_s, u"1080p"_s, u"DVD"_s};
    QString text;
    for (int line = 0; line < memoLines; ++line) {
        for (int w = 0; w < 10; ++w)
            text += words.at((line * 7 + w * 3) % words.size()) + u' ';
        // A word of its own on each line, as names and rare words are.
        text += u"palavra"_s + QString::number(line, 26).replace(QRegularExpression(u"[0-9]"_s), u"x"_s) + u'\n';
    }
    return text;
}

void print(const char *what, const Pauses &pauses)
{
    std::printf("  %-38s longest %7.1f ms   99th percentile %6.1f ms\n", what, pauses.longest, pauses.p99);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int keystrokes = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    // The check starts off, for the figures without it.
    testsupport::useConfigIn(dir.path(), "[config]\r\nnick=fulano\r\n[ortografia]\r\nativo=0\r\n");
    spelling::setPersonalListPathForTests(dir.filePath(u"dicionario-pessoal.txt"_s));
    setModuleFileForTests(RunTimeModule::Spelling, QStringLiteral(ROZEVUZ_SPELLING_MODULE));
    RecordingMessageBoxes boxes;
    effects::setMessageBoxes(&boxes);

    AppWindows windows;
    Tfrm_principal &window = *windows.frm_principal;
    window.show();
    const TabDef &movie = *findTab(u"tbs_filmes"_s);
    window.findChild<QTabWidget *>(u"pgc_principal"_s)->setCurrentIndex(movie.index);
    auto *memo = window.findChild<QPlainTextEdit *>(u"mem_sinopsefilme"_s);
    memo->setPlainText(proseMemo());
    std::printf("memo: %lld characters in %lld lines\n", qlonglong(memo->document()->characterCount()),
                qlonglong(memo->document()->blockCount()));

    SpellingService *service = SpellingService::instance();
    const Pauses off = typeAndWatch(memo, keystrokes, keystrokeGapMs, u"uma casa bonita "_s);

    QElapsedTimer loading;
    loading.start();
    service->setOn(true);
    const Pauses load = watchPauses([service] { return service->state() != SpellingService::State::NotLoaded
                                                       && service->state() != SpellingService::State::Loading; });
    if (service->state() != SpellingService::State::Ready) {
        std::printf("the dictionary did not load: %s\n", qPrintable(service->unavailableReason()));
        return 1;
    }
    std::printf("dictionary loaded on its thread in %.0f ms\n", msSince(loading));
    // The memo is painted, the visible lines first, a budget each turn.
    const Pauses paint = watchPauses([memo] {
        for (QTextBlock b = memo->document()->firstBlock(); b.isValid(); b = b.next()) {
            if (b.userData())
                return false;
        }
        return true;
    });
    std::printf("memo painted %.0f ms after the dictionary arrived\n", msSince(loading));
    const Pauses on = typeAndWatch(memo, keystrokes, keystrokeGapMs, u"uma casa bonita exesao "_s);

    std::printf("the window thread's pauses:\n");
    print("while the dictionary loads:", load);
    print("while it paints the memo:", paint);
    std::printf("typing %d keys at the memo's end, one each %d ms:\n", keystrokes, keystrokeGapMs);
    print("check off:", off);
    print("check on:", on);
    effects::setMessageBoxes(nullptr);
    return 0;
}
