// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "commands/CommandFixture.h"

#include <quorl/Metadata.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace QuorlTest {

using Quorl::PortList;

// Builds small networks for tests and renders or checks them as text. A Document supplies the
// runtime, the data types and a root compound, and its add functions hang guarded nodes and nested
// compounds below that root. Two recursive walks then read the result back: one turns nodes,
// ports, peers and metadata into a single comparable string, the other gathers every port so that
// connection lists can be checked against each other. Both walks descend through a node's
// compound, so starting at the root covers the whole network.
AddRefWrapper<Compound> HostCompound::createNewCompound(const char* name)
{
    AddRefWrapper<Node> owner = Node::createNew(getAsNode()->getContainer(), name);
    AddRefWrapper<HostCompound> compound(new HostCompound(owner));
    // Set before the compound is returned, so its hooks already refuse when the caller adds the
    // first node or connection. The two newCompounds flags themselves are not passed on: a
    // compound nested one level deeper starts with the defaults.
    compound->refuseNodeAdd = newCompoundsRefuseNodes;
    compound->refuseConnections = newCompoundsRefuseConnections;
    nodes().add(owner);
    return compound;
}

Document::Document()
{
    // addNode looks "float" up by name, and the runtime returns an empty handle for a name it does
    // not know, so the types must exist before ports are made.
    ownRuntime.createPortDataType("float");
    ownRuntime.createPortDataType("int");
    root = Node::createNew(this, "Root");
    topCompound = new HostCompound(root);
}

// Members go in reverse order of declaration: the handles to the top compound and the root are
// released before ownRuntime and its list of data types.
Document::~Document() = default;

AddRefWrapper<Node> Document::addNode(Compound& parent, const char* name, std::initializer_list<const char*> inputs,
                                      std::initializer_list<const char*> outputs)
{
    AddRefWrapper<Node> node(new GuardedNode(this));
    // The name and ports are in place before the node joins the parent, because
    // HostCompound::onNodeAdd decides by name. The node is returned whether or not the parent
    // takes it.
    node->setName(name);
    for (const char* port : inputs)
        node->inputs().addPort(port, type("float"));
    for (const char* port : outputs)
        node->outputs().addPort(port, type("float"));
    parent.nodes().add(node);
    return node;
}

AddRefWrapper<HostCompound> Document::addCompound(Compound& parent, const char* name)
{
    // Unlike in createNewCompound, the owner is a GuardedNode, and the parent's newCompounds flags
    // have no effect here.
    AddRefWrapper<Node> owner(new GuardedNode(this));
    owner->setName(name);
    AddRefWrapper<HostCompound> compound(new HostCompound(owner));
    parent.nodes().add(owner);
    return compound;
}

void Document::addCompoundPort(Compound& compound, Quorl::PortIOType type, const char* name, const char* dataType)
{
    // The parameter hides the member function of the same name, hence the explicit this.
    compound.createCompoundPort(type, name, this->type(dataType));
}

AddRefWrapper<Port> input(const AddRefWrapper<Node>& node, const char* name)
{
    return node->inputs()[name];
}

AddRefWrapper<Port> output(const AddRefWrapper<Node>& node, const char* name)
{
    return node->outputs()[name];
}

AddRefWrapper<Port> innerInput(Compound& compound, const char* name)
{
    return compound.innerInputs()[name];
}

AddRefWrapper<Port> innerOutput(Compound& compound, const char* name)
{
    return compound.innerOutputs()[name];
}

namespace {

std::string peerName(Port& peer)
{
    // The text is copied into a string at once, while the temporary path object still lives.
    return std::string(peer.getFullPathName().getName()) + (peer.isCompoundInternalPort() ? "^" : "");
}

// " <key=value;...>" for metadata that has entries, else nothing.
std::string describeMetadata(const Quorl::Metadata& metadata)
{
    if (metadata.size() == 0)
        return "";
    std::string text = " <";
    for (const std::string& key : metadata.keys()) {
        const Quorl::MetadataValue& value = *metadata.get(key.c_str());
        text += key + "=";
        switch (value.kind()) {
        case Quorl::MetadataValue::kText:
            text += std::string("\"") + value.asText() + "\"";
            break;
        case Quorl::MetadataValue::kNumber:
            // std::to_string writes six decimals, so 0.5 becomes 0.500000 and numbers that differ
            // only beyond the sixth decimal read the same.
            text += std::to_string(value.asNumber());
            break;
        case Quorl::MetadataValue::kInteger:
            // The suffix keeps kinds apart: integer 2 gives "2i", the number 2 gives "2.000000".
            text += std::to_string(value.asInteger()) + "i";
            break;
        case Quorl::MetadataValue::kBoolean:
            text += value.asBoolean() ? "true" : "false";
            break;
        case Quorl::MetadataValue::kNumbers:
            text += "[";
            for (double number : value.asNumbers())
                text += std::to_string(number) + ",";
            text += "]";
            break;
        }
        text += ";";
    }
    return text + ">";
}

// Appends, for two unconnected float ports a and b under the label "in", the text " in[a:float{}
// b:float{}]". A port without a data type leaves the place after its colon empty.
void describeList(const char* label, PortList& ports, bool inListOrder, std::string& text)
{
    text += std::string(" ") + label + "[";
    for (int i = 0; i < ports.size(); ++i) {
        AddRefWrapper<Port> port = ports[i];
        AddRefWrapper<Quorl::PortDataType> type = port->getDataType();
        std::vector<std::string> peers;
        for (int j = 0; j < port->connectedTo().size(); ++j)
            peers.push_back(peerName(*port->connectedTo()[j]));
        // Sorting makes networks equal that differ only in the order in which connections were
        // made. Ports themselves keep their list order either way.
        if (!inListOrder)
            std::sort(peers.begin(), peers.end());
        text += std::string(i ? " " : "") + port->getName() + ":" + (type ? type->getName() : "") + "{";
        for (std::size_t j = 0; j < peers.size(); ++j)
            text += (j ? "," : "") + peers[j];
        text += "}" + describeMetadata(std::as_const(*port).metadata());
    }
    text += "]";
}

void describeNode(Node& node, int depth, bool inListOrder, std::string& text)
{
    text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.getName() + ":";
    text += describeMetadata(std::as_const(node).metadata());
    describeList("in", node.inputs(), inListOrder, text);
    describeList("out", node.outputs(), inListOrder, text);
    AddRefWrapper<Compound> compound = node.getAsCompound();
    if (compound) {
        describeList("inner-in", compound->innerInputs(), inListOrder, text);
        describeList("inner-out", compound->innerOutputs(), inListOrder, text);
        text += describeMetadata(std::as_const(*compound).metadata());
    }
    // The line ends only after the inner ports and the compound's metadata; the child nodes follow
    // on lines of their own.
    text += "\n";
    if (compound) {
        for (int i = 0; i < compound->nodes().size(); ++i)
            describeNode(*compound->nodes()[i], depth + 1, inListOrder, text);
    }
}

void collectPorts(PortList& ports, std::vector<Port*>& all)
{
    for (int i = 0; i < ports.size(); ++i)
        all.push_back(ports[i].get());
}

void collectNetwork(Node& node, std::vector<Port*>& all)
{
    collectPorts(node.inputs(), all);
    collectPorts(node.outputs(), all);
    AddRefWrapper<Compound> compound = node.getAsCompound();
    if (!compound)
        return;
    collectPorts(compound->innerInputs(), all);
    collectPorts(compound->innerOutputs(), all);
    for (int i = 0; i < compound->nodes().size(); ++i)
        collectNetwork(*compound->nodes()[i], all);
}

// Counts instead of stopping at the first match, so that a connection listed twice on one side and
// once on the other shows up.
int timesListed(Port& port, Port* peer)
{
    int count = 0;
    for (int i = 0; i < port.connectedTo().size(); ++i)
        count += port.connectedTo()[i].get() == peer ? 1 : 0;
    return count;
}

} // namespace

std::string describe(Node& node, bool inListOrder)
{
    std::string text;
    describeNode(node, 0, inListOrder, text);
    return text;
}

std::string connectionFault(Node& root)
{
    std::vector<Port*> all;
    collectNetwork(root, all);
    // Built from the complete walk before any check, so a peer in a node visited later still
    // counts as inside.
    const std::set<Port*> network(all.begin(), all.end());
    for (Port* port : all) {
        PortList& connections = port->connectedTo();
        for (int i = 0; i < connections.size(); ++i) {
            Port* peer = connections[i].get();
            // Comes before the peer is read: for a pointer outside the network only the listing
            // port is named.
            if (!network.count(peer))
                return peerName(*port) + " lists a port outside the network";
            // A one-sided connection gives 0 against 1. Testing just the ports that list something
            // is enough, as the side that lists the peer finds the mismatch.
            if (timesListed(*peer, port) != timesListed(*port, peer))
                return peerName(*port) + " and " + peerName(*peer) + " disagree";
        }
    }
    return "";
}

} // namespace QuorlTest
