// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// What the model asks of the system allocator, counted by the replaced global
// operator new of the benchmarks. The counts depend on the code alone, so they
// are held to the library's targets here; speed is left to the benchmarks.

#include "CountingAllocator.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace Quorl;
using QuorlBench::AllocationCount;
using QuorlBench::AllocationMeter;
using QuorlBench::kPoolsBypassed;
using QuorlBench::liveAllocations;

namespace {

// Enough nodes for the pools' slabs to be shared out over many of them.
constexpr int kNodes = 20000;
// Bytes a node of the common shape may ask for: the node with its id, its
// ports and their share of the slabs.
constexpr double kBytesPerNode = 600.0;

class Document : public Container {
public:
    AddRefWrapper<Node> getRootNode() override { return root; }
    void rebuildCompounds() override {}
    Runtime* getRuntime() override { return nullptr; }

    AddRefWrapper<PortDataType> type = PortDataType::createNew("float");
    AddRefWrapper<Node> root = Node::createNew(this, "Root");
    AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
};

// Nodes with two typed inputs and one output, the shape the targets are set for.
void fill(Document& document, int count)
{
    for (int index = 0; index < count; ++index) {
        const AddRefWrapper<Node> node = Node::createNew(&document, ("N" + std::to_string(index)).c_str());
        node->inputs().addPort("a", document.type);
        node->inputs().addPort("b", document.type);
        node->outputs().addPort("out", document.type);
        document.top->nodes().add(node);
    }
}

// Every output to both inputs of the next node: each port's first connections.
void chain(Document& document)
{
    NodeList& nodes = document.top->nodes();
    for (int index = 0; index + 1 < nodes.size(); ++index) {
        const AddRefWrapper<Port> out = nodes[index]->outputs()[0];
        out->addConnection(nodes[index + 1]->inputs()[0]);
        out->addConnection(nodes[index + 1]->inputs()[1]);
    }
}

class AllocationCounts : public testing::Test {
protected:
    void SetUp() override
    {
        if (kPoolsBypassed)
            GTEST_SKIP() << "under AddressSanitizer every record is an allocation of its own";
    }
};

TEST_F(AllocationCounts, ANodeCostsAtMostEightAllocationsAnd600Bytes)
{
    Document document;
    const AllocationMeter meter;
    fill(document, kNodes);
    const AllocationCount count = meter.since();
    EXPECT_LE(static_cast<double>(count.calls) / kNodes, 8.0);
    EXPECT_LE(static_cast<double>(count.bytes) / kNodes, kBytesPerNode);
}

// What a process that has made no records before asks for a document of
// `nodes` nodes; exits with 1, saying what it measured, above the targets.
[[noreturn]] void measureFreshDocumentAndExit(int nodes)
{
    const AllocationMeter meter;
    Document document;
    fill(document, nodes);
    const AllocationCount count = meter.since();
    const double calls = static_cast<double>(count.calls) / nodes;
    const double bytes = static_cast<double>(count.bytes) / nodes;
    std::fprintf(stderr, "%.2f allocations and %.1f bytes per node\n", calls, bytes);
    std::exit(calls <= 8.0 && bytes <= kBytesPerNode ? 0 : 1);
}

// The pools keep freed blocks, so the test measures in a process of its own:
// at a thousand nodes the pools' partly used slabs weigh most.
TEST_F(AllocationCounts, AThousandNodesInAFreshProcessCostAtMost600BytesEach)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(measureFreshDocumentAndExit(1000), testing::ExitedWithCode(0), "");
}

// A pool slab counts when it is taken; nothing else does.
TEST_F(AllocationCounts, FirstConnectionsAndTakingThemOutAllocateNothingOfTheirOwn)
{
    Document document;
    fill(document, kNodes);
    const AllocationMeter connecting;
    chain(document);
    const double connections = 2.0 * (kNodes - 1);
    EXPECT_LE(static_cast<double>(connecting.since().calls) / connections, 0.02);

    const AllocationMeter removing;
    NodeList& nodes = document.top->nodes();
    for (int index = 0; index < nodes.size(); ++index)
        nodes[index]->outputs()[0]->removeAllConnections();
    EXPECT_EQ(removing.since().calls, 0u);
    EXPECT_FALSE(nodes[1]->inputs()[0]->isConnected());
}

TEST_F(AllocationCounts, TakingOutManyConnectionsOfOnePortAllocatesAlmostNothing)
{
    Document document;
    fill(document, 1001);
    NodeList& nodes = document.top->nodes();
    const AddRefWrapper<Port> source = nodes[0]->outputs()[0];
    for (int index = 1; index < nodes.size(); ++index)
        source->addConnection(nodes[index]->inputs()[0]);
    const AllocationMeter meter;
    source->removeAllConnections();
    // The peers are counted in one table.
    EXPECT_LE(meter.since().calls, 2u);
    EXPECT_FALSE(source->isConnected());
}

// A network without metadata pays nothing for it (the per-node targets above
// hold), reading it makes nothing, and a position costs two calls for its numbers.
TEST_F(AllocationCounts, MetadataIsMadeOnlyWhenSetAndAPositionCostsTwoCalls)
{
    Document document;
    fill(document, kNodes);
    NodeList& nodes = document.top->nodes();
    // The first read makes the one shared empty map.
    int entries = std::as_const(*nodes[0]).metadata().size();
    const AllocationMeter reading;
    for (int index = 0; index < nodes.size(); ++index) {
        const Node& node = *nodes[index];
        const Port& port = *nodes[index]->inputs()[0];
        entries += node.metadata().size() + port.metadata().size();
    }
    EXPECT_EQ(reading.since().calls, 0u);
    EXPECT_EQ(entries, 0);

    const AllocationMeter placing;
    for (int index = 0; index < nodes.size(); ++index)
        nodes[index]->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({1.0 * index, 2.0}));
    // The vector the position is made in, its copy in the map, and the table's growth.
    EXPECT_LE(static_cast<double>(placing.since().calls) / kNodes, 2.1);
}

TEST_F(AllocationCounts, PathLookupsAllocateNothing)
{
    Document document;
    fill(document, kNodes);
    std::vector<std::string> paths;
    for (int index = 0; index < kNodes; index += 97)
        paths.push_back("Root.N" + std::to_string(index) + ".b");
    // The first lookup may index the compound's names.
    ASSERT_TRUE(document.findPortFromPath(paths[0].c_str(), kPortInput, Container::eNodePortsOnly));
    const AllocationMeter meter;
    int found = 0;
    for (const std::string& path : paths)
        found += document.findPortFromPath(path.c_str(), kPortInput, Container::eNodePortsOnly) ? 1 : 0;
    found += document.findNodeFromPath("Root.N5") ? 1 : 0;
    found += document.top->nodes()["N77"] ? 1 : 0;
    EXPECT_EQ(meter.since().calls, 0u);
    EXPECT_EQ(found, static_cast<int>(paths.size()) + 2);
}

// A compound long enough to keep its name index current as it fills has the
// index before the first lookup, which then makes nothing.
TEST_F(AllocationCounts, TheFirstLookupInALongCompoundAllocatesNothing)
{
    constexpr int kLong = 1 << 15;
    Document document;
    fill(document, kLong);
    const std::string path = "Root.N" + std::to_string(kLong - 1) + ".b";
    const AllocationMeter meter;
    const bool found = document.findPortFromPath(path.c_str(), kPortInput, Container::eNodePortsOnly) != nullptr;
    const bool foundByName = document.top->nodes()["N77"] != nullptr;
    EXPECT_EQ(meter.since().calls, 0u);
    EXPECT_TRUE(found);
    EXPECT_TRUE(foundByName);
}

// A chain of compounds one node deep, as nesting builds it: each compound's
// short node list takes what it holds, not a block sized for long lists.
TEST_F(AllocationCounts, ACompoundOfOneNodeAsksForWhatItHolds)
{
    constexpr int kLevels = 2000;
    AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    AddRefWrapper<Compound> deepest = Compound::createNew(root, nullptr);
    const AllocationMeter meter;
    for (int level = 0; level < kLevels; ++level) {
        const AddRefWrapper<Node> owner = Node::createNew(nullptr, "C");
        const AddRefWrapper<Compound> inner = Compound::createNew(owner, nullptr);
        deepest->nodes().add(owner);
        deepest = inner;
    }
    // About 750: the node, its compound and their lists.
    EXPECT_LE(static_cast<double>(meter.since().bytes) / kLevels, 1024.0);
}

// What a process keeps of a network once its last handle has gone: the pools
// keep a small reserve of slabs per size class and 8 MiB of slabs shared by
// all classes, and give the rest back, and the library's own tables of a large
// index go with them. Counted in a process of its own, whose pools held
// nothing before: the network took about 8,000 slabs, the reserves are a few
// hundred slabs plus the 512 shared ones, whatever the network's size.
[[noreturn]] void buildDropAndExit(int nodes)
{
    const std::uint64_t before = liveAllocations();
    {
        Document document;
        fill(document, nodes);
        chain(document);
        document.findPortFromPath("Root.N1.a", kPortInput, Container::eNodePortsOnly);
    }
    const std::uint64_t kept = liveAllocations() - before;
    std::fprintf(stderr, "%llu allocations kept\n", static_cast<unsigned long long>(kept));
    std::exit(kept <= 1024 + 512 ? 0 : 1);
}

TEST_F(AllocationCounts, ANetworkThatGoesGivesItsMemoryBack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(buildDropAndExit(200000), testing::ExitedWithCode(0), "");
}

} // namespace
