// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_TESTS_NETWORKEDITS_H
#define QUORL_TESTS_NETWORKEDITS_H

// A small network built through the API, copies of it that keep the node ids,
// and the few edits the diff and merge tests make on them.

#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkMerge.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

namespace QuorlTest {

using Quorl::AddRefWrapper;
using Quorl::Compound;
using Quorl::Node;
using Quorl::Port;

inline AddRefWrapper<Quorl::PortDataType> floatType()
{
    static const AddRefWrapper<Quorl::PortDataType> type = Quorl::PortDataType::createNew("float");
    return type;
}

// A node named `name` with "float" ports, added to the compound of `parent`.
inline AddRefWrapper<Node> addNode(const AddRefWrapper<Node>& parent, const char* name,
                                   std::initializer_list<const char*> inputs = {"in"},
                                   std::initializer_list<const char*> outputs = {"out"})
{
    const AddRefWrapper<Node> node = Node::createNew(nullptr, name);
    for (const char* input : inputs)
        node->inputs().addPort(input, floatType());
    for (const char* output : outputs)
        node->outputs().addPort(output, floatType());
    EXPECT_TRUE(parent->getAsCompound()->nodes().add(node));
    return node;
}

inline AddRefWrapper<Node> addCompoundNode(const AddRefWrapper<Node>& parent, const char* name)
{
    const AddRefWrapper<Node> node = addNode(parent, name, {}, {});
    Compound::createNew(node, nullptr);
    return node;
}

// The node at `path` below `root`, names joined by "." ("g.c"); the root for "".
inline AddRefWrapper<Node> nodeAt(const AddRefWrapper<Node>& root, const std::string& path)
{
    AddRefWrapper<Node> node = root;
    std::istringstream names(path);
    std::string name;
    while (node && std::getline(names, name, '.'))
        node = node->isCompound() ? node->getAsCompound()->nodes()[name.c_str()] : AddRefWrapper<Node>();
    return node;
}

inline AddRefWrapper<Port> input(const AddRefWrapper<Node>& root, const std::string& path, const char* port = "in")
{
    return nodeAt(root, path)->inputs()[port];
}

inline AddRefWrapper<Port> output(const AddRefWrapper<Node>& root, const std::string& path, const char* port = "out")
{
    return nodeAt(root, path)->outputs()[port];
}

inline void connect(const AddRefWrapper<Node>& root, const std::string& from, const std::string& to)
{
    EXPECT_TRUE(output(root, from)->addConnection(input(root, to)));
}

inline void removeNode(const AddRefWrapper<Node>& root, const std::string& path)
{
    const AddRefWrapper<Node> node = nodeAt(root, path);
    EXPECT_TRUE(node->getParentCompound()->nodes().remove(node));
}

inline void moveNode(const AddRefWrapper<Node>& root, const std::string& path, const std::string& into)
{
    const AddRefWrapper<Node> node = nodeAt(root, path);
    EXPECT_TRUE(node->getParentCompound()->nodes().remove(node));
    EXPECT_TRUE(nodeAt(root, into)->getAsCompound()->nodes().add(node));
}

// root: a(in, out) -> b(in, out), c(in, out), g, a compound node holding
// d(in, out), and h, an empty compound node; a.out feeds b.in.
inline AddRefWrapper<Node> baseNetwork()
{
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "root");
    Compound::createNew(root, nullptr);
    addNode(root, "a");
    addNode(root, "b");
    addNode(root, "c");
    const AddRefWrapper<Node> g = addCompoundNode(root, "g");
    addNode(g, "d");
    addCompoundNode(root, "h");
    connect(root, "a", "b");
    return root;
}

// A copy of the network with the same node ids: the merge of it with itself.
inline AddRefWrapper<Node> copyOf(const AddRefWrapper<Node>& root)
{
    Quorl::NetworkFactory factory(nullptr);
    Quorl::NetworkMerge merge;
    const Quorl::StatusStr status = Quorl::NetworkMerge::merge(root, root, root, factory, 0, &merge);
    EXPECT_FALSE(!status) << status.getErrorString();
    EXPECT_TRUE(merge.isClean()) << merge.describeConflicts();
    return merge.getRoot();
}

} // namespace QuorlTest

#endif
