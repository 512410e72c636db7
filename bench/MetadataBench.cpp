// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// What metadata costs: a network without any pays nothing for it (see
// BM_NetworkMemory), so these measure a network whose every node has a
// position, as an editor's layout gives it: setting, reading, and letting go.

#include "BenchSupport.h"

#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

using namespace Quorl;
using namespace QuorlBench;

namespace {

void placeEveryNode(Document& document)
{
    NodeList& nodes = document.top->nodes();
    for (int index = 0; index < nodes.size(); ++index) {
        const double x = index % 1000;
        nodes[index]->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({x * 80.0, index / 1000 * 60.0}));
    }
}

// Giving each of N nodes its first "ui:position".
void BM_SetNodePositions(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    AllocationCount allocations;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>();
        fillNetwork(*document, count);
        state.ResumeTiming();
        const AllocationMeter meter;
        placeEveryNode(*document);
        allocations = meter.since();
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["time/node"] = timePerItem(static_cast<double>(count));
    setAllocationCounters(state, allocations, static_cast<double>(count), "node");
}

// Reading every node's position through the const accessor, as a view does.
void BM_ReadNodePositions(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    Document document;
    fillNetwork(document, count);
    placeEveryNode(document);
    NodeList& nodes = document.top->nodes();
    for (auto _ : state) {
        double sum = 0.0;
        for (int index = 0; index < nodes.size(); ++index) {
            const Node& node = *nodes[index];
            if (const MetadataValue* position = node.metadata().get(Metadata::kUiPosition))
                sum += position->asNumbers()[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["time/node"] = timePerItem(static_cast<double>(count));
}

// Destroying a network of N nodes, with (1) or without (0) a position on each:
// every node that goes looks itself up in the metadata table only when the
// table holds something.
void BM_ReleaseNetwork(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const bool placed = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>();
        fillNetwork(*document, count);
        if (placed)
            placeEveryNode(*document);
        state.ResumeTiming();
        document.reset();
    }
    state.counters["time/node"] = timePerItem(static_cast<double>(count));
}

void registerMetadataBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t count : sizes.network) {
        benchmark::RegisterBenchmark("BM_SetNodePositions", BM_SetNodePositions)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ReadNodePositions", BM_ReadNodePositions)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ReleaseNetwork", BM_ReleaseNetwork)
            ->Args({count, 0})
            ->Args({count, 1})
            ->Unit(benchmark::kMillisecond);
    }
}

const SizedBenchmarks registration(registerMetadataBenchmarks);

} // namespace
