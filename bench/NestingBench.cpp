// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Deep nesting: a chain of N compound nodes, each inside the one before,
// built the way a host builds it, and nested by collapsing. Each level should
// cost what the one node moved costs, whatever the depth below or above it.

#include "BenchSupport.h"

#include <quorl/CreateCompoundCommand.h>
#include <quorl/NodeList.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Quorl;
using namespace QuorlBench;

namespace {

// With `compoundFirst`, each node gets its compound before it is added to the
// deepest compound so far, the natural order; otherwise it is added first.
template <bool compoundFirst>
void BM_NestByAddingCompoundNodes(benchmark::State& state)
{
    const std::int64_t depth = state.range(0);
    for (auto _ : state) {
        auto document = std::make_unique<Document>();
        AddRefWrapper<Compound> deepest = document->top;
        for (std::int64_t level = 0; level < depth; ++level) {
            const AddRefWrapper<Node> node = Node::createNew(document.get(), "L");
            if (compoundFirst) {
                const AddRefWrapper<Compound> inner(new HostCompound(node));
                deepest->nodes().add(node);
                deepest = inner;
            } else {
                deepest->nodes().add(node);
                deepest = AddRefWrapper<Compound>(new HostCompound(node));
            }
        }
        state.PauseTiming(); // taking the chain down is not part of building it
        deepest = AddRefWrapper<Compound>();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["s/level"] = timePerItem(static_cast<double>(depth));
}

// Nests by collapse: each level collapses the one node of the top compound,
// which holds every level made before, into a new compound node.
void BM_NestByCollapse(benchmark::State& state)
{
    const std::int64_t depth = state.range(0);
    for (auto _ : state) {
        auto document = std::make_unique<Document>();
        document->addShapedNode(*document->top, "C");
        for (std::int64_t level = 0; level < depth; ++level) {
            CreateCompoundCommand collapse;
            collapse.setParentCompound(document.get(), "Root");
            collapse.setNewCompoundName("C");
            collapse.addNodeToMove(document->top->nodes()[0]->getName());
            if (!collapse.doit()) {
                state.SkipWithError("a collapse failed");
                return;
            }
        }
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["s/level"] = timePerItem(static_cast<double>(depth));
}

void registerNestingBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t depth : sizes.nesting) {
        benchmark::RegisterBenchmark("BM_NestByAddingCompoundNodes", BM_NestByAddingCompoundNodes<true>)
            ->Arg(depth)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_NestByAddingPlainNodes", BM_NestByAddingCompoundNodes<false>)
            ->Arg(depth)
            ->Unit(benchmark::kMillisecond);
        // Collapse still reads what the moved node holds: kept to sizes that finish.
        if (depth <= 4000)
            benchmark::RegisterBenchmark("BM_NestByCollapse", BM_NestByCollapse)->Arg(depth)->Unit(benchmark::kMillisecond);
    }
}

const SizedBenchmarks registration(registerNestingBenchmarks);

} // namespace
