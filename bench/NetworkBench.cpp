// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// One compound of N nodes of the common shape (inputs "a" and "b", output "out"):
// creating it, chaining it (every output feeds both inputs of the next node),
// looking its inputs up by dotted path, asking whether a connection would close a
// loop, and what it occupies in memory.

#include "BenchSupport.h"

#include <quorl/Compound.h>
#include <quorl/NetworkQueries.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlBench;

namespace {

// Seconds per item, as the benchmark library computes rates.
benchmark::Counter timePerItem(double items)
{
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void fill(Document& document, std::int64_t count)
{
    for (std::int64_t index = 0; index < count; ++index)
        document.addShapedNode(*document.top, nodeName(index));
}

// Each node's output to both inputs of the next node: 2 (count - 1) connections.
void chain(Document& document)
{
    NodeList& nodes = document.top->nodes();
    for (int index = 0; index + 1 < nodes.size(); ++index) {
        const AddRefWrapper<Port> out = nodes[index]->outputs()[0];
        const AddRefWrapper<Node> next = nodes[index + 1];
        out->addConnection(next->inputs()[0]);
        out->addConnection(next->inputs()[1]);
    }
}

void unchain(Document& document)
{
    NodeList& nodes = document.top->nodes();
    for (int index = 0; index < nodes.size(); ++index)
        nodes[index]->outputs()[0]->removeAllConnections();
}

// Paths of inputs spread evenly over the network, at most `limit` of them, so
// that the scanning lookups of old builds finish at a million nodes too.
std::vector<std::string> inputPaths(std::int64_t count, std::int64_t limit)
{
    std::vector<std::string> paths;
    const std::int64_t inputs = 2 * count;
    const std::int64_t step = inputs <= limit ? 1 : inputs / limit;
    for (std::int64_t input = 0; input < inputs; input += step)
        paths.push_back("Root." + nodeName(input / 2) + (input % 2 == 0 ? ".a" : ".b"));
    return paths;
}

void BM_CreateNodes(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    AllocationCount allocations;
    for (auto _ : state) {
        auto document = std::make_unique<Document>();
        const AllocationMeter meter;
        fill(*document, count);
        allocations = meter.since();
        state.PauseTiming(); // taking the network down is not part of creating it
        document.reset();
        state.ResumeTiming();
    }
    state.counters["s/node"] = timePerItem(static_cast<double>(count));
    setAllocationCounters(state, allocations, static_cast<double>(count), "node");
}

void BM_ConnectChain(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    Document document;
    fill(document, count);
    AllocationCount allocations;
    bool first = true;
    for (auto _ : state) {
        const AllocationMeter meter;
        chain(document);
        // Later rounds may reuse storage the first one left behind.
        if (first)
            allocations = meter.since();
        first = false;
        state.PauseTiming();
        unchain(document);
        state.ResumeTiming();
    }
    const double connections = 2.0 * static_cast<double>(count - 1);
    state.counters["s/connection"] = timePerItem(connections);
    setAllocationCounters(state, allocations, connections, "connection");
}

void BM_LookUpInputsByPath(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    Document document;
    fill(document, count);
    chain(document);
    const std::vector<std::string> paths = inputPaths(count, 2000);
    AllocationCount allocations;
    for (auto _ : state) {
        const AllocationMeter meter;
        for (const std::string& path : paths)
            benchmark::DoNotOptimize(document.findPortFromPath(path.c_str(), kPortInput, Container::eNodePortsOnly));
        allocations = meter.since();
    }
    const double lookups = static_cast<double>(paths.size());
    state.counters["s/lookup"] = timePerItem(lookups);
    setAllocationCounters(state, allocations, lookups, "lookup");
}

// Whether connecting the output of the chain's last node to the first input of
// the node `distance` nodes before it closes a loop (it does): the walk crosses
// those `distance` nodes, so its cost should follow `distance`, not the network's size.
void BM_WouldCreateCycle(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const std::int64_t distance = state.range(1);
    Document document;
    fill(document, count);
    chain(document);
    NodeList& nodes = document.top->nodes();
    const AddRefWrapper<Port> last = nodes[nodes.size() - 1]->outputs()[0];
    const AddRefWrapper<Port> earlier = nodes[static_cast<int>(count - distance)]->inputs()[0];
    AllocationCount allocations;
    for (auto _ : state) {
        const AllocationMeter meter;
        benchmark::DoNotOptimize(wouldCreateCycle(last, earlier));
        allocations = meter.since();
    }
    state.counters["s/node"] = timePerItem(static_cast<double>(distance));
    setAllocationCounters(state, allocations, static_cast<double>(distance), "node");
}

// Resident memory and heap requests of one freshly created network. Memory the
// process freed earlier is given back first, so that it is not counted as reused.
void BM_NetworkMemory(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    for (auto _ : state) {
        malloc_trim(0);
        const std::int64_t residentBefore = residentBytes();
        const AllocationMeter meter;
        auto document = std::make_unique<Document>();
        fill(*document, count);
        const AllocationCount allocations = meter.since();
        const std::int64_t residentAfter = residentBytes();
        state.counters["rss/node"] =
            static_cast<double>(residentAfter - residentBefore) / static_cast<double>(count);
        setAllocationCounters(state, allocations, static_cast<double>(count), "node");
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}

// The path of a port at the bottom of `depth` nested compounds.
void BM_PortPathInNestedCompounds(benchmark::State& state)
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

// removeAllConnections on an output feeding `fanout` inputs.
void BM_RemoveAllConnectionsOfASource(benchmark::State& state)
{
    const std::int64_t fanout = state.range(0);
    Document document;
    fill(document, fanout + 1);
    NodeList& nodes = document.top->nodes();
    const AddRefWrapper<Port> source = nodes[0]->outputs()[0];
    AllocationCount allocations;
    for (auto _ : state) {
        state.PauseTiming();
        for (int index = 1; index <= fanout; ++index)
            source->addConnection(nodes[index]->inputs()[0]);
        state.ResumeTiming();
        const AllocationMeter meter;
        source->removeAllConnections();
        allocations = meter.since();
    }
    state.SetItemsProcessed(state.iterations() * fanout);
    setAllocationCounters(state, allocations, static_cast<double>(fanout), "connection");
}

} // namespace

namespace QuorlBench {

void registerNetworkScaleBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t count : sizes.network) {
        benchmark::RegisterBenchmark("BM_CreateNodes", BM_CreateNodes)->Arg(count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ConnectChain", BM_ConnectChain)->Arg(count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LookUpInputsByPath", BM_LookUpInputsByPath)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_WouldCreateCycle", BM_WouldCreateCycle)
            ->Args({count, count})
            ->Args({count, 10})
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_NetworkMemory", BM_NetworkMemory)
            ->Arg(count)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_PortPathInNestedCompounds", BM_PortPathInNestedCompounds)
        ->Arg(1)
        ->Arg(8)
        ->Arg(64);
    benchmark::RegisterBenchmark("BM_RemoveAllConnectionsOfASource", BM_RemoveAllConnectionsOfASource)
        ->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace QuorlBench
