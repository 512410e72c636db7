// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/PropertyList.h>

#include <benchmark/benchmark.h>

#include <string>

// The connect command records every connection of a port as one pair; this
// measures building and deep-copying such a record for a port with many sources.
static void BM_PropertyListRecordAndCopy(benchmark::State& state)
{
    const int connections = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Quorl::PropertyList record;
        record.addStringPair("Output", "Root.Sub.A.out");
        record.addStringPair("Input", "Root.Sub.B.in");
        Quorl::PropertyList* saved = record.addChildList("Connections");
        for (int i = 0; i < connections; ++i)
            saved->addStringPair("Output", "Root.Sub.Source.out");
        Quorl::PropertyList copy(record);
        benchmark::DoNotOptimize(copy.getChildList("Connections"));
    }
}
BENCHMARK(BM_PropertyListRecordAndCopy)->Range(1, 1024);
