// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "BenchSupport.h"

#include <quorl/CreateCompoundCommand.h>
#include <quorl/NodeList.h>
#include <quorl/PortList.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace QuorlBench {

// Builds the networks that benchmarks work on, starts memory measurements in a new process, and
// turns samples and allocation counts into counters. Two lists of functions are filled by static
// objects in the benchmark files; main first tries its single argument against the measure list,
// then hands the sizes chosen here to the registrations. A memory measurement passes through both
// processes: the parent runs its own executable with a flag, the child finds the matching function
// and prints, and the parent reads the numbers back through a pipe.
Sizes sizesFor(bool full)
{
    if (full)
        return {{1000, 10000, 100000, 1000000},
                {1000, 10000, 100000, 1000000},
                {16, 32, 64, 128, 256, 512, 1024},
                {16384, 65536},
                {1000, 4000, 16000}};
    return {{1000, 10000}, {1000, 10000}, {16, 64, 256}, {4096, 16384}, {1000, 4000}};
}

// The result is a HostCompound again, so a collapse inside the new compound can make further ones
// the same way.
Quorl::AddRefWrapper<Quorl::Compound> HostCompound::createNewCompound(const char* name)
{
    const Quorl::AddRefWrapper<Quorl::Node> owner = Quorl::Node::createNew(getAsNode()->getContainer(), name);
    const Quorl::AddRefWrapper<Quorl::Compound> compound(new HostCompound(owner));
    nodes().add(owner);
    return compound;
}

// Members are initialised in the order the class declares them, so root exists by the time top
// takes it as its owner.
Document::Document() : root(Quorl::Node::createNew(this, "Root")), top(new HostCompound(root)) {}

Document::~Document() = default;

Quorl::AddRefWrapper<Quorl::Node> Document::addShapedNode(Quorl::Compound& parent, const std::string& name)
{
    const Quorl::AddRefWrapper<Quorl::Node> node = Quorl::Node::createNew(this, name.c_str());
    // chainNetwork connects by position, so it relies on this order: "a" is input 0 and "b" is
    // input 1.
    node->inputs().addPort("a", type);
    node->inputs().addPort("b", type);
    node->outputs().addPort("out", type);
    parent.nodes().add(node);
    return node;
}

Quorl::AddRefWrapper<Quorl::Compound> Document::addCompoundNode(Quorl::Compound& parent, const std::string& name)
{
    const Quorl::AddRefWrapper<Quorl::Node> node = Quorl::Node::createNew(this, name.c_str());
    parent.nodes().add(node);
    return Quorl::AddRefWrapper<Quorl::Compound>(new HostCompound(node));
}

std::string nodeName(std::int64_t index)
{
    return "N" + std::to_string(index);
}

void fillNetwork(Document& document, std::int64_t count)
{
    for (std::int64_t index = 0; index < count; ++index)
        document.addShapedNode(*document.top, nodeName(index));
}

void nestLevels(Document& document, std::int64_t depth)
{
    Quorl::Compound* deepest = document.top.get();
    Quorl::AddRefWrapper<Quorl::Compound> inner;
    // Starting at 1 leaves one level for the shaped node: depth 3 makes two compound nodes and
    // puts "Bottom" in the second. Depth 1 puts it straight into top.
    for (std::int64_t level = 1; level < depth; ++level) {
        // inner holds a reference to the compound that the plain pointer deepest points at.
        inner = document.addCompoundNode(*deepest, "C");
        deepest = inner.get();
    }
    document.addShapedNode(*deepest, "Bottom");
}

bool nestByCollapse(Document& document, std::int64_t depth)
{
    document.addShapedNode(*document.top, "C");
    for (std::int64_t level = 0; level < depth; ++level) {
        Quorl::CreateCompoundCommand collapse;
        collapse.setParentCompound(&document, "Root");
        collapse.setNewCompoundName("C");
        collapse.addNodeToMove(document.top->nodes()[0]->getName());
        // A failed collapse leaves the levels made so far in the document.
        if (!collapse.doit())
            return false;
    }
    return true;
}

void chainNetwork(Document& document)
{
    Quorl::NodeList& nodes = document.top->nodes();
    // An empty list or a single node gives no pass; three nodes give passes 0 and 1, so four
    // connections.
    for (int index = 0; index + 1 < nodes.size(); ++index) {
        const Quorl::AddRefWrapper<Quorl::Port> out = nodes[index]->outputs()[0];
        const Quorl::AddRefWrapper<Quorl::Node> next = nodes[index + 1];
        out->addConnection(next->inputs()[0]);
        out->addConnection(next->inputs()[1]);
    }
}

namespace {

struct Measure {
    std::string flag; // "--measure-NAME="
    void (*run)(std::int64_t count);
};

std::vector<Measure>& measures()
{
    // Created on the first call, so static objects in other source files can add to it whatever
    // order the files are initialised in.
    static std::vector<Measure> all;
    return all;
}

std::string thisProgram()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink adds no terminating zero, so the length it returns sets the end. On failure it
    // returns -1 and the path is empty.
    return std::string(path, length > 0 ? static_cast<std::size_t>(length) : 0);
}

} // namespace

FreshProcessMeasure::FreshProcessMeasure(const char* name, void (*run)(std::int64_t count))
{
    // The closing "=" is part of the flag, so the prefix comparison cannot take a name for a
    // longer one that starts with it.
    measures().push_back({std::string("--measure-") + name + "=", run});
}

bool runFreshProcessMeasure(const char* argument)
{
    for (const Measure& measure : measures()) {
        if (std::strncmp(argument, measure.flag.c_str(), measure.flag.size()) == 0) {
            measure.run(std::atoll(argument + measure.flag.size()));
            return true;
        }
    }
    return false;
}

std::vector<std::int64_t> measureInFreshProcess(const char* name, std::int64_t count, std::size_t expected)
{
    const std::string command = thisProgram() + " --measure-" + name + "=" + std::to_string(count);
    std::vector<std::int64_t> numbers;
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return numbers;
    long long number = 0;
    // Stops at the expected count, at the end of the output or at the first text that is not a
    // number.
    while (numbers.size() < expected && std::fscanf(output, "%lld", &number) == 1)
        numbers.push_back(number);
    // Waits for the child to end, so it no longer competes with the caller for the machine.
    pclose(output);
    return numbers;
}

namespace {

std::vector<void (*)(const Sizes&)>& registrations()
{
    static std::vector<void (*)(const Sizes&)> all;
    return all;
}

} // namespace

SizedBenchmarks::SizedBenchmarks(void (*registration)(const Sizes& sizes))
{
    registrations().push_back(registration);
}

void registerSizedBenchmarks(const Sizes& sizes)
{
    for (const auto registration : registrations())
        registration(sizes);
}

benchmark::Counter timePerItem(double items)
{
    // The library multiplies items by the iterations, divides by the time and inverts: 1000 items
    // in 10 iterations over 2 s give 5000 per second, shown as 0.0002 s.
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Expects items to be other than zero: 3000 calls over 1000 items are reported as 3.
void setAllocationCounters(benchmark::State& state, const AllocationCount& count, double items, const char* item)
{
    state.counters[std::string("allocs/") + item] = static_cast<double>(count.calls) / items;
    state.counters[std::string("bytes/") + item] = static_cast<double>(count.bytes) / items;
}

OperationTimer::~OperationTimer()
{
    // Without samples, middle would be the end iterator and must not be read.
    if (m_samples.empty())
        return;
    const auto middle = m_samples.begin() + static_cast<std::ptrdiff_t>(m_samples.size() / 2);
    // Puts only the middle element in its sorted place, which is cheaper than a full sort. Of four
    // samples it picks index 2, the upper of the two middle ones. The factor below turns seconds
    // into microseconds.
    std::nth_element(m_samples.begin(), middle, m_samples.end());
    m_state.counters["median_us"] = *middle * 1e6;
    setAllocationCounters(m_state, m_allocations, 1, "op");
}

std::int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    // The first two fields are the total and resident sizes in pages, hence the page size below.
    // If the file cannot be read, the result is 0.
    statm >> size >> resident;
    return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}

std::int64_t minorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace QuorlBench
