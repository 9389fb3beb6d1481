// Composing and publishing a news post whose content memo is large: the time
// must grow in proportion to the size.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "registered_tab.h"
#include "core/post/generation.h"
#include "core/form/memory_form.h"
#include "core/post/publish.h"
#include "core/tabs/tabs.h"
#include "core/post/topic_buffer.h"

namespace {

using namespace Qt::StringLiterals;

// The text is built from whole CRLF-ended lines until it reaches at least `bytes` characters, so
// it can run past that by less than one line. The reserve covers that overshoot.
QString contentOfSize(qsizetype bytes)
{
    const QString line = u"Linha de notícia com acentuação: ação, produção, vídeo e técnica. "_s.repeated(1);
    QString text;
    text.reserve(bytes + line.size() + 2);
    while (text.size() < bytes)
        text += line + u"\r\n"_s;
    return text;
}

// Runs in a temporary current directory that is restored at the end. Every iteration composes the
// same form into the same buffer and then publishes it. Any error message marks the run as
// skipped.
void composeAndPublish(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    MemoryForm form(testsupport::registeredTab(u"TabSheet1"_s).fields);
    form.setText(u"edt_nomenot"_s, u"Notícia grande"_s);
    form.setText(u"mem_conteudonot"_s, contentOfSize(state.range(0)));
    form.setText(u"edt_nick"_s, u"fulano"_s);
    TopicBuffer buffer;
    for (auto _ : state) {
        composeTopic(testsupport::registeredTab(u"TabSheet1"_s), form, buffer);
        const QString error = publishTopic(buffer);
        if (!error.isEmpty())
            state.SkipWithError(error.toLocal8Bit().constData());
    }
    // The sizes are counted in characters, not in encoded bytes. Bytes per iteration let the
    // throughput be compared across sizes.
    state.SetBytesProcessed(state.iterations() * state.range(0));
    QDir::setCurrent(previous);
}

} // namespace

// The sizes are 1, 2, 5 and 10 MiB, where 1 << 20 is 1048576.
BENCHMARK(composeAndPublish)->Arg(1 << 20)->Arg(2 << 20)->Arg(5 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
