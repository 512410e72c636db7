// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// One compound of N nodes of the common shape (inputs "a" and "b", output "out"):
// creating it, chaining it (every output feeds both inputs of the next node),
// looking its inputs up by dotted path, and what it occupies in memory. The allocations of building a network are
// counted in BM_NetworkMemory only, which measures in a fresh process.

#include "BenchSupport.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlBench;

namespace {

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
    for (auto _ : state) {
        auto document = std::make_unique<Document>();
        fillNetwork(*document, count);
        state.PauseTiming(); // taking the network down is not part of creating it
        document.reset();
        state.ResumeTiming();
    }
    state.counters["s/node"] = timePerItem(static_cast<double>(count));
}

void BM_ConnectChain(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    Document document;
    fillNetwork(document, count);
    for (auto _ : state) {
        chainNetwork(document);
        state.PauseTiming();
        unchain(document);
        state.ResumeTiming();
    }
    const double connections = 2.0 * static_cast<double>(count - 1);
    state.counters["s/connection"] = timePerItem(connections);
}

void BM_LookUpInputsByPath(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    Document document;
    fillNetwork(document, count);
    chainNetwork(document);
    const std::vector<std::string> paths = inputPaths(count, 2000);
    for (auto _ : state) {
        for (const std::string& path : paths)
            benchmark::DoNotOptimize(document.findPortFromPath(path.c_str(), kPortInput, Container::eNodePortsOnly));
    }
    state.counters["s/lookup"] = timePerItem(static_cast<double>(paths.size()));
}

// What one network costs a fresh process: the library keeps freed records for
// reuse, so a process that built networks before would ask the system for less.
struct NetworkCost {
    AllocationCount create;
    AllocationCount connect;
    AllocationCount lookup;
    std::int64_t resident = 0;
};

NetworkCost measureNetwork(std::int64_t count)
{
    NetworkCost cost;
    const std::int64_t residentBefore = residentBytes();
    const AllocationMeter creating;
    Document document;
    fillNetwork(document, count);
    cost.create = creating.since();
    cost.resident = residentBytes() - residentBefore;
    const AllocationMeter connecting;
    chainNetwork(document);
    cost.connect = connecting.since();
    // After a first lookup, which may index the compound.
    document.findPortFromPath("Root.N0.a", kPortInput, Container::eNodePortsOnly);
    const std::vector<std::string> paths = inputPaths(count, 2000);
    const AllocationMeter lookingUp;
    for (const std::string& path : paths)
        document.findPortFromPath(path.c_str(), kPortInput, Container::eNodePortsOnly);
    cost.lookup = lookingUp.since();
    return cost;
}

std::string thisProgram()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// Allocations and resident memory of a network of N nodes, created, chained and
// looked up by a fresh run of this program (see measureNetworkInThisProcess).
void BM_NetworkMemory(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    NetworkCost cost;
    for (auto _ : state) {
        const std::string command = thisProgram() + " --measure-network=" + std::to_string(count);
        FILE* output = popen(command.c_str(), "r");
        const bool read = output && std::fscanf(output, "%lu %lu %lu %lu %lu %lu %ld", &cost.create.calls,
                                                &cost.create.bytes, &cost.connect.calls, &cost.connect.bytes,
                                                &cost.lookup.calls, &cost.lookup.bytes, &cost.resident) == 7;
        if (output)
            pclose(output);
        if (!read) {
            state.SkipWithError("the measuring run failed");
            return;
        }
    }
    const double nodes = static_cast<double>(count);
    state.counters["rss/node"] = static_cast<double>(cost.resident) / nodes;
    setAllocationCounters(state, cost.create, nodes, "node");
    setAllocationCounters(state, cost.connect, 2.0 * (nodes - 1), "connection");
    setAllocationCounters(state, cost.lookup, static_cast<double>(inputPaths(count, 2000).size()), "lookup");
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
    fillNetwork(document, fanout + 1);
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

void measureNetworkInThisProcess(std::int64_t count)
{
    const NetworkCost cost = measureNetwork(count);
    std::printf("%lu %lu %lu %lu %lu %lu %ld\n", static_cast<unsigned long>(cost.create.calls),
                static_cast<unsigned long>(cost.create.bytes), static_cast<unsigned long>(cost.connect.calls),
                static_cast<unsigned long>(cost.connect.bytes), static_cast<unsigned long>(cost.lookup.calls),
                static_cast<unsigned long>(cost.lookup.bytes), static_cast<long>(cost.resident));
}

namespace {

void registerNetworkScaleBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t count : sizes.network) {
        benchmark::RegisterBenchmark("BM_CreateNodes", BM_CreateNodes)->Arg(count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ConnectChain", BM_ConnectChain)->Arg(count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LookUpInputsByPath", BM_LookUpInputsByPath)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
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

const SizedBenchmarks registration(registerNetworkScaleBenchmarks);

} // namespace

} // namespace QuorlBench
