// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Diff and three-way merge of a chain network of N nodes of the common shape,
// each side changing one node in a hundred: time per node, which stays flat
// when both are linear in the size of the networks.

#include "BenchSupport.h"

#include <quorl/NetworkDiff.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkMerge.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <benchmark/benchmark.h>

using namespace Quorl;
using namespace QuorlBench;

namespace {

void setPerNode(benchmark::State& state)
{
    state.counters["us/node"] =
        benchmark::Counter(static_cast<double>(state.range(0)) / 1e6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A copy of the network with its node ids, as another version of one file would hold it.
AddRefWrapper<Node> copyOf(const AddRefWrapper<Node>& root)
{
    NetworkFactory factory(nullptr);
    NetworkMerge copy;
    NetworkMerge::merge(root, root, root, factory, 0, &copy);
    return copy.getRoot();
}

// Renames every hundredth node, starting at `first`, and sets a default value
// on the next one.
void editEveryHundredth(const AddRefWrapper<Node>& root, int first)
{
    NodeList& nodes = root->getAsCompound()->nodes();
    for (int index = first; index + 1 < nodes.size(); index += 100) {
        nodes[index]->setName(("edited" + nodeName(index)).c_str());
        nodes[index + 1]->inputs()[0]->setPortDefaultValue("1");
    }
}

void BM_DiffNetwork(benchmark::State& state)
{
    Document document;
    fillNetwork(document, state.range(0));
    chainNetwork(document);
    const AddRefWrapper<Node> edited = copyOf(document.root);
    editEveryHundredth(edited, 0);
    std::size_t changes = 0;
    for (auto _ : state) {
        NetworkDiff diff;
        NetworkDiff::compare(document.root, edited, &diff);
        changes = static_cast<std::size_t>(diff.size());
    }
    setPerNode(state);
    state.counters["changes"] = static_cast<double>(changes);
}

void BM_MergeNetwork(benchmark::State& state)
{
    Document document;
    fillNetwork(document, state.range(0));
    chainNetwork(document);
    const AddRefWrapper<Node> ours = copyOf(document.root);
    const AddRefWrapper<Node> theirs = copyOf(document.root);
    editEveryHundredth(ours, 0);
    editEveryHundredth(theirs, 50);
    int conflicts = 0;
    for (auto _ : state) {
        NetworkFactory factory(nullptr);
        NetworkMerge merge;
        NetworkMerge::merge(document.root, ours, theirs, factory, NetworkMerge::kRefuseLoops, &merge);
        conflicts = merge.getConflictCount();
        state.PauseTiming();
        merge = NetworkMerge();
        state.ResumeTiming();
    }
    setPerNode(state);
    state.counters["conflicts"] = conflicts;
}

} // namespace

// Fixed sizes up to 1e5 nodes, in every run: the point is the flat time per node.
BENCHMARK(BM_DiffNetwork)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeNetwork)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
