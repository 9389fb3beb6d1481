// The module loader called from several threads at once, as the spelling
// thread and the window's thread do: every call finds its function and the
// loader's tables stay whole (the ThreadSanitizer build runs this too).
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

#include "core/modules/module_loader.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int threadCount = 8;
constexpr int moduleCount = 200;
constexpr char factory[] = "rozevuz_create_http_transport";

QString moduleName(int index)
{
    return u"rozevuz_test_%1"_s.arg(index);
}

} // namespace

class TestModuleLoader : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Many names for the one network module: each first call fills the
        // loader's tables, so the threads write them at the same time.
        for (int i = 0; i < moduleCount; ++i)
            setModuleFileForTests(moduleName(i), QStringLiteral(ROZEVUZ_NETWORK_MODULE));
    }

    void cleanup()
    {
        for (int i = 0; i < moduleCount; ++i)
            resetModuleForTests(moduleName(i));
    }

    void everyThreadFindsEveryModule()
    {
        std::vector<std::vector<QFunctionPointer>> found(threadCount, std::vector<QFunctionPointer>(moduleCount));
        std::atomic<int> ready = 0;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back(QThread::create([t, &found, &ready] {
                // All start together, each from a different module.
                ++ready;
                while (ready < threadCount)
                    QThread::yieldCurrentThread();
                for (int i = 0; i < moduleCount; ++i) {
                    const int module = (i + t * moduleCount / threadCount) % moduleCount;
                    QString error;
                    found[t][module] = resolveModuleSymbol(moduleName(module), factory, &error);
                    if (!moduleLoaded(moduleName(module)))
                        found[t][module] = nullptr;
                }
            }));
            threads.back()->start();
        }
        for (const auto &thread : threads)
            QVERIFY(thread->wait());
        const QFunctionPointer expected = found[0][0];
        QVERIFY(expected);
        for (int t = 0; t < threadCount; ++t) {
            for (int i = 0; i < moduleCount; ++i)
                QVERIFY(found[t][i] == expected);
        }
    }

    void aMissingModuleFailsInEveryThread()
    {
        setModuleMissingForTests(moduleName(0));
        std::atomic<int> failures = 0;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back(QThread::create([&failures] {
                QString error;
                if (!resolveModuleSymbol(moduleName(0), factory, &error) && error.contains(u"ausente"_s))
                    ++failures;
            }));
            threads.back()->start();
        }
        for (const auto &thread : threads)
            QVERIFY(thread->wait());
        QCOMPARE(failures.load(), threadCount);
        QVERIFY(!moduleLoaded(moduleName(0)));
    }
};

QTEST_GUILESS_MAIN(TestModuleLoader)
#include "test_module_loader.moc"
