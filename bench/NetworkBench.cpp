// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Quorl;

namespace {

// A root node whose compound holds `count` nodes with one input and one output each.
struct FlatNetwork {
    AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    AddRefWrapper<Compound> compound = Compound::createNew(root, nullptr);
    std::vector<AddRefWrapper<Node>> nodes;

    explicit FlatNetwork(int count)
    {
        const AddRefWrapper<PortDataType> type = PortDataType::createNew("float");
        nodes.reserve(static_cast<std::size_t>(count));
        for (int index = 0; index < count; ++index) {
            const AddRefWrapper<Node> node = Node::createNew(nullptr, ("N" + std::to_string(index)).c_str());
            node->inputs().addPort("in", type);
            node->outputs().addPort("out", type);
            compound->nodes().add(node);
            nodes.push_back(node);
        }
    }
};

} // namespace

// Creating the nodes of a large compound, each with two typed ports.
static void BM_BuildCompound(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        FlatNetwork network(count);
        benchmark::DoNotOptimize(network.compound->nodes().size());
        state.PauseTiming(); // freeing the network is not part of building it
        network = FlatNetwork(0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildCompound)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Connecting every node's output to the next node's input, then taking all of
// those connections out again from the inputs' side.
static void BM_ConnectAndDisconnectChain(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    FlatNetwork network(count);
    for (auto _ : state) {
        for (int index = 0; index + 1 < count; ++index)
            network.nodes[index]->outputs()[0]->addConnection(network.nodes[index + 1]->inputs()[0]);
        for (int index = 1; index < count; ++index)
            network.nodes[index]->inputs()[0]->removeAllConnections();
    }
    state.SetItemsProcessed(state.iterations() * (count - 1));
}
BENCHMARK(BM_ConnectAndDisconnectChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The path of a port at the bottom of `depth` nested compounds.
static void BM_PortPathInNestedCompounds(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    AddRefWrapper<Node> level = root;
    for (int index = 0; index < depth; ++index) {
        const AddRefWrapper<Compound> compound = Compound::createNew(level, nullptr);
        level = Node::createNew(nullptr, ("Level" + std::to_string(index)).c_str());
        compound->nodes().add(level);
    }
    const AddRefWrapper<Port> port = level->outputs().addPort("out", AddRefWrapper<PortDataType>());
    for (auto _ : state)
        benchmark::DoNotOptimize(port->getFullPathName());
}
BENCHMARK(BM_PortPathInNestedCompounds)->Arg(1)->Arg(8)->Arg(64);

// removeAllConnections on an output feeding `fanout` inputs.
static void BM_RemoveAllConnectionsOfASource(benchmark::State& state)
{
    const int fanout = static_cast<int>(state.range(0));
    FlatNetwork network(fanout + 1);
    const AddRefWrapper<Port> source = network.nodes[0]->outputs()[0];
    for (auto _ : state) {
        state.PauseTiming();
        for (int index = 1; index <= fanout; ++index)
            source->addConnection(network.nodes[index]->inputs()[0]);
        state.ResumeTiming();
        source->removeAllConnections();
    }
    state.SetItemsProcessed(state.iterations() * fanout);
}
BENCHMARK(BM_RemoveAllConnectionsOfASource)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
