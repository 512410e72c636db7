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

#include <chrono>
#include <cstdio>
#include <memory>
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

// Each iteration creates the network anew after the last one went. The pages
// it writes that the system hands out afresh (memory the pools gave back when
// the last one went) are counted as page faults per node.
void BM_CreateNodes(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    std::int64_t faults = 0;
    for (auto _ : state) {
        const std::int64_t faultsBefore = minorPageFaults();
        auto document = std::make_unique<Document>();
        fillNetwork(*document, count);
        faults += minorPageFaults() - faultsBefore;
        state.PauseTiming(); // taking the network down is not part of creating it
        document.reset();
        state.ResumeTiming();
    }
    state.counters["s/node"] = timePerItem(static_cast<double>(count));
    state.counters["faults/node"] =
        static_cast<double>(faults) / static_cast<double>(state.iterations()) / static_cast<double>(count);
}

void BM_ConnectChain(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    Document document;
    fillNetwork(document, count);
    std::int64_t faults = 0;
    for (auto _ : state) {
        const std::int64_t faultsBefore = minorPageFaults();
        chainNetwork(document);
        faults += minorPageFaults() - faultsBefore;
        state.PauseTiming();
        unchain(document);
        state.ResumeTiming();
    }
    const double connections = 2.0 * static_cast<double>(count - 1);
    state.counters["s/connection"] = timePerItem(connections);
    state.counters["faults/connection"] =
        static_cast<double>(faults) / static_cast<double>(state.iterations()) / connections;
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

// The first lookup by path after the network was built, next to a later one:
// an editor's first click after a load. Each iteration builds the network
// anew, untimed, and times its first lookup alone.
void BM_FirstLookUpByPath(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const std::string path = "Root." + nodeName(count - 1) + ".b";
    const std::string later = "Root." + nodeName(count / 2) + ".a";
    double first = 0;
    double next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>();
        fillNetwork(*document, count);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(document->findPortFromPath(path.c_str(), kPortInput, Container::eNodePortsOnly));
        const auto between = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(document->findPortFromPath(later.c_str(), kPortInput, Container::eNodePortsOnly));
        const auto end = std::chrono::steady_clock::now();
        first = std::chrono::duration<double, std::micro>(between - start).count();
        next = std::chrono::duration<double, std::micro>(end - between).count();
        state.SetIterationTime(std::chrono::duration<double>(between - start).count());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["first_us"] = first;
    state.counters["later_us"] = next;
}

// What one network costs a fresh process: the library keeps freed records for
// reuse, so a process that built networks before would ask the system for less.
struct NetworkCost {
    AllocationCount create;
    AllocationCount connect;
    AllocationCount lookup;
    std::int64_t resident = 0;
    std::int64_t residentPeak = 0; // the network connected and looked up
    std::int64_t residentLeft = 0; // after its last handle went
    std::int64_t createNanoseconds = 0;
    std::int64_t connectNanoseconds = 0;
};

std::int64_t nanosecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

NetworkCost measureNetwork(std::int64_t count)
{
    NetworkCost cost;
    const std::int64_t residentBefore = residentBytes();
    const AllocationMeter creating;
    const auto createStart = std::chrono::steady_clock::now();
    auto owned = std::make_unique<Document>();
    Document& document = *owned;
    fillNetwork(document, count);
    cost.createNanoseconds = nanosecondsSince(createStart);
    cost.create = creating.since();
    cost.resident = residentBytes() - residentBefore;
    const AllocationMeter connecting;
    const auto connectStart = std::chrono::steady_clock::now();
    chainNetwork(document);
    cost.connectNanoseconds = nanosecondsSince(connectStart);
    cost.connect = connecting.since();
    // After a first lookup, which may index the compound.
    document.findPortFromPath("Root.N0.a", kPortInput, Container::eNodePortsOnly);
    const std::vector<std::string> paths = inputPaths(count, 2000);
    const AllocationMeter lookingUp;
    for (const std::string& path : paths)
        document.findPortFromPath(path.c_str(), kPortInput, Container::eNodePortsOnly);
    cost.lookup = lookingUp.since();
    cost.residentPeak = residentBytes() - residentBefore;
    owned.reset();
    cost.residentLeft = residentBytes() - residentBefore;
    return cost;
}

// Allocations and resident memory of a network of N nodes, created, chained,
// looked up and let go by a fresh run of this program (see measureNetworkAndPrint).
void BM_NetworkMemory(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    NetworkCost cost;
    for (auto _ : state) {
        const std::vector<std::int64_t> numbers = measureInFreshProcess("network", count, 11);
        if (numbers.size() < 11) {
            state.SkipWithError("the measuring run failed");
            return;
        }
        const auto count = [&numbers](std::size_t at) {
            return AllocationCount{static_cast<std::uint64_t>(numbers[at]),
                                   static_cast<std::uint64_t>(numbers[at + 1])};
        };
        cost.create = count(0);
        cost.connect = count(2);
        cost.lookup = count(4);
        cost.resident = numbers[6];
        cost.residentPeak = numbers[7];
        cost.residentLeft = numbers[8];
        cost.createNanoseconds = numbers[9];
        cost.connectNanoseconds = numbers[10];
    }
    const double nodes = static_cast<double>(count);
    state.counters["rss/node"] = static_cast<double>(cost.resident) / nodes;
    state.counters["peak_rss/node"] = static_cast<double>(cost.residentPeak) / nodes;
    // What the process keeps once the network has gone, in MB and as a part of its peak.
    state.counters["rss_kept_MB"] = static_cast<double>(cost.residentLeft) / 1e6;
    state.counters["rss_kept/peak"] = static_cast<double>(cost.residentLeft) / static_cast<double>(cost.residentPeak);
    // Creating and chaining in a fresh process, whose pools take every slab anew.
    state.counters["fresh_create+connect_s"] =
        static_cast<double>(cost.createNanoseconds + cost.connectNanoseconds) / 1e9;
    state.counters["fresh_create_s"] = static_cast<double>(cost.createNanoseconds) / 1e9;
    state.counters["fresh_connect_s"] = static_cast<double>(cost.connectNanoseconds) / 1e9;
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

namespace {

void registerNetworkScaleBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t count : sizes.network) {
        benchmark::RegisterBenchmark("BM_CreateNodes", BM_CreateNodes)->Arg(count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ConnectChain", BM_ConnectChain)->Arg(count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LookUpInputsByPath", BM_LookUpInputsByPath)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_FirstLookUpByPath", BM_FirstLookUpByPath)
            ->Arg(count)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_NetworkMemory", BM_NetworkMemory)
            ->Arg(count)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_PortPathInNestedCompounds", BM_PortPathInNestedCompounds)->Arg(1)->Arg(8)->Arg(64);
    benchmark::RegisterBenchmark("BM_RemoveAllConnectionsOfASource", BM_RemoveAllConnectionsOfASource)
        ->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMicrosecond);
}

const SizedBenchmarks registration(registerNetworkScaleBenchmarks);

void measureNetworkAndPrint(std::int64_t count)
{
    const NetworkCost cost = measureNetwork(count);
    const std::uint64_t counts[] = {cost.create.calls,  cost.create.bytes, cost.connect.calls,
                                    cost.connect.bytes, cost.lookup.calls, cost.lookup.bytes};
    for (const std::uint64_t number : counts)
        std::printf("%llu ", static_cast<unsigned long long>(number));
    const std::int64_t rest[] = {cost.resident, cost.residentPeak, cost.residentLeft, cost.createNanoseconds,
                                 cost.connectNanoseconds};
    for (const std::int64_t number : rest)
        std::printf(" %lld", static_cast<long long>(number));
    std::printf("\n");
}

const FreshProcessMeasure networkMeasure("network", measureNetworkAndPrint);

} // namespace

} // namespace QuorlBench
