// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <benchmark/benchmark.h>

#include <string>

using namespace Quorl;

namespace {

// A document with the paths that the lookups are timed on: a node, one of
// its ports, and a pair of ports that findPortsForConnection accepts.
class Network : public Container {
public:
    AddRefWrapper<Node> root = Node::createNew(this, "Root");
    std::string nodePath;
    std::string portPath;
    std::string firstPortPath;
    std::string secondPortPath;

    AddRefWrapper<Node> getRootNode() override { return root; }
    void rebuildCompounds() override {}
    Runtime* getRuntime() override { return nullptr; }

    AddRefWrapper<Node> addNode(const AddRefWrapper<Node>& parent, const std::string& name)
    {
        AddRefWrapper<Node> node = Node::createNew(this, name.c_str());
        parent->getAsCompound()->nodes().add(node);
        return node;
    }
};

// Compound nodes nested `depth` levels below the root, each with a compound
// input "in", down to a leaf with an input "in"; the connection pair is the innermost compound's input and the
// input of the leaf inside it, which needs the inner counterpart.
void buildDeep(Network& net, int depth)
{
    AddRefWrapper<Node> node = net.root;
    std::string path = "Root";
    for (int level = 1; level <= depth; ++level) {
        Compound::createNew(node, nullptr)->createCompoundPort(kPortInput, "in", nullptr);
        net.firstPortPath = path + ".in";
        node = net.addNode(node, "L" + std::to_string(level));
        path += ".L" + std::to_string(level);
    }
    node->inputs().addPort("in", nullptr);
    net.nodePath = path;
    net.portPath = path + ".in";
    net.secondPortPath = net.portPath;
}

// `width` sibling nodes in the root's compound, each with an input "in" and an
// output "out"; the paths name the last siblings, found after the others.
void buildWide(Network& net, int width)
{
    Compound::createNew(net.root, nullptr);
    for (int i = 0; i < width; ++i) {
        AddRefWrapper<Node> node = net.addNode(net.root, "N" + std::to_string(i));
        node->inputs().addPort("in", nullptr);
        node->outputs().addPort("out", nullptr);
    }
    net.nodePath = "Root.N" + std::to_string(width - 1);
    net.portPath = net.nodePath + ".in";
    net.firstPortPath = net.nodePath + ".in";
    net.secondPortPath = "Root.N" + std::to_string(width - 2) + ".out";
}

template <void (*build)(Network&, int)>
void BM_FindNodeFromPath(benchmark::State& state)
{
    Network net;
    build(net, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(net.findNodeFromPath(net.nodePath.c_str()));
}

template <void (*build)(Network&, int)>
void BM_FindPortFromPath(benchmark::State& state)
{
    Network net;
    build(net, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(net.findPortFromPath(net.portPath.c_str(), kPortInput, Container::eNodePortsOnly));
}

template <void (*build)(Network&, int)>
void BM_FindPortsForConnection(benchmark::State& state)
{
    Network net;
    build(net, static_cast<int>(state.range(0)));
    AddRefWrapper<Port> source, sink;
    for (auto _ : state) {
        bool found = net.findPortsForConnection(net.firstPortPath.c_str(), net.secondPortPath.c_str(), &source, &sink);
        benchmark::DoNotOptimize(found);
    }
    if (!source)
        state.SkipWithError("the pair did not resolve");
}

} // namespace

BENCHMARK_TEMPLATE(BM_FindNodeFromPath, buildDeep)->RangeMultiplier(4)->Range(4, 256);
BENCHMARK_TEMPLATE(BM_FindNodeFromPath, buildWide)->RangeMultiplier(8)->Range(8, 4096);
BENCHMARK_TEMPLATE(BM_FindPortFromPath, buildDeep)->RangeMultiplier(4)->Range(4, 256);
BENCHMARK_TEMPLATE(BM_FindPortFromPath, buildWide)->RangeMultiplier(8)->Range(8, 4096);
BENCHMARK_TEMPLATE(BM_FindPortsForConnection, buildDeep)->RangeMultiplier(4)->Range(4, 256);
BENCHMARK_TEMPLATE(BM_FindPortsForConnection, buildWide)->RangeMultiplier(8)->Range(8, 4096);
