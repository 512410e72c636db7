// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/ConnectCommand.h>
#include <quorl/Container.h>
#include <quorl/ModifyCompoundPortCommand.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Quorl;

namespace {

// A document whose root compound holds a source node "S" and `count` further
// nodes "N0", "N1", ... with an input "in" and an output "out" each.
class Network : public Container {
public:
    explicit Network(int count)
    {
        Compound::createNew(root, nullptr);
        source = addNode(*root->getAsCompound(), "S");
        for (int i = 0; i < count; ++i)
            addNode(*root->getAsCompound(), "N" + std::to_string(i));
    }

    AddRefWrapper<Node> getRootNode() override { return root; }
    void rebuildCompounds() override {}
    Runtime* getRuntime() override { return nullptr; }

    AddRefWrapper<Node> addNode(Compound& parent, const std::string& name)
    {
        AddRefWrapper<Node> node = Node::createNew(this, name.c_str());
        node->inputs().addPort("in", nullptr);
        node->outputs().addPort("out", nullptr);
        parent.nodes().add(node);
        return node;
    }

    AddRefWrapper<Node> root = Node::createNew(this, "Root");
    AddRefWrapper<Node> source;
};

// One output feeding every other node: disconnecting all of it records every
// peer's path, and undo looks each up again and reconnects it.
void BM_DisconnectAllOfAnOutputAndUndo(benchmark::State& state)
{
    const int peers = static_cast<int>(state.range(0));
    Network net(peers);
    NodeList& nodes = net.root->getAsCompound()->nodes();
    AddRefWrapper<Port> out = net.source->outputs()["out"];
    for (int i = 1; i <= peers; ++i)
        nodes[i]->inputs()["in"]->addConnection(out);

    for (auto _ : state) {
        ConnectCommand command;
        AddRefWrapper<Port> port = out;
        command.disconnectAll(&net, port);
        command.undo(&net);
    }
    if (out->connectedTo().size() != peers)
        state.SkipWithError("undo did not restore every connection");
    state.SetComplexityN(peers);
}

// Node "C" in the root compound with `count` compound inputs "p0", "p1", ...,
// each fed from outside by S and feeding one inner node.
struct CompoundWithPorts {
    explicit CompoundWithPorts(int count) : net(0)
    {
        // The owner starts without ports, so that its ports and the compound's
        // inner ports pair up position by position.
        AddRefWrapper<Node> owner = Node::createNew(&net, "C");
        net.root->getAsCompound()->nodes().add(owner);
        compound = Compound::createNew(owner, nullptr);
        AddRefWrapper<Port> out = net.source->outputs()["out"];
        for (int i = 0; i < count; ++i) {
            const std::string name = "p" + std::to_string(i);
            compound->createCompoundPort(kPortInput, name.c_str(), nullptr);
            owner->inputs()[name.c_str()]->addConnection(out);
            net.addNode(*compound, "N" + std::to_string(i))
                ->inputs()["in"]
                ->addConnection(compound->innerInputs()[name.c_str()]);
        }
    }

    Network net;
    AddRefWrapper<Compound> compound;
};

// Deletes every compound port pair in one command, then undoes it: each
// deletion records and removes the connections on both sides, and undo puts
// the pair back at its position and reconnects it.
void BM_DeleteCompoundPortsAndUndo(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CompoundWithPorts network(count);
    QuorlBench::AllocationCount allocations;
    for (auto _ : state) {
        const QuorlBench::AllocationMeter meter;
        ModifyCompoundPortCommand command;
        command.setParentCompound(&network.net, "Root.C");
        for (int i = 0; i < count; ++i)
            command.deletePort(("p" + std::to_string(i)).c_str());
        command.doit();
        command.undo(&network.net);
        allocations = meter.since();
    }
    QuorlBench::setAllocationCounters(state, allocations, count, "pair");
    if (network.compound->innerInputs().size() != count)
        state.SkipWithError("undo did not restore every pair");
    state.SetComplexityN(count);
}

// Renames every compound port pair in one command, then undoes it.
void BM_RenameCompoundPortsAndUndo(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CompoundWithPorts network(count);
    QuorlBench::AllocationCount allocations;
    for (auto _ : state) {
        const QuorlBench::AllocationMeter meter;
        ModifyCompoundPortCommand command;
        command.setParentCompound(&network.net, "Root.C");
        for (int i = 0; i < count; ++i) {
            const std::string name = "p" + std::to_string(i);
            command.renamePort(name.c_str(), (name + "renamed").c_str());
        }
        command.doit();
        command.undo(&network.net);
        allocations = meter.since();
    }
    QuorlBench::setAllocationCounters(state, allocations, count, "pair");
    state.SetComplexityN(count);
}

} // namespace

namespace QuorlBench {

namespace {

void registerCommandBatchBenchmarks(const Sizes& sizes)
{
    benchmark::internal::Benchmark* disconnectAll =
        benchmark::RegisterBenchmark("BM_DisconnectAllOfAnOutputAndUndo", BM_DisconnectAllOfAnOutputAndUndo);
    benchmark::internal::Benchmark* deletePairs =
        benchmark::RegisterBenchmark("BM_DeleteCompoundPortsAndUndo", BM_DeleteCompoundPortsAndUndo);
    benchmark::internal::Benchmark* renamePairs =
        benchmark::RegisterBenchmark("BM_RenameCompoundPortsAndUndo", BM_RenameCompoundPortsAndUndo);
    for (const std::int64_t count : sizes.batch) {
        disconnectAll->Arg(count);
        deletePairs->Arg(count);
        renamePairs->Arg(count);
    }
    for (benchmark::internal::Benchmark* benchmark : {disconnectAll, deletePairs, renamePairs})
        benchmark->Complexity()->Unit(benchmark::kMicrosecond);
}

const SizedBenchmarks registration(registerCommandBatchBenchmarks);

} // namespace

} // namespace QuorlBench
