// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The edit journal at scale: what recording a change costs in time and in
// bytes ("bytes/<change>" counts what the recording asked of the system, the
// journal's pools included), that it costs the same at any depth of nesting,
// and that undo and redo of a step cost the size of the step whatever the size
// of the network.

#include "BenchSupport.h"

#include <quorl/EditJournal.h>
#include <quorl/NodeList.h>
#include <quorl/PortList.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace QuorlBench {

namespace {

using Quorl::AddRefWrapper;
using Quorl::EditJournal;

// What `edit` asks of the system the first time it runs on a fresh network
// of `count` nodes, with or without a journal recording it.
template <class Edit>
AllocationCount firstEditCost(std::int64_t count, Edit edit, bool recorded, double& changes)
{
    Document document;
    fillNetwork(document, count);
    std::unique_ptr<EditJournal> journal = recorded ? std::make_unique<EditJournal>(document.root) : nullptr;
    const AllocationMeter meter;
    if (journal)
        journal->beginStep("Edit");
    changes = static_cast<double>(edit(document));
    if (journal)
        journal->endStep();
    return meter.since();
}

// Records one step of `edit`, which makes `changes` changes, in a journal of
// the network. The time per change is the step's; the bytes per change are
// what the journal adds to what the edit itself asks of the system, both
// measured on a fresh network, before the pools hold blocks that steps let go.
template <class Edit, class Restore>
void recordSteps(benchmark::State& state, const char* change, Edit edit, Restore restore)
{
    const std::int64_t count = state.range(0);
    double changes = 0;
    const AllocationCount plain = firstEditCost(count, edit, false, changes);
    const AllocationCount recorded = firstEditCost(count, edit, true, changes);
    Document document;
    fillNetwork(document, count);
    EditJournal journal(document.root);
    for (auto _ : state) {
        {
            const EditJournal::Step step(journal, "Edit");
            edit(document);
        }
        state.PauseTiming();
        journal.clear();
        restore(document);
        journal.clear();
        state.ResumeTiming();
    }
    state.counters[std::string("s/") + change] = timePerItem(changes);
    setAllocationCounters(state, {recorded.calls - plain.calls, recorded.bytes - plain.bytes}, changes, change);
}

std::int64_t connectAll(Document& document)
{
    chainNetwork(document);
    return 2 * (document.top->nodes().size() - 1);
}

void disconnectAll(Document& document)
{
    Quorl::NodeList& nodes = document.top->nodes();
    for (int index = 0; index < nodes.size(); ++index)
        nodes[index]->outputs()[0]->removeAllConnections();
}

void BM_JournalRecordConnect(benchmark::State& state)
{
    recordSteps(state, "connection", connectAll, disconnectAll);
}

std::int64_t renameAll(Document& document, const char* suffix)
{
    Quorl::NodeList& nodes = document.top->nodes();
    for (int index = 0; index < nodes.size(); ++index)
        nodes[index]->setName((nodeName(index) + suffix).c_str());
    return nodes.size();
}

void BM_JournalRecordRename(benchmark::State& state)
{
    recordSteps(
        state, "rename", [](Document& document) { return renameAll(document, "r"); },
        [](Document& document) { renameAll(document, ""); });
}

std::int64_t hideAll(Document& document, bool hide)
{
    Quorl::NodeList& nodes = document.top->nodes();
    for (int index = 0; index < nodes.size(); ++index)
        nodes[index]->inputs()[0]->hidePort(hide);
    return nodes.size();
}

void BM_JournalRecordHide(benchmark::State& state)
{
    recordSteps(
        state, "flag", [](Document& document) { return hideAll(document, true); },
        [](Document& document) { hideAll(document, false); });
}

// Undo and redo of a step of 100 changes in the middle of a chained network of
// any size: the time is the step's, not the network's.
void BM_JournalUndoRedoStep(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    Document document;
    fillNetwork(document, count);
    chainNetwork(document);
    EditJournal journal(document.root);
    Quorl::NodeList& nodes = document.top->nodes();
    {
        const EditJournal::Step step(journal, "Edit in the middle");
        for (std::int64_t index = count / 2; index < count / 2 + 25; ++index) {
            const AddRefWrapper<Quorl::Node> node = nodes[static_cast<int>(index)];
            node->inputs()[0]->removeAllConnections();
            node->setName((nodeName(index) + "x").c_str());
            node->inputs()[1]->hidePort(true);
        }
        // A node leaves from the middle of the list with its connections.
        nodes.remove(nodes[static_cast<int>(count / 2 + 30)]);
    }
    for (auto _ : state) {
        journal.undo();
        journal.redo();
    }
    state.counters["s/undo+redo"] = timePerItem(1);
}

// A tower of `depth` compound nodes in `parent`, each inside the one before,
// with a node of the common shape at the bottom: returns its first input.
AddRefWrapper<Quorl::Port> buildTower(Document& document, Quorl::Compound& parent, std::int64_t depth)
{
    AddRefWrapper<Quorl::Compound> deepest(&parent);
    for (std::int64_t level = 0; level < depth; ++level)
        deepest = document.addCompoundNode(*deepest, "L");
    return document.addShapedNode(*deepest, "Leaf")->inputs()[0];
}

// One change at the bottom of a tower of `depth` levels, a step of its own:
// finding its journal goes up the tower once, so a change costs the same at
// any depth.
void BM_JournalRecordAtDepth(benchmark::State& state)
{
    Document document;
    const AddRefWrapper<Quorl::Port> port = buildTower(document, *document.top, state.range(0));
    EditJournal journal(document.root);
    journal.setLimit(1000);
    bool hidden = false;
    for (auto _ : state) {
        hidden = !hidden;
        port->hidePort(hidden);
    }
    state.counters["s/change"] = timePerItem(1);
}

// Changes at the bottom of the tower between the undo and the redo of a step
// that moved it to another compound node of the network: what was found of
// the journal moves along with the tower, so the changes cost the same at any
// depth. Each change is made and taken back in one step, which is not kept,
// so the move stays to be redone. A round is an undo, two changes, a redo and
// two changes.
void BM_JournalRecordAroundUndo(benchmark::State& state)
{
    Document document;
    const AddRefWrapper<Quorl::Compound> from = document.addCompoundNode(*document.top, "A");
    const AddRefWrapper<Quorl::Compound> to = document.addCompoundNode(*document.top, "B");
    const AddRefWrapper<Quorl::Port> port = buildTower(document, *from, state.range(0));
    const AddRefWrapper<Quorl::Node> tower = from->nodes()[0];
    EditJournal journal(document.root);
    {
        const EditJournal::Step step(journal, "Move");
        from->nodes().remove(tower);
        to->nodes().add(tower);
    }
    const auto changeAndBack = [&] {
        const EditJournal::Step step(journal, "Hide");
        port->hidePort(true);
        port->hidePort(false);
    };
    for (auto _ : state) {
        journal.undo();
        changeAndBack();
        journal.redo();
        changeAndBack();
    }
    state.counters["s/round"] = timePerItem(1);
}

void registerJournalBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t depth : {std::int64_t{10}, std::int64_t{1000}, std::int64_t{100000}}) {
        benchmark::RegisterBenchmark("BM_JournalRecordAtDepth", BM_JournalRecordAtDepth)
            ->Arg(depth)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_JournalRecordAroundUndo", BM_JournalRecordAroundUndo)
            ->Arg(depth)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const std::int64_t count : sizes.network) {
        benchmark::RegisterBenchmark("BM_JournalRecordConnect", BM_JournalRecordConnect)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_JournalRecordRename", BM_JournalRecordRename)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_JournalRecordHide", BM_JournalRecordHide)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_JournalUndoRedoStep", BM_JournalUndoRedoStep)
            ->Arg(count)
            ->Unit(benchmark::kMicrosecond);
    }
}

const SizedBenchmarks registration(registerJournalBenchmarks);

} // namespace

} // namespace QuorlBench
