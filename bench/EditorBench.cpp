// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Editors watching a whole network, as a graph editor's view watches every
// node it shows: registering one editor with every node, and taking the
// network down while the editor still watches it. Both should cost the same
// per node at any size.

#include "BenchSupport.h"

#include <quorl/HostEditor.h>
#include <quorl/NodeList.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Quorl;
using namespace QuorlBench;

namespace {

// `editors` editors registered with every node of a network of `count` nodes.
struct WatchedNetwork {
    WatchedNetwork(std::int64_t count, int editorCount) : document(std::make_unique<Document>()), editors(editorCount)
    {
        fillNetwork(*document, count);
        chainNetwork(*document);
    }

    void watch()
    {
        NodeList& nodes = document->top->nodes();
        for (int index = 0; index < nodes.size(); ++index) {
            for (HostEditor& editor : editors)
                nodes[index]->registerEditor(&editor);
        }
    }

    std::unique_ptr<Document> document;
    std::vector<HostEditor> editors;
};

void BM_RegisterEditorsWithEveryNode(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const int editors = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto network = std::make_unique<WatchedNetwork>(count, editors);
        state.ResumeTiming();
        network->watch();
        state.PauseTiming();
        network.reset();
        state.ResumeTiming();
    }
    state.counters["s/registration"] = timePerItem(static_cast<double>(count * editors));
}

// Taking down a watched network. With `editorsFirst`, the editors go first, each
// leaving every node, as when a host closes its views; otherwise the network
// goes first, its nodes leaving the editors one after another, as when a host
// replaces the document that its editor shows.
template <bool editorsFirst>
void BM_TakeDownWatchedNetwork(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const int editors = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        WatchedNetwork network(count, editors);
        network.watch();
        state.ResumeTiming();
        if (editorsFirst)
            network.editors.clear();
        network.document.reset();
    }
    state.counters["s/node"] = timePerItem(static_cast<double>(count));
}

// Each iteration builds a network untimed, so the count is set rather than
// left to the timed part, which is far shorter.
void registerEditorBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t count : sizes.editors) {
        for (const int editors : {0, 1, 4}) {
            benchmark::RegisterBenchmark("BM_RegisterEditorsWithEveryNode", BM_RegisterEditorsWithEveryNode)
                ->Args({count, editors})
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_DestroyWatchedNetwork", BM_TakeDownWatchedNetwork<false>)
                ->Args({count, editors})
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_DestroyEditorsThenNetwork", BM_TakeDownWatchedNetwork<true>)
                ->Args({count, editors})
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

const SizedBenchmarks registration(registerEditorBenchmarks);

} // namespace
