// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Queries of the data flow on the chained network of NetworkBench.cpp.

#include "BenchSupport.h"

#include <quorl/NetworkQueries.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <benchmark/benchmark.h>

using namespace Quorl;
using namespace QuorlBench;

namespace {

// Whether connecting the output of the chain's last node to the first input of
// the node `distance` nodes before it closes a loop (it does): the walk crosses
// those `distance` nodes, so its cost should follow `distance`, not the network's size.
void BM_WouldCreateCycle(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const std::int64_t distance = state.range(1);
    Document document;
    fillNetwork(document, count);
    chainNetwork(document);
    NodeList& nodes = document.top->nodes();
    const AddRefWrapper<Port> last = nodes[nodes.size() - 1]->outputs()[0];
    const AddRefWrapper<Port> earlier = nodes[static_cast<int>(count - distance)]->inputs()[0];
    AllocationCount allocations;
    for (auto _ : state) {
        const AllocationMeter meter;
        benchmark::DoNotOptimize(wouldCreateCycle(last, earlier));
        allocations = meter.since();
    }
    state.counters["s/node"] = timePerItem(static_cast<double>(distance));
    setAllocationCounters(state, allocations, static_cast<double>(distance), "node");
}

void registerQueryBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t count : sizes.network) {
        benchmark::RegisterBenchmark("BM_WouldCreateCycle", BM_WouldCreateCycle)
            ->Args({count, count})
            ->Args({count, 10})
            ->Unit(benchmark::kMicrosecond);
    }
}

const SizedBenchmarks registration(registerQueryBenchmarks);

} // namespace
