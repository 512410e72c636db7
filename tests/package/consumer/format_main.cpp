// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// A program built against the installed file-format library: it saves a
// small network, loads it back and saves it again, which must give the same text.
#include <quorl/Compound.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <cstdio>
#include <sstream>

// One status is carried from stage to stage, and the exit code is 0 only when both saves and the
// load succeed and the two texts are equal.
int main()
{
    const Quorl::AddRefWrapper<Quorl::Node> root = Quorl::Node::createNew(nullptr, "Root");
    const Quorl::AddRefWrapper<Quorl::Compound> top = Quorl::Compound::createNew(root, nullptr);
    const Quorl::AddRefWrapper<Quorl::Node> a = Quorl::Node::createNew(nullptr, "A");
    const Quorl::AddRefWrapper<Quorl::Node> b = Quorl::Node::createNew(nullptr, "B");
    top->nodes().add(a);
    top->nodes().add(b);
    const Quorl::AddRefWrapper<Quorl::PortDataType> type = Quorl::PortDataType::createNew("float");
    // The output port is created before the input port it is connected to, so the saved network
    // holds a link between two nodes whose ports share one data type.
    a->outputs().addPort("out", type)->addConnection(b->inputs().addPort("in", type));

    std::ostringstream first;
    std::ostringstream second;
    Quorl::NetworkFactory factory(nullptr);
    Quorl::AddRefWrapper<Quorl::Node> loaded;
    Quorl::StatusStr status = Quorl::NetworkWriter::write(root, first);
    // Built only after the first write, because the stream copies the text as it stands at that
    // moment.
    std::istringstream in(first.str());
    // Each later stage runs only while the status is good, so the first failure is the one
    // reported and nothing is written from a load that failed.
    if (!!status)
        status = Quorl::NetworkReader::read(in, factory, &loaded);
    if (!!status)
        status = Quorl::NetworkWriter::write(loaded, second);
    if (!status || first.str() != second.str()) {
        std::printf("round trip failed: %s\n", status.getErrorString());
        return 1;
    }
    std::printf("installed format library works: %zu bytes\n", first.str().size());
    return 0;
}
