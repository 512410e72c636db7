// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The benchmark program. `--full` adds the large sizes (a million nodes, command
// batches of 1024) to the size-dependent benchmarks; every other argument goes to
// the benchmark library (--benchmark_filter=..., --benchmark_format=json, ...).
// `--measure-NAME=N` is how the memory benchmarks run the program to measure
// in a process that has made nothing before (see FreshProcessMeasure).

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && QuorlBench::runFreshProcessMeasure(argv[1]))
        return 0;

    bool full = false;
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--full") == 0)
            full = true;
        else
            argv[kept++] = argv[index];
    }
    argc = kept;

    QuorlBench::registerSizedBenchmarks(QuorlBench::sizesFor(full));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
