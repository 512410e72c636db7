// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Single edits in a compound of N nodes. Each should cost what it touches, so
// its time should not grow with N. Every benchmark times the edit alone and
// puts the network back untimed.

#include "BenchSupport.h"

#include <quorl/Compound.h>
#include <quorl/ConnectCommand.h>
#include <quorl/CreateCompoundCommand.h>
#include <quorl/ModifyCompoundPortCommand.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <benchmark/benchmark.h>

#include <string>

using namespace Quorl;
using namespace QuorlBench;

namespace {

void fill(Document& document, Compound& compound, std::int64_t count)
{
    for (std::int64_t index = 0; index < count; ++index)
        document.addShapedNode(compound, nodeName(index));
}

// A document whose top compound holds `count` nodes "N0", "N1", ...
struct FilledDocument : Document {
    explicit FilledDocument(std::int64_t count) { fill(*this, *top, count); }
    NodeList& nodes() { return top->nodes(); }
};

// Removing the last node, whose output feeds the first inputs of the ten nodes before it.
void BM_RemoveNodeNearTheEnd(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    FilledDocument document(count - 1);
    NodeList& nodes = document.nodes();
    OperationTimer timer(state);
    for (auto _ : state) {
        const AddRefWrapper<Node> node = document.addShapedNode(*document.top, "Last");
        for (int peer = nodes.size() - 11; peer < nodes.size() - 1; ++peer)
            node->outputs()[0]->addConnection(nodes[peer]->inputs()[0]);
        timer.time([&] { benchmark::DoNotOptimize(document.top->removeNode("Last")); });
    }
}

// Removing the node at `part` of the compound's list (0: the first, 2: the
// middle); it is put back at the end.
template <int part>
void BM_RemoveNodeAt(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    FilledDocument document(count);
    NodeList& nodes = document.nodes();
    OperationTimer timer(state);
    for (auto _ : state) {
        const std::string name = nodes[part == 0 ? 0 : nodes.size() / part]->getName();
        AddRefWrapper<Node> removed;
        timer.time([&] { removed = document.top->removeNode(name.c_str()); });
        nodes.add(removed);
    }
}

// An input of the last node of the innermost compound, `depth` names down
// (the root, depth - 2 compound nodes, the node), with `count` siblings at
// every level below the root.
template <int depth>
void BM_FindPortFromPathDeep(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    Document document;
    Compound* level = document.top.get();
    std::string path = "Root";
    for (int inner = 1; inner < depth - 1; ++inner) {
        fill(document, *level, count - 1);
        const std::string name = "C" + std::to_string(inner);
        level = document.addCompoundNode(*level, name).get();
        path += "." + name;
    }
    fill(document, *level, count);
    path += "." + nodeName(count - 1) + ".b";
    OperationTimer timer(state);
    for (auto _ : state) {
        AddRefWrapper<Port> port;
        timer.time([&] { port = document.findPortFromPath(path.c_str(), kPortInput, Container::eNodePortsOnly); });
        if (!port)
            state.SkipWithError("the path did not resolve");
    }
}

// Undoing a connection between the last two nodes; redo puts it back untimed.
void BM_ConnectCommandUndo(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    FilledDocument document(count);
    NodeList& nodes = document.nodes();
    AddRefWrapper<Port> out = nodes[static_cast<int>(count) - 2]->outputs()[0];
    AddRefWrapper<Port> in = nodes[static_cast<int>(count) - 1]->inputs()[0];
    ConnectCommand command;
    command.connect(&document, out, in);
    OperationTimer timer(state);
    for (auto _ : state) {
        bool undone = false;
        timer.time([&] { undone = command.undo(&document); });
        if (!undone || !command.redo(&document))
            state.SkipWithError("undo or redo failed");
    }
}

// The last ten nodes of the compound.
void chooseLastTen(CreateCompoundCommand& command, Document& document, std::int64_t count)
{
    command.setParentCompound(&document, "Root");
    for (std::int64_t index = count - 10; index < count; ++index)
        command.addNodeToMove(nodeName(index).c_str());
}

void BM_CreateCompoundChooseNodes(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    FilledDocument document(count);
    OperationTimer timer(state);
    for (auto _ : state) {
        CreateCompoundCommand command;
        timer.time([&] { chooseLastTen(command, document, count); });
    }
}

// Collapsing the last ten nodes; they are moved back and the new compound node removed untimed.
void BM_CreateCompoundDoit(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    FilledDocument document(count);
    NodeList& nodes = document.nodes();
    OperationTimer timer(state);
    for (auto _ : state) {
        CreateCompoundCommand command;
        command.setNewCompoundName("Group");
        chooseLastTen(command, document, count);
        bool collapsed = false;
        timer.time([&] { collapsed = command.doit(); });
        const AddRefWrapper<Node> group = nodes["Group"];
        if (!collapsed || !group) {
            state.SkipWithError("the collapse failed");
            break;
        }
        NodeList& moved = group->getAsCompound()->nodes();
        while (moved.size() > 0) {
            const AddRefWrapper<Node> node = moved[0];
            moved.remove(node);
            nodes.add(node);
        }
        document.top->removeNode("Group");
    }
}

// Renaming the one pair of the compound node "C", the last node of the compound;
// undo puts the old name back untimed.
void BM_ModifyCompoundPortRename(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    FilledDocument document(count - 1);
    const AddRefWrapper<Compound> compound = document.addCompoundNode(*document.top, "C");
    compound->createCompoundPort(kPortInput, "p", document.type);
    const AddRefWrapper<Node> inner = document.addShapedNode(*compound, "Inner");
    inner->inputs()[0]->addConnection(compound->innerInputs()[0]);
    document.top->nodes()[0]->outputs()[0]->addConnection(compound->getAsNode()->inputs()[0]);
    OperationTimer timer(state);
    for (auto _ : state) {
        ModifyCompoundPortCommand command;
        timer.time([&] {
            command.setParentCompound(&document, "Root.C");
            command.renamePort("p", "q");
            command.doit();
        });
        command.undo(&document);
    }
}

} // namespace

namespace QuorlBench {

namespace {

void registerEditBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t count : sizes.edit) {
        const auto each = [count](benchmark::internal::Benchmark* benchmark) {
            benchmark->Arg(count)->UseManualTime()->Unit(benchmark::kMicrosecond);
        };
        each(benchmark::RegisterBenchmark("BM_RemoveNodeNearTheEnd", BM_RemoveNodeNearTheEnd));
        each(benchmark::RegisterBenchmark("BM_RemoveFirstNode", BM_RemoveNodeAt<0>));
        each(benchmark::RegisterBenchmark("BM_RemoveMiddleNode", BM_RemoveNodeAt<2>));
        each(benchmark::RegisterBenchmark("BM_FindPortFromPathDeep<3>", BM_FindPortFromPathDeep<3>));
        each(benchmark::RegisterBenchmark("BM_FindPortFromPathDeep<8>", BM_FindPortFromPathDeep<8>));
        each(benchmark::RegisterBenchmark("BM_ConnectCommandUndo", BM_ConnectCommandUndo));
        each(benchmark::RegisterBenchmark("BM_CreateCompoundChooseNodes", BM_CreateCompoundChooseNodes));
        each(benchmark::RegisterBenchmark("BM_CreateCompoundDoit", BM_CreateCompoundDoit));
        each(benchmark::RegisterBenchmark("BM_ModifyCompoundPortRename", BM_ModifyCompoundPortRename));
    }
}

const SizedBenchmarks registration(registerEditBenchmarks);

} // namespace

} // namespace QuorlBench
