// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Saving a network of N nodes of the common shape to a network file and
// loading it back, each node's output feeding both inputs of the next one:
// time per node and the size of the file per node.

#include "BenchSupport.h"

#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlBench;

namespace {

void buildChain(Document& document, std::int64_t count)
{
    AddRefWrapper<Node> previous;
    for (std::int64_t index = 0; index < count; ++index) {
        const AddRefWrapper<Node> node = document.addShapedNode(*document.top, nodeName(index));
        if (previous) {
            const AddRefWrapper<Port> out = previous->outputs()[0];
            out->addConnection(node->inputs()[0]);
            out->addConnection(node->inputs()[1]);
        }
        previous = node;
    }
}

std::string savedText(const AddRefWrapper<Node>& root)
{
    std::ostringstream out;
    NetworkWriter::write(root, out);
    return out.str();
}

void setPerNode(benchmark::State& state, std::size_t fileBytes)
{
    const double nodes = static_cast<double>(state.range(0));
    state.counters["us/node"] = benchmark::Counter(nodes / 1e6, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
    state.counters["file_bytes/node"] = static_cast<double>(fileBytes) / nodes;
}

void BM_SaveNetwork(benchmark::State& state)
{
    Document document;
    buildChain(document, state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        const StatusStr status = NetworkWriter::write(document.root, out);
        benchmark::DoNotOptimize(status);
        bytes = out.str().size();
    }
    setPerNode(state, bytes);
}

void BM_LoadNetwork(benchmark::State& state)
{
    std::string text;
    {
        Document document;
        buildChain(document, state.range(0));
        text = savedText(document.root);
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

// Where the file of the chain of `count` nodes that BM_LoadedNetworkMemory reads is kept.
std::string chainFilePath(std::int64_t count)
{
    return (std::filesystem::temp_directory_path() / ("quorl-bench-chain-" + std::to_string(count) + ".quorl")).string();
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
        benchmark::RegisterBenchmark("BM_SaveNetwork", BM_SaveNetwork)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LoadNetwork", BM_LoadNetwork)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LoadedNetworkMemory", BM_LoadedNetworkMemory)
            ->Arg(size)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

const SizedBenchmarks registration(registerFormatBenchmarks);
const FreshProcessMeasure loadMeasure("load", measureLoadAndPrint);

} // namespace

} // namespace QuorlBench
