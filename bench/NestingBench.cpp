// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Deep nesting: a chain of N compound nodes, each inside the one before,
// built the way a host builds it, nested by collapsing, saved and loaded (the
// benchmarks that older versions can run too; NestingEditBench.cpp has the
// rest). Each level should cost what the one node moved or written costs,
// whatever the depth below or above it.

#include "BenchSupport.h"
#include "WriteNetwork.h"

#include <quorl/CreateCompoundCommand.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/NodeList.h>
#include <quorl/PortList.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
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
        if (!nestByCollapse(*document, depth)) {
            state.SkipWithError("a collapse failed");
            return;
        }
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["s/level"] = timePerItem(static_cast<double>(depth));
}

// Nests connected nodes by collapse: the top compound holds the last level's
// compound node C, a node T connected from C and a node U connected from T;
// each level collapses C and T, whose connection crosses the new compound's
// edge while one of them has moved and the other not, and adds the next U.
void BM_NestConnectedByCollapse(benchmark::State& state)
{
    const std::int64_t depth = state.range(0);
    for (auto _ : state) {
        auto document = std::make_unique<Document>();
        AddRefWrapper<Node> compound = document->addShapedNode(*document->top, "C");
        AddRefWrapper<Node> last = document->addShapedNode(*document->top, "T0");
        compound->outputs()[0]->addConnection(last->inputs()[0]);
        for (std::int64_t level = 0; level < depth; ++level) {
            const AddRefWrapper<Node> next = document->addShapedNode(*document->top, "T" + std::to_string(level + 1));
            last->outputs()[0]->addConnection(next->inputs()[0]);
            CreateCompoundCommand collapse;
            collapse.setParentCompound(document.get(), "Root");
            collapse.setNewCompoundName("C");
            collapse.addNodeToMove(compound->getName());
            collapse.addNodeToMove(last->getName());
            if (!collapse.doit() || document->top->nodes().size() != 2) {
                state.SkipWithError("a collapse failed");
                return;
            }
            compound = document->findNodeFromPath(collapse.getCreatedCompoundPath());
            last = next;
        }
        state.PauseTiming();
        compound = AddRefWrapper<Node>();
        last = AddRefWrapper<Node>();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["s/level"] = timePerItem(static_cast<double>(depth));
}

// Saves the chain (compact where the library has that layout), and loads what
// was saved.
void BM_SaveNested(benchmark::State& state)
{
    const std::int64_t depth = state.range(0);
    Document document;
    nestLevels(document, depth);
    for (auto _ : state) {
        std::ostringstream out;
        if (!writeNetwork(document.root, out, true)) {
            state.SkipWithError("the save failed");
            return;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
    state.counters["s/level"] = timePerItem(static_cast<double>(depth));
}

void BM_LoadNested(benchmark::State& state)
{
    const std::int64_t depth = state.range(0);
    std::string text;
    {
        Document document;
        nestLevels(document, depth);
        std::ostringstream out;
        if (!writeNetwork(document.root, out, true)) {
            state.SkipWithError("the save failed");
            return;
        }
        text = out.str();
    }
    for (auto _ : state) {
        NetworkFactory factory(nullptr);
        std::istringstream in(text);
        AddRefWrapper<Node> root;
        if (!NetworkReader::read(in, factory, &root)) {
            state.SkipWithError("the load failed");
            return;
        }
        state.PauseTiming(); // taking the network down is not part of loading it
        root = AddRefWrapper<Node>();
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
        // Older versions read all that a moved node holds: kept to sizes that finish there.
        if (depth <= 4000) {
            benchmark::RegisterBenchmark("BM_NestByCollapse", BM_NestByCollapse)
                ->Arg(depth)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_NestConnectedByCollapse", BM_NestConnectedByCollapse)
                ->Arg(depth)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Older versions write and read at most 1000 levels.
    for (const std::int64_t depth : {std::int64_t{1000}, std::int64_t{100000}}) {
        benchmark::RegisterBenchmark("BM_SaveNested", BM_SaveNested)->Arg(depth)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LoadNested", BM_LoadNested)->Arg(depth)->Unit(benchmark::kMillisecond);
    }
}

const SizedBenchmarks registration(registerNestingBenchmarks);

} // namespace
