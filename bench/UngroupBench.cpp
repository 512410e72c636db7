// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Ungroup, copy and paste: each should cost what it moves (the moved or copied
// nodes and their connections), whatever else the network holds. Each
// benchmark runs at a fixed selection over growing networks ("Rest") and at a
// growing selection in a small network ("Moved", "Copied"); BM_Copy, BM_Paste,
// BM_Duplicate and BM_Expand time one operation on large selections and give
// its time and allocations per selected node.

#include <quorl/CreateCompoundCommand.h>
#include <quorl/ExpandCompoundCommand.h>
#include <quorl/NetworkClipboard.h>
#include <quorl/NetworkFactory.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlBench;

namespace {

// `rest` chain-connected nodes, then the last `selected` of them collapsed into
// the compound node "Group", which stands last: its pairs carry the chain.
struct GroupedNetwork : Document {
    GroupedNetwork(std::int64_t rest, std::int64_t selected)
    {
        fillNetwork(*this, rest + selected);
        chainNetwork(*this);
        CreateCompoundCommand collapse;
        collapse.setParentCompound(this, "Root");
        collapse.setNewCompoundName("Group");
        NodeList& nodes = top->nodes();
        for (std::int64_t index = rest; index < rest + selected; ++index)
            collapse.addNodeToMove(nodes[static_cast<int>(index)]->getName());
        collapse.doit();
    }
};

// Expanding "Group"; undo puts it back untimed.
void expandGroup(benchmark::State& state, std::int64_t rest, std::int64_t selected)
{
    GroupedNetwork document(rest, selected);
    OperationTimer timer(state);
    for (auto _ : state) {
        ExpandCompoundCommand expand;
        bool expanded = false;
        timer.time([&] { expanded = expand.setCompoundNode(&document, "Root.Group") && expand.doit(); });
        if (!expanded || !expand.undo(&document)) {
            state.SkipWithError("the expansion failed");
            break;
        }
    }
    state.SetComplexityN(selected);
}

void BM_ExpandRest(benchmark::State& state)
{
    expandGroup(state, state.range(0), 10);
}

void BM_ExpandMoved(benchmark::State& state)
{
    expandGroup(state, 10, state.range(0));
}

// Copying the last `selected` chain nodes and pasting them into the top
// compound, outside connections kept; the copies are removed untimed.
void copyAndPaste(benchmark::State& state, std::int64_t rest, std::int64_t selected)
{
    Document document;
    fillNetwork(document, rest + selected);
    chainNetwork(document);
    NodeList& nodes = document.top->nodes();
    std::vector<AddRefWrapper<Node>> chosen;
    for (std::int64_t index = rest; index < rest + selected; ++index)
        chosen.push_back(nodes[static_cast<int>(index)]);
    NetworkFactory factory(&document);
    OperationTimer timer(state);
    for (auto _ : state) {
        std::vector<AddRefWrapper<Node>> pasted;
        bool done = false;
        timer.time([&] {
            const std::string text = NetworkClipboard::copy(chosen);
            done = !!NetworkClipboard::paste(text, document.top, factory, &pasted,
                                             NetworkClipboard::kKeepOutsideConnections);
        });
        if (!done) {
            state.SkipWithError("the paste failed");
            break;
        }
        for (const AddRefWrapper<Node>& node : pasted)
            nodes.remove(node);
    }
    state.SetComplexityN(selected);
}

void BM_CopyPasteRest(benchmark::State& state)
{
    copyAndPaste(state, state.range(0), 10);
}

void BM_CopyPasteCopied(benchmark::State& state)
{
    copyAndPaste(state, 10, state.range(0));
}

// The last `selected` of `rest + selected` chain-connected nodes: a selection
// with connections among its nodes and two from the rest.
struct ChainSelection : Document {
    ChainSelection(std::int64_t rest, std::int64_t selected)
    {
        fillNetwork(*this, rest + selected);
        chainNetwork(*this);
        for (std::int64_t index = rest; index < rest + selected; ++index)
            chosen.push_back(top->nodes()[static_cast<int>(index)]);
    }
    std::vector<AddRefWrapper<Node>> chosen;
};

// Times `operation` (true when it worked) once an iteration, then runs `undo`
// untimed; gives the time per node of `nodes` and the allocations of the last
// run per node.
template <class Operation, class Undo>
void timePerNode(benchmark::State& state, std::int64_t nodes, const Operation& operation, const Undo& undo)
{
    AllocationCount last;
    for (auto _ : state) {
        const AllocationMeter meter;
        const auto start = std::chrono::steady_clock::now();
        const bool done = operation();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        last = meter.since();
        if (!done) {
            state.SkipWithError("the operation failed");
            break;
        }
        state.SetIterationTime(elapsed.count());
        undo();
    }
    state.counters["s/node"] = timePerItem(static_cast<double>(nodes));
    setAllocationCounters(state, last, static_cast<double>(nodes), "node");
}

void removeAll(NodeList& list, std::vector<AddRefWrapper<Node>>& nodes)
{
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
        list.remove(*node);
    nodes.clear();
}

void BM_Copy(benchmark::State& state)
{
    const ChainSelection document(10, state.range(0));
    timePerNode(
        state, state.range(0), [&] { return !NetworkClipboard::copy(document.chosen).empty(); }, [] {});
}

void BM_Paste(benchmark::State& state)
{
    ChainSelection document(10, state.range(0));
    const std::string text = NetworkClipboard::copy(document.chosen);
    NetworkFactory factory(&document);
    std::vector<AddRefWrapper<Node>> pasted;
    timePerNode(
        state, state.range(0),
        [&] {
            return !!NetworkClipboard::paste(text, document.top, factory, &pasted,
                                             NetworkClipboard::kKeepOutsideConnections);
        },
        [&] { removeAll(document.top->nodes(), pasted); });
}

void BM_Duplicate(benchmark::State& state)
{
    ChainSelection document(10, state.range(0));
    NetworkFactory factory(&document);
    std::vector<AddRefWrapper<Node>> copies;
    timePerNode(
        state, state.range(0), [&] { return !!NetworkClipboard::duplicate(document.chosen, factory, &copies); },
        [&] { removeAll(document.top->nodes(), copies); });
}

void BM_Expand(benchmark::State& state)
{
    GroupedNetwork document(10, state.range(0));
    std::unique_ptr<ExpandCompoundCommand> expand;
    timePerNode(
        state, state.range(0),
        [&] {
            expand = std::make_unique<ExpandCompoundCommand>();
            return expand->setCompoundNode(&document, "Root.Group") && expand->doit();
        },
        [&] { expand->undo(&document); });
}

} // namespace

namespace QuorlBench {

namespace {

void registerUngroupBenchmarks(const Sizes& sizes)
{
    for (const auto& [name, function] :
         {std::pair{"BM_ExpandRest", BM_ExpandRest}, std::pair{"BM_CopyPasteRest", BM_CopyPasteRest}}) {
        benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name, function);
        for (const std::int64_t count : sizes.edit)
            benchmark->Arg(count);
        benchmark->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    for (const auto& [name, function] :
         {std::pair{"BM_ExpandMoved", BM_ExpandMoved}, std::pair{"BM_CopyPasteCopied", BM_CopyPasteCopied}}) {
        benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name, function);
        for (const std::int64_t count : sizes.batch)
            benchmark->Arg(count);
        benchmark->UseManualTime()->Complexity()->Unit(benchmark::kMicrosecond);
    }
    for (const auto& [name, function] : {std::pair{"BM_Copy", BM_Copy}, std::pair{"BM_Paste", BM_Paste},
                                         std::pair{"BM_Duplicate", BM_Duplicate}, std::pair{"BM_Expand", BM_Expand}}) {
        benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name, function);
        for (const std::int64_t count : sizes.edit) {
            if (count <= 100000)
                benchmark->Arg(count);
        }
        benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
    }
}

const SizedBenchmarks registration(registerUngroupBenchmarks);

} // namespace

} // namespace QuorlBench
