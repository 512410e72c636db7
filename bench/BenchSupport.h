// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_BENCH_BENCHSUPPORT_H
#define QUORL_BENCH_BENCHSUPPORT_H

#include "CountingAllocator.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace QuorlBench {

/// Sizes of the size-dependent benchmarks. A plain run keeps to the small ones;
/// `--full` (see BenchMain.cpp) adds the large ones.
struct Sizes {
    std::vector<std::int64_t> network; ///< nodes in one compound: create, connect, look up
    std::vector<std::int64_t> edit;    ///< nodes in the compound a single edit works in
    std::vector<std::int64_t> batch;   ///< items in one command batch
    std::vector<std::int64_t> editors; ///< nodes of a network that editors watch
    std::vector<std::int64_t> nesting; ///< levels of nested compounds
};

Sizes sizesFor(bool full);

/// A measurement made in a process that has made nothing before, since the
/// pools keep freed blocks: a static object of this type in a benchmark file
/// makes `quorl_bench --measure-NAME=N` call `run(N)`, which prints its
/// numbers on one line.
struct FreshProcessMeasure {
    FreshProcessMeasure(const char* name, void (*run)(std::int64_t count));
};

/// Runs the measurement that `argument` ("--measure-NAME=N") names; false
/// when it names none.
bool runFreshProcessMeasure(const char* argument);

/// Runs this program anew for `--measure-NAME=N` and returns the numbers it
/// printed, or fewer than `expected` of them when the run failed.
std::vector<std::int64_t> measureInFreshProcess(const char* name, std::int64_t count, std::size_t expected);

/// A benchmark file's registration of its size-dependent benchmarks: a static
/// object of this type in the file adds the function, and the program's main
/// calls every such function with the sizes of the run.
struct SizedBenchmarks {
    explicit SizedBenchmarks(void (*registration)(const Sizes& sizes));
};

/// Calls every registration with `sizes`.
void registerSizedBenchmarks(const Sizes& sizes);

/// The host's compound class: it makes new compounds as the create-compound
/// command needs them, as a node of its own node list.
class HostCompound : public Quorl::Compound {
public:
    explicit HostCompound(const Quorl::AddRefWrapper<Quorl::Node>& owner) : Compound(owner) {}
    Quorl::AddRefWrapper<Quorl::Compound> createNewCompound(const char* name) override;
};

/// A document with a root node "Root" whose compound holds the network. Nodes
/// made by addShapedNode have two inputs "a" and "b" and one output "out", all
/// of type "float": the shape the scale figures are given for.
class Document : public Quorl::Container {
public:
    Document();
    ~Document() override;

    Quorl::AddRefWrapper<Quorl::Node> getRootNode() override { return root; }
    void rebuildCompounds() override {}
    Quorl::Runtime* getRuntime() override { return nullptr; }

    Quorl::AddRefWrapper<Quorl::Node> addShapedNode(Quorl::Compound& parent, const std::string& name);
    /// A node named `name` in `parent` that owns a compound.
    Quorl::AddRefWrapper<Quorl::Compound> addCompoundNode(Quorl::Compound& parent, const std::string& name);

    Quorl::AddRefWrapper<Quorl::PortDataType> type = Quorl::PortDataType::createNew("float");
    Quorl::AddRefWrapper<Quorl::Node> root;
    Quorl::AddRefWrapper<HostCompound> top;
};

/// "N0", "N1", ...: the names of the network's nodes.
std::string nodeName(std::int64_t index);

/// `count` nodes "N0", "N1", ... of the common shape in the document's top compound.
void fillNetwork(Document& document, std::int64_t count);
/// Connects each node's output to both inputs of the next node: 2 (count - 1) connections.
void chainNetwork(Document& document);
/// Nodes `depth` levels deep below the root: a chain of compound nodes "C",
/// each inside the one before, and a shaped node inside the last.
void nestLevels(Document& document, std::int64_t depth);
/// Nests a shaped node `depth` levels deep by collapsing: each level collapses
/// the one node of the top compound, which holds every level made before, into
/// a new compound node. False if a collapse failed.
bool nestByCollapse(Document& document, std::int64_t depth);

/// A counter of seconds per item, from the items one iteration handles.
benchmark::Counter timePerItem(double items);

/// Counters "allocs/<item>" and "bytes/<item>" for `count` allocations over `items` items.
void setAllocationCounters(benchmark::State& state, const AllocationCount& count, double items, const char* item);

/// Times single operations for a benchmark that uses manual time, and reports
/// the median of the samples as "median_us" besides the mean that the library
/// shows, and the allocations of the last operation as "allocs/op" and "bytes/op".
class OperationTimer {
public:
    explicit OperationTimer(benchmark::State& state) : m_state(state) {}
    ~OperationTimer();

    template <class Operation>
    void time(const Operation& operation)
    {
        const AllocationMeter meter;
        const auto start = std::chrono::steady_clock::now();
        operation();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        m_allocations = meter.since();
        m_samples.push_back(elapsed.count());
        m_state.SetIterationTime(elapsed.count());
    }

private:
    benchmark::State& m_state;
    std::vector<double> m_samples;
    AllocationCount m_allocations;
};

/// The resident set size of the process in bytes.
std::int64_t residentBytes();

/// The page faults the process has taken so far that needed no reading from
/// disk: each first touch of a page the system handed out anew.
std::int64_t minorPageFaults();

} // namespace QuorlBench

#endif
