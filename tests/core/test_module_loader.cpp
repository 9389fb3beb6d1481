// The module loader called from several threads at once, as the spelling
// thread and the window's thread do: every call finds its function and the
// loader's tables stay whole (the ThreadSanitizer build runs this too).
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

#include "core/modules/module_loader.h"
#include "core/modules/module_table.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int threadCount = 8;
constexpr int rounds = 40;

struct Entry
{
    RunTimeModule module;
    const char *symbol;
};

// Every function of the modules this test can open, from their built files.
const std::vector<Entry> &entries()
{
    static const std::vector<Entry> all{
        {RunTimeModule::Network, "rozevuz_create_link_prober"},
        {RunTimeModule::Network, "rozevuz_create_http_transport"},
        {RunTimeModule::Keyring, "rozevuz_create_keyring"},
        {RunTimeModule::ImageFetch, "rozevuz_create_image_fetcher"},
        {RunTimeModule::Spelling, "rozevuz_create_spell_checker"},
        {RunTimeModule::Frames, "rozevuz_open_video"},
    };
    return all;
}

// Each test names the built file, which also forgets what was opened.
void useBuiltModules()
{
    setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));
    setModuleFileForTests(RunTimeModule::Keyring, QStringLiteral(ROZEVUZ_KEYRING_MODULE));
    setModuleFileForTests(RunTimeModule::ImageFetch, QStringLiteral(ROZEVUZ_IMAGEFETCH_MODULE));
    setModuleFileForTests(RunTimeModule::Spelling, QStringLiteral(ROZEVUZ_SPELLING_MODULE));
    setModuleFileForTests(RunTimeModule::Frames, QStringLiteral(ROZEVUZ_FRAMES_MODULE));
}

// Runs `work(thread)` on every thread at once and waits for them all.
template <typename Work>
void onEveryThread(Work work)
{
    std::atomic<int> ready = 0;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back(QThread::create([t, &ready, &work] {
            ++ready;
            while (ready < threadCount)
                QThread::yieldCurrentThread();
            work(t);
        }));
        threads.back()->start();
    }
    for (const auto &thread : threads)
        thread->wait();
}

} // namespace

class TestModuleLoader : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (const Entry &entry : entries())
            resetModuleForTests(entry.module);
    }

    // Each round forgets what was opened, so the threads fill the loader's
    // tables at the same time, each from a different function.
    void everyThreadFindsEveryModule()
    {
        const qsizetype count = qsizetype(entries().size());
        for (int round = 0; round < rounds; ++round) {
            useBuiltModules();
            std::vector<std::vector<QFunctionPointer>> found(threadCount, std::vector<QFunctionPointer>(count));
            std::vector<std::vector<char>> loaded(threadCount, std::vector<char>(count));
            onEveryThread([&](int t) {
                for (qsizetype i = 0; i < count; ++i) {
                    const qsizetype e = (i + t) % count;
                    QString error;
                    found[t][e] = resolveModuleSymbol(entries()[e].module, entries()[e].symbol, &error);
                    loaded[t][e] = moduleLoaded(entries()[e].module);
                }
            });
            for (qsizetype e = 0; e < count; ++e) {
                QVERIFY2(found[0][e], entries()[e].symbol);
                for (int t = 0; t < threadCount; ++t) {
                    QVERIFY(found[t][e] == found[0][e]);
                    QVERIFY(loaded[t][e]);
                }
            }
        }
    }

    void aMissingModuleFailsInEveryThread()
    {
        setModuleMissingForTests(RunTimeModule::Network);
        std::atomic<int> failures = 0;
        onEveryThread([&failures](int) {
            QString error;
            if (!resolveModuleSymbol(RunTimeModule::Network, "rozevuz_create_http_transport", &error)
                && error.contains(u"ausente"_s))
                ++failures;
        });
        QCOMPARE(failures.load(), threadCount);
        QVERIFY(!moduleLoaded(RunTimeModule::Network));
    }
};

QTEST_GUILESS_MAIN(TestModuleLoader)
#include "test_module_loader.moc"
