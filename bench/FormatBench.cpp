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

#include <sstream>
#include <string>

using namespace Quorl;
using namespace QuorlBench;

namespace {

// Measures writing a chained network to text and reading it back, with string streams in place of
// files so that no disk time is included. Both benchmarks build their chain here, connecting each
// node as soon as it is added. Saving writes the same document in every iteration, while loading
// saves once, drops the source document and then parses the same text again and again. Both report
// their results per node through setPerNode.
void buildChain(Document& document, std::int64_t count)
{
    AddRefWrapper<Node> previous;
    for (std::int64_t index = 0; index < count; ++index) {
        const AddRefWrapper<Node> node = document.addShapedNode(*document.top, nodeName(index));
        // The first node has no predecessor, so `count` nodes get 2 (count - 1) connections.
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

// Dividing the nodes by 1e6 turns the inverted rate from seconds into microseconds: for 1000 nodes
// the value is 0.001, and an iteration of 0.002 s gives 2 us/node.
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
        // The copy made by str() falls inside the timed iteration. The size kept is that of the
        // last one.
        bytes = out.str().size();
    }
    setPerNode(state, bytes);
}

void BM_LoadNetwork(benchmark::State& state)
{
    std::string text;
    {
        // The block ends the source document's life before loading starts; only its text is needed
        // from here on.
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
        // Started after the factory and the stream are built, so the meter covers the read alone,
        // although their construction is part of the time.
        const AllocationMeter meter;
        const StatusStr status = NetworkReader::read(in, factory, &root);
        allocations = meter.since();
        benchmark::DoNotOptimize(status);
        state.PauseTiming();
        // Gives up this reference to the loaded root while the clock is stopped, so that releasing
        // it does not count as loading.
        root = AddRefWrapper<Node>();
        state.ResumeTiming();
    }
    setPerNode(state, text.size());
    setAllocationCounters(state, allocations, static_cast<double>(state.range(0)), "node");
}

} // namespace

namespace QuorlBench {

namespace {

// Each size is registered separately under the same name; the library appends the argument, as in
// BM_SaveNetwork/1000.
void registerFormatBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t size : sizes.network) {
        benchmark::RegisterBenchmark("BM_SaveNetwork", BM_SaveNetwork)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LoadNetwork", BM_LoadNetwork)->Arg(size)->Unit(benchmark::kMillisecond);
    }
}

// Its constructor runs before main and queues the function above for registerSizedBenchmarks.
const SizedBenchmarks registration(registerFormatBenchmarks);

} // namespace

} // namespace QuorlBench
