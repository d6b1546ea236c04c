// The paths every statement takes: tokenising, looking a variable up, and
// evaluating the section clock's expression. Each reports the heap allocations
// it made per iteration, which must be none.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/host.h"
#include "runtime/commands.h"
#include "tests/support/course_variables.h"

namespace {

// The symbol table is reset and filled before the allocation count is read, so what the
// declarations allocate is not charged to the loop. Summing the three token values into
// DoNotOptimize keeps the calls from being discarded as unused.
void BM_SetOperandsAndTokenValue(benchmark::State& state) {
    kv::resetSymbols();
    kvtest::declareCourseVariables();
    const long before = benchutil::allocationCount();
    for (auto _ : state) {
        kv::setOperands("ROW,COL,7,0,H,1,S1");
        benchmark::DoNotOptimize(kv::tokenValue(0) + kv::tokenValue(1) + kv::tokenValue(2));
    }
    benchutil::reportAllocations(state, before);
}
BENCHMARK(BM_SetOperandsAndTokenValue);

void BM_FindSymbol(benchmark::State& state, const char* name) {
    kv::resetSymbols();
    kvtest::declareCourseVariables();
    const long before = benchutil::allocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(kv::findSymbol(name));
    benchutil::reportAllocations(state, before);
}
BENCHMARK_CAPTURE(BM_FindSymbol, FirstDeclared, "GRFROW");
BENCHMARK_CAPTURE(BM_FindSymbol, LastDeclared, "RESPAR");

void BM_ComputSectionClock(benchmark::State& state) {
    kv::resetSymbols();
    kvtest::declareCourseVariables();
    kv::SETNUM("12345,X");
    const long before = benchutil::allocationCount();
    // The expression is postfix: 12345/100 is 123.45, 1800 less that is 1676.55, divided by 60 it
    // is 27.94, and adding 1 gives 28.94. The check below expects 28, so the fraction must be
    // dropped, not rounded.
    for (auto _ : state) kv::COMPUT("REMAIN,1800,X,100,/,-,60,/,1,+");
    benchutil::reportAllocations(state, before);
    // Checked after the loop, so the lookup costs no measured time.
    if (kv::numericValue(kv::findSymbol("REMAIN")) != 28) state.SkipWithError("wrong result");
}
BENCHMARK(BM_ComputSectionClock);

}  // namespace
