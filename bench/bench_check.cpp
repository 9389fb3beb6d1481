// The tag check on the posts that were once quadratic: N openings then N
// closings of another tag, and N openings never closed, all on one line.
// The time per tag must stay about the same from N = 10k to 100k (Google
// Benchmark prints it as "per tag"); the post as read is the yardstick.
// The header gives the size of a node of the tree.
#include <benchmark/benchmark.h>

#include <QString>

#include <string>

#include "core/bbcode/bbcode.h"

namespace {

using namespace Qt::StringLiterals;

void checkBoldThenItalicClosings(benchmark::State &state)
{
    const QString post = u"[b]"_s.repeated(state.range(0)) + u"[/i]"_s.repeated(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(bbcode::parse(post));
    state.counters["per tag"] = benchmark::Counter(double(2 * state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}

void checkUnclosedQuotes(benchmark::State &state)
{
    const QString post = u"[quote]"_s.repeated(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(bbcode::parse(post));
    state.counters["per tag"] = benchmark::Counter(double(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(checkBoldThenItalicClosings)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(checkUnclosedQuotes)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
int main(int argc, char **argv)
{
    benchmark::AddCustomContext("sizeof(bbcode::Node)",
                                std::to_string(sizeof(bbcode::Node)) + " bytes (goal: at most 52, half of 104)");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
