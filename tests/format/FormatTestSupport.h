// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_TESTS_FORMATTESTSUPPORT_H
#define QUORL_TESTS_FORMATTESTSUPPORT_H

// A document with a runtime of its own, and the save, load and dump steps the
// file-format tests compare.

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Metadata.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

namespace QuorlTest {

// A document whose runtime knows the data types "float", "color" and "".
class FormatDocument : public Quorl::Container {
public:
    FormatDocument()
    {
        for (const char* type : {"float", "color", ""})
            runtime.createPortDataType(type);
    }

    Quorl::AddRefWrapper<Quorl::Node> getRootNode() override { return root; }
    void rebuildCompounds() override {}
    Quorl::Runtime* getRuntime() override { return &runtime; }

    Quorl::AddRefWrapper<Quorl::PortDataType> type(const char* name) { return runtime.getPortDataType(name); }

    // A node named `name` with ports of data type "float", added to `parent`.
    Quorl::AddRefWrapper<Quorl::Node> addNode(const Quorl::AddRefWrapper<Quorl::Compound>& parent, const char* name,
                                              std::initializer_list<const char*> inputs = {},
                                              std::initializer_list<const char*> outputs = {})
    {
        const Quorl::AddRefWrapper<Quorl::Node> node = Quorl::Node::createNew(this, name);
        for (const char* input : inputs)
            node->inputs().addPort(input, type("float"));
        for (const char* output : outputs)
            node->outputs().addPort(output, type("float"));
        parent->nodes().add(node);
        return node;
    }

    Quorl::Runtime runtime;
    Quorl::AddRefWrapper<Quorl::Node> root;
};

inline std::string saved(const Quorl::AddRefWrapper<Quorl::Node>& root)
{
    std::ostringstream out;
    const Quorl::StatusStr status = Quorl::NetworkWriter::write(root, out);
    EXPECT_FALSE(!status) << status.getErrorString();
    return out.str();
}

inline Quorl::AddRefWrapper<Quorl::Node> loaded(const std::string& text, Quorl::NetworkFactory& factory)
{
    std::istringstream in(text);
    Quorl::AddRefWrapper<Quorl::Node> root;
    const Quorl::StatusStr status = Quorl::NetworkReader::read(in, factory, &root);
    EXPECT_FALSE(!status) << status.getErrorString();
    return root;
}

// The library's dump of the network below `root`.
inline std::string dumpOf(const Quorl::AddRefWrapper<Quorl::Node>& root)
{
    if (!root || !root->isCompound())
        return "";
    testing::internal::CaptureStdout();
    root->getAsCompound()->debugPrint();
    return testing::internal::GetCapturedStdout();
}

} // namespace QuorlTest

#endif
