// The paths every statement takes: tokenising, looking a variable up, and
// evaluating the section clock's expression. Each reports the heap allocations
// it made per iteration, which must be none.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/commands.h"
#include "platform/host.h"


namespace {

// The course's own 58 declarations.
void declareCourseVariables() {
    kv::resetSymbols();
    kv::DCLNUM(100, "-32000,32000,GRFROW,GRFCOL,SW3,SW6,ROW,COL,X,JUMP,REMAIN,MAXITM,KEYFRA,C");
    kv::DCLNUM(100, "-32000,32000,BOXROW,BOXCOL,QUEST,CIRROW,CIRCOL,ABCDE,OMIT,QUES21,BEEPED");
    kv::DCLNUM(100, "-32000,32000,ITEM,FRANUM,INTANS,N,TIMESW,RIGHT,WRONG,QSUB1,QSUB2,QSUB3");
    kv::DCLNUM(100, "-32000,32000,QANRIT,VERRIT,ANARIT,SECT,VSUB1,VSUB2,VSUB3,VSUB4,ASUB1,ASUB2");
    kv::DCLSTR(100, 2000, "4,DUM2,DUM3,S,KEY,NULL,MODE,S2");
    kv::DCLSTR(100, 2000, "47,STIME,TIME,KEYSTR,TEMPAR");
    kv::DCLSTR(100, 2000, "80,S1,QNUM,XMIN,DUMMY,TITLE");
    kv::DCLSTR(100, 2000, "200,RESPAR");
}

void BM_SetOperandsAndTokenValue(benchmark::State& state) {
    declareCourseVariables();
    const long before = benchutil::allocationCount();
    for (auto _ : state) {
        kv::setOperands("ROW,COL,7,0,H,1,S1");
        benchmark::DoNotOptimize(kv::tokenValue(0) + kv::tokenValue(1) + kv::tokenValue(2));
    }
    benchutil::reportAllocations(state, before);
}
BENCHMARK(BM_SetOperandsAndTokenValue);

void BM_FindSymbol(benchmark::State& state, const char* name) {
    declareCourseVariables();
    const long before = benchutil::allocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(kv::findSymbol(name));
    benchutil::reportAllocations(state, before);
}
BENCHMARK_CAPTURE(BM_FindSymbol, FirstDeclared, "GRFROW");
BENCHMARK_CAPTURE(BM_FindSymbol, LastDeclared, "RESPAR");

void BM_ComputSectionClock(benchmark::State& state) {
    declareCourseVariables();
    kv::SETNUM("12345,X");
    const long before = benchutil::allocationCount();
    for (auto _ : state) kv::COMPUT("REMAIN,1800,X,100,/,-,60,/,1,+");
    benchutil::reportAllocations(state, before);
    if (kv::numericValue(kv::findSymbol("REMAIN")) != 28) state.SkipWithError("wrong result");
}
BENCHMARK(BM_ComputSectionClock);

}  // namespace
