// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Ungroup, copy and paste: each should cost what it moves (the moved or copied
// nodes and their connections), whatever else the network holds. Each
// benchmark runs at a fixed selection over growing networks ("Rest") and at a
// growing selection in a small network ("Moved", "Copied").

#include <quorl/CreateCompoundCommand.h>
#include <quorl/ExpandCompoundCommand.h>
#include <quorl/NetworkClipboard.h>
#include <quorl/NetworkFactory.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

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

} // namespace

namespace QuorlBench {

namespace {

void registerUngroupBenchmarks(const Sizes& sizes)
{
    for (const auto& [name, function] : {std::pair{"BM_ExpandRest", BM_ExpandRest},
                                         std::pair{"BM_CopyPasteRest", BM_CopyPasteRest}}) {
        benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name, function);
        for (const std::int64_t count : sizes.edit)
            benchmark->Arg(count);
        benchmark->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    for (const auto& [name, function] : {std::pair{"BM_ExpandMoved", BM_ExpandMoved},
                                         std::pair{"BM_CopyPasteCopied", BM_CopyPasteCopied}}) {
        benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name, function);
        for (const std::int64_t count : sizes.batch)
            benchmark->Arg(count);
        benchmark->UseManualTime()->Complexity()->Unit(benchmark::kMicrosecond);
    }
}

const SizedBenchmarks registration(registerUngroupBenchmarks);

} // namespace

} // namespace QuorlBench
