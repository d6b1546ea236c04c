// Every benchmark program counts the heap allocations its paths make: the
// run-time's paths must make none.
#pragma once

#include <benchmark/benchmark.h>

namespace benchutil {

// Allocations through the global operator new since the program started.
long allocationCount();

// Reports the allocations made since `before` as a per-iteration counter.
void reportAllocations(benchmark::State& state, long before);

}  // namespace benchutil
