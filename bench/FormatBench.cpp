// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Saving a chain of N nodes of the common shape to a network file and loading
// it back, each node's output feeding one or both inputs of the next one: time
// per node and the size of the file per node; and the memory a process holds
// after reading the file, against one that built the same chain through the
// API. The benchmarks also build against older versions of the library (see
// bench/compare.sh); the compact layout is measured where the library has one.

#include "BenchSupport.h"
#include "WriteNetwork.h"

#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlBench;

namespace {

// Each node's output feeds the first input of the next node, or both.
void buildChain(Document& document, std::int64_t count, std::int64_t connections = 2)
{
    AddRefWrapper<Node> previous;
    for (std::int64_t index = 0; index < count; ++index) {
        const AddRefWrapper<Node> node = document.addShapedNode(*document.top, nodeName(index));
        if (previous) {
            const AddRefWrapper<Port> out = previous->outputs()[0];
            for (int input = 0; input < connections; ++input)
                out->addConnection(node->inputs()[input]);
        }
        previous = node;
    }
}

std::string savedText(const AddRefWrapper<Node>& root, bool compact)
{
    std::ostringstream out;
    writeNetwork(root, out, compact);
    return out.str();
}

void setPerNode(benchmark::State& state, std::size_t fileBytes)
{
    const double nodes = static_cast<double>(state.range(0));
    state.counters["us/node"] =
        benchmark::Counter(nodes / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["file_bytes/node"] = static_cast<double>(fileBytes) / nodes;
}

void saveNetwork(benchmark::State& state, bool compact)
{
    Document document;
    buildChain(document, state.range(0), state.range(1));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        const StatusStr status = writeNetwork(document.root, out, compact);
        benchmark::DoNotOptimize(status);
        bytes = static_cast<std::size_t>(out.tellp());
    }
    setPerNode(state, bytes);
}

void loadNetwork(benchmark::State& state, bool compact)
{
    std::string text;
    {
        Document document;
        buildChain(document, state.range(0), state.range(1));
        text = savedText(document.root, compact);
    }
    Document target;
    AllocationCount allocations;
    for (auto _ : state) {
        NetworkFactory factory(&target);
        std::istringstream in(text);
        AddRefWrapper<Node> root;
        const AllocationMeter meter;
        const StatusStr status = NetworkReader::read(in, factory, &root);
        allocations = meter.since();
        benchmark::DoNotOptimize(status);
        state.PauseTiming();
        root = AddRefWrapper<Node>();
        state.ResumeTiming();
    }
    setPerNode(state, text.size());
    setAllocationCounters(state, allocations, static_cast<double>(state.range(0)), "node");
}

void BM_SaveNetwork(benchmark::State& state)
{
    saveNetwork(state, false);
}

void BM_SaveNetworkCompact(benchmark::State& state)
{
    saveNetwork(state, true);
}

void BM_LoadNetwork(benchmark::State& state)
{
    loadNetwork(state, false);
}

void BM_LoadNetworkCompact(benchmark::State& state)
{
    loadNetwork(state, true);
}

// Where the file of the chain of `count` nodes that the memory benchmarks read is kept.
std::string chainFilePath(std::int64_t count)
{
    return (std::filesystem::temp_directory_path() / ("quorl-bench-chain-" + std::to_string(count) + ".quorl"))
        .string();
}

// Prints what this process holds once it has read the chain's file, or once it
// has built the chain with one connection per node through the API.
void measureReadAndPrint(std::int64_t count)
{
    Document document;
    NetworkFactory factory(&document);
    if (!!NetworkReader::readFile(chainFilePath(count).c_str(), factory, &document.root))
        std::printf("%lld\n", static_cast<long long>(residentBytes()));
}

void measureBuiltAndPrint(std::int64_t count)
{
    Document document;
    buildChain(document, count, 1);
    std::printf("%lld\n", static_cast<long long>(residentBytes()));
}

// What a process holds after reading the chain (one connection per node) from a
// compact file, against one that built it through the API; both in fresh
// processes, since the pools keep what they were given.
void BM_ReadMemory(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    {
        Document document;
        buildChain(document, count, 1);
        std::ofstream file(chainFilePath(count), std::ios::binary);
        writeNetwork(document.root, file, true);
    }
    std::vector<std::int64_t> read;
    std::vector<std::int64_t> built;
    for (auto _ : state) {
        read = measureInFreshProcess("read", count, 1);
        built = measureInFreshProcess("built", count, 1);
    }
    std::filesystem::remove(chainFilePath(count));
    if (read.empty() || built.empty()) {
        state.SkipWithError("a measuring run failed");
        return;
    }
    state.counters["rss_read/node"] = static_cast<double>(read[0]) / static_cast<double>(count);
    state.counters["rss_built/node"] = static_cast<double>(built[0]) / static_cast<double>(count);
    state.counters["read/built"] = static_cast<double>(read[0]) / static_cast<double>(built[0]);
}

// Reads the chain's file in this process and lets the network go; prints the
// resident memory that reading added at its peak and what was left after.
void measureLoadAndPrint(std::int64_t count)
{
    const std::int64_t before = residentBytes();
    std::int64_t peak = 0;
    {
        Document target;
        NetworkFactory factory(&target);
        AddRefWrapper<Node> root;
        if (!NetworkReader::readFile(chainFilePath(count).c_str(), factory, &root))
            return;
        peak = residentBytes() - before;
    }
    std::printf("%lld %lld\n", static_cast<long long>(peak), static_cast<long long>(residentBytes() - before));
}

// What a process keeps of a file read once the network read has gone: the
// reader's own memory and the network's should both go back.
void BM_LoadedNetworkMemory(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    {
        Document document;
        buildChain(document, count);
        NetworkWriter::writeFile(document.root, chainFilePath(count).c_str());
    }
    std::vector<std::int64_t> numbers;
    for (auto _ : state)
        numbers = measureInFreshProcess("load", count, 2);
    std::filesystem::remove(chainFilePath(count));
    if (numbers.size() < 2) {
        state.SkipWithError("the measuring run failed");
        return;
    }
    state.counters["peak_rss/node"] = static_cast<double>(numbers[0]) / static_cast<double>(count);
    state.counters["rss_kept_MB"] = static_cast<double>(numbers[1]) / 1e6;
    state.counters["rss_kept/peak"] = static_cast<double>(numbers[1]) / static_cast<double>(numbers[0]);
}

} // namespace

namespace QuorlBench {

namespace {

void registerFormatBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t size : sizes.network) {
        for (const std::int64_t connections : {1, 2}) {
            const std::vector<std::int64_t> args = {size, connections};
            benchmark::RegisterBenchmark("BM_SaveNetwork", BM_SaveNetwork)->Args(args)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_LoadNetwork", BM_LoadNetwork)->Args(args)->Unit(benchmark::kMillisecond);
            if (HasCompactLayout<NetworkWriter>::value) {
                benchmark::RegisterBenchmark("BM_SaveNetworkCompact", BM_SaveNetworkCompact)
                    ->Args(args)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark("BM_LoadNetworkCompact", BM_LoadNetworkCompact)
                    ->Args(args)
                    ->Unit(benchmark::kMillisecond);
            }
        }
        benchmark::RegisterBenchmark("BM_ReadMemory", BM_ReadMemory)
            ->Arg(size)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LoadedNetworkMemory", BM_LoadedNetworkMemory)
            ->Arg(size)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

const SizedBenchmarks registration(registerFormatBenchmarks);
const FreshProcessMeasure loadMeasure("load", measureLoadAndPrint);
const FreshProcessMeasure readMeasure("read", measureReadAndPrint);
const FreshProcessMeasure builtMeasure("built", measureBuiltAndPrint);

} // namespace

} // namespace QuorlBench
