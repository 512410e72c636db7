// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/NetworkBuilder.h"

#include "format/FileElement.h"
#include "format/FileFormat.h"
#include "format/QuotedText.h"
#include "format/TextEncoding.h"

#include <quorl/Compound.h>
#include <quorl/NetworkFactory.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Quorl {

namespace {

using QuotedText::quoted;

// The roles findPort looks for in a reference. Their order does not matter, as a reference naming
// two of them is refused, but a role left out here would be reported as naming no port.
constexpr PortListRole kRoles[] = {PortListRole::Inputs, PortListRole::Outputs, PortListRole::InnerInputs,
                                   PortListRole::InnerOutputs};

} // namespace

// The factory is kept by reference, so it must outlive the builder.
NetworkBuilder::NetworkBuilder(NetworkFactory& factory) : m_factory(factory) {}

// Connections wait until the whole tree stands, because a reference is a path from the root and
// may lead to any node in it. One builder serves one file: findPort starts at the first record, so
// a second call would resolve its paths in the first call's tree.
AddRefWrapper<Node> NetworkBuilder::build(const FileElement& file)
{
    // The format and version come first, so that a newer file is refused for
    // its version rather than for a key this reader does not know.
    const FileElement format = file.field("format");
    if (format.text() != FileFormat::kFormatName)
        format.fail("not a network file: the format is " + quoted(format.text().c_str()) + ", not " +
                    quoted(FileFormat::kFormatName));
    const FileElement version = file.field("version");
    const long long number = version.integer();
    if (number > FileFormat::kVersion)
        version.fail("the file has format version " + std::to_string(number) + ", newer than this reader's " +
                     std::to_string(FileFormat::kVersion));
    if (number < FileFormat::kFirstVersion)
        version.fail("there is no format version " + std::to_string(number));
    // Later versions are read as they stream in, so they must say what they are first.
    if (number > FileFormat::kFirstVersion)
        version.fail("a file of format version " + std::to_string(number) +
                     " starts with its \"format\" and its \"version\", in this order");
    // Only the first version gets past the checks above, so these are that version's keys.
    file.expectObject({"format", "version", "root", "connections"});

    const AddRefWrapper<Node> root = buildNode(file.field("root"), 0).node;
    const FileElement connections = file.field("connections");
    const std::size_t count = connections.arraySize();
    for (std::size_t i = 0; i < count; ++i)
        connect(connections.at(i));
    return root;
}

// Builds one node with its ports and, by recursion, the nodes of its compound. The record returned
// lives in m_nodes and stays valid while deeper calls append theirs. `depth` is 0 for the root.
NetworkBuilder::BuiltNode& NetworkBuilder::buildNode(const FileElement& element, int depth)
{
    element.expectObject({"name", "type", "inputs", "outputs"}, {"compound"});
    const std::string name = element.field("name").text();
    const std::string typeName = element.field("type").text();
    const bool isCompound = element.has("compound");
    // For a plain node the element itself stands in; nothing reads it as a compound, since that
    // case returns early.
    const FileElement compoundElement = isCompound ? element.field("compound") : element;
    if (isCompound)
        compoundElement.expectObject({"innerInputs", "innerOutputs", "nodes"});
    // Tested before the factory is asked for anything, and it also bounds the recursion. A node at
    // exactly the maximum depth is accepted; its child would be refused.
    if (depth > FileFormat::kMaxVersionOneNodeDepth)
        element.fail("nodes nest more than " + std::to_string(FileFormat::kMaxVersionOneNodeDepth) +
                     " levels below the root node");

    // The record is added before those of the nodes inside, which keeps the root's at the front,
    // where findPort starts.
    BuiltNode& built = m_nodes.emplace_back();
    built.node = m_factory.createNode(name.c_str(), typeName.c_str());
    if (!built.node)
        element.fail("the factory made no node for " + quoted(name.c_str()));
    // The file lists all the ports, so any the factory had already made would come on top of them
    // and shift the positions in the node's own lists.
    if (built.node->inputs().size() > 0 || built.node->outputs().size() > 0 || built.node->isCompound())
        element.fail("the factory made a node that has ports or a compound already");
    // The factory may have given the node another name, or none of its own choosing; the file's
    // name wins. The type name below is treated alike.
    if (name != TextEncoding::textOf(built.node->getName()))
        built.node->setName(name.c_str());
    if (typeName != TextEncoding::textOf(built.node->getNodeTypeName()))
        built.node->setNodeTypeName(typeName.c_str());

    if (!isCompound) {
        buildPorts(built, element, nullptr);
        return built;
    }
    // The compound has to exist before any port is added, because the inner ports go into its
    // lists, in turn with the node's own.
    built.compound = m_factory.createCompound(built.node);
    if (!built.compound)
        compoundElement.fail("the factory made no compound for " + quoted(name.c_str()));
    // If the node answered with some other compound, the inner ports and nodes would be added to
    // one that the node does not show as its own.
    if (built.node->getAsCompound() != built.compound || built.compound->innerInputs().size() > 0 ||
        built.compound->innerOutputs().size() > 0 || built.compound->nodes().size() > 0)
        compoundElement.fail("the factory made a compound that is not the node's own, or not empty");
    buildPorts(built, element, &compoundElement);

    const FileElement nodes = compoundElement.field("nodes");
    const std::size_t count = nodes.arraySize();
    for (std::size_t i = 0; i < count; ++i) {
        const FileElement childElement = nodes.at(i);
        // The child is complete, with its ports and everything below it, before the compound is
        // asked to take it.
        BuiltNode& child = buildNode(childElement, depth + 1);
        if (!built.compound->nodes().add(child.node))
            childElement.fail("the compound " + quoted(name.c_str()) + " refused the node " +
                              quoted(child.node->getName()));
        // Each child is recorded or the build fails, so children[i] is the node at position i of
        // the file.
        built.children.push_back(&child);
    }
    return built;
}

// A compound's port pairs are added pair by pair, the owner node's port
// first, as Compound::createCompoundPort adds them.
void NetworkBuilder::buildPorts(BuiltNode& built, const FileElement& node, const FileElement* compound)
{
    // Takes the two lists in turn and lets the longer one run on: with three outer ports and one
    // inner, the order is outer 0, inner 0, outer 1, outer 2.
    const auto addPair = [&](PortListRole outer, PortListRole inner) {
        const FileElement outerList = node.field(portListKey(outer));
        const std::size_t outerCount = outerList.arraySize();
        // Without a compound the inner list stands in as an empty one.
        const FileElement innerList = compound ? compound->field(portListKey(inner)) : outerList;
        const std::size_t innerCount = compound ? innerList.arraySize() : 0;
        // The role's value is the index into the array of four, so the values of PortListRole must
        // stay within 0 to 3.
        built.ports[static_cast<std::size_t>(outer)].reserve(outerCount);
        built.ports[static_cast<std::size_t>(inner)].reserve(innerCount);
        for (std::size_t i = 0; i < std::max(outerCount, innerCount); ++i) {
            if (i < outerCount)
                addPort(built, outer, outerList.at(i));
            if (i < innerCount)
                addPort(built, inner, innerList.at(i));
        }
    };
    addPair(PortListRole::Inputs, PortListRole::InnerInputs);
    addPair(PortListRole::Outputs, PortListRole::InnerOutputs);
}

// Makes one port, adds it to the list for its role, then sets what the owner has a say in. The
// order counts: name and type before joining, default value after.
void NetworkBuilder::addPort(BuiltNode& built, PortListRole role, const FileElement& element)
{
    element.expectObject({"name", "dataType", "default", "hidden"});
    const std::string name = element.field("name").text();
    AddRefWrapper<PortDataType> dataType;
    const FileElement typeElement = element.field("dataType");
    // A null type is valid and leaves the port as createNew made it; a name that the factory does
    // not know is an error.
    if (!typeElement.isNull()) {
        const std::string typeName = typeElement.text();
        dataType = m_factory.findDataType(typeName.c_str());
        if (!dataType)
            typeElement.fail("unknown data type " + quoted(typeName.c_str()));
    }
    const FileElement defaultElement = element.field("default");
    const std::string defaultValue = defaultElement.text();
    const bool hidden = element.field("hidden").boolean();

    // The port takes its name and type before it joins the list, as
    // PortList::addPort makes it, so that the owner sees it whole.
    const AddRefWrapper<Port> port = Port::createNew(name.c_str(), listDirection(role));
    if (dataType)
        port->setDataType(dataType);
    // The compound is null for a plain node, which is never asked for an inner list here, as
    // buildPorts adds no inner ports without a compound.
    PortList& list = listOf(*built.node, built.compound.get(), role);
    if (!list.add(port))
        element.fail(std::string("the ") + (isInnerList(role) ? "compound" : "node") + " " +
                     quoted(built.node->getName()) + " refused the port " + quoted(name.c_str()));
    // The default is set only once the port is in its list, so that the owner can be asked, and is
    // then read back: a value that did not take shows up as a difference. A port that already has
    // the right value skips both steps.
    if (defaultValue != port->getPortDefaultValue()) {
        port->setPortDefaultValue(defaultValue.c_str());
        if (defaultValue != port->getPortDefaultValue())
            defaultElement.fail("the owner refused the default value " + quoted(defaultValue.c_str()) +
                                " of the port " + quoted(name.c_str()));
    }
    port->hidePort(hidden);
    // Recorded in file order, so the index here is the position that a connection gives.
    built.ports[static_cast<std::size_t>(role)].push_back(port);
}

// Finds both ends, the delivering one first, and lets that port make the connection. The rest only
// words the error for a refusal.
void NetworkBuilder::connect(const FileElement& connection)
{
    connection.expectObject({"from", "to"});
    Port* from = findPort(connection.field("from"), true);
    Port* to = findPort(connection.field("to"), false);
    if (from->addConnection(AddRefWrapper<Port>(to)))
        return;
    const std::string ends =
        "from " + std::string(from->getFullPathName().getName()) + " to " + to->getFullPathName().getName();
    // The port layer asks no owner about two inner ports: it never connects them.
    if (from->isCompoundInternalPort() && to->isCompoundInternalPort())
        connection.fail("the connection " + ends + " joins two inner ports, which cannot be connected");
    connection.fail("the owner refused the connection " + ends);
}

// Turns a reference into a port in two steps: the node path leads to a record, then the one list
// named, with its position, picks the port. `delivering` is true for the "from" end. The pointer
// is not an owning one; the record keeps the port.
Port* NetworkBuilder::findPort(const FileElement& reference, bool delivering)
{
    reference.expectObject({"node"}, {"input", "output", "innerInput", "innerOutput"});
    const FileElement path = reference.field("node");
    const std::size_t steps = path.arraySize();
    // An empty path means the root itself; [1, 0] means the first node inside the root's second
    // node.
    BuiltNode* node = &m_nodes.front();
    for (std::size_t i = 0; i < steps; ++i) {
        if (!node->compound)
            path.at(i).fail("the node " + quoted(node->node->getName()) + " is not a compound node");
        node = node->children[static_cast<std::size_t>(
            path.at(i).position(node->children.size(), "the compound's nodes"))];
    }

    // Stays null until a list is found, which tells apart a reference that names none, one or
    // several.
    const PortListRole* named = nullptr;
    for (const PortListRole& role : kRoles) {
        if (!reference.has(portReferenceKey(role)))
            continue;
        if (named)
            reference.fail("the reference names more than one port list");
        named = &role;
    }
    if (!named)
        reference.fail(
            "the reference names no port: give one of \"input\", \"output\", \"innerInput\", \"innerOutput\"");
    const PortListRole role = *named;
    const std::string key = portReferenceKey(role);
    const FileElement positionElement = reference.field(portReferenceKey(role));
    // Comes before the direction test, so that an inner list on a plain node is reported for the
    // missing compound.
    if (isInnerList(role) && !node->compound)
        positionElement.fail("the node " + quoted(node->node->getName()) + " is not a compound node");
    // Inner inputs deliver into the compound and inner outputs receive from it, so "innerInput"
    // passes as a "from" end and "innerOutput" as a "to" end. An "input" given as "from" fails,
    // because its list does not deliver.
    if ((listDirection(role) == kPortOutput) != delivering)
        positionElement.fail(delivering ? "a connection starts at an output or an inner input, not at an " + key
                                        : "a connection between two outputs: it must end at an input or an inner "
                                          "output, not at an " +
                                              key);
    const std::vector<AddRefWrapper<Port>>& ports = node->ports[static_cast<std::size_t>(role)];
    return ports[static_cast<std::size_t>(positionElement.position(ports.size(), portListDescription(role)))].get();
}

} // namespace Quorl
