// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkClipboard.h>

#include "format/FlatIndex.h"
#include "format/FormatError.h"
#include "format/Fragment.h"
#include "format/PortListRole.h"
#include "format/TextEncoding.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/EditGroup.h>
#include <quorl/Metadata.h>
#include <quorl/NetworkFactory.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/UniqueNodeName.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Quorl {

namespace {

// The factory of a paste: the host's, but a node kind or data type it does
// not make is kept rather than refused, so that nothing copied is lost.
class KeepingFactory : public NetworkFactory {
public:
    explicit KeepingFactory(NetworkFactory& host) : NetworkFactory(host.getContainer()), m_host(host) {}

    AddRefWrapper<Node> createNode(const char* name, const char* typeName) override
    {
        const AddRefWrapper<Node> node = m_host.createNode(name, typeName);
        return node ? node : Node::createNew(getContainer(), name);
    }
    AddRefWrapper<Compound> createCompound(const AddRefWrapper<Node>& owner) override
    {
        const AddRefWrapper<Compound> compound = m_host.createCompound(owner);
        return compound ? compound : Compound::createNew(owner, nullptr);
    }
    AddRefWrapper<PortDataType> findDataType(const char* name) override
    {
        if (const AddRefWrapper<PortDataType> type = m_host.findDataType(name))
            return type;
        AddRefWrapper<PortDataType>& kept = m_kept[name];
        if (!kept)
            kept = PortDataType::createNew(name);
        return kept;
    }

private:
    NetworkFactory& m_host;
    std::map<std::string, AddRefWrapper<PortDataType>> m_kept;
};

struct AddressHash {
    std::uint64_t operator()(const void* pointer) const
    {
        return spreadBits(reinterpret_cast<std::uintptr_t>(pointer));
    }
};

// A document rooted in a given node, so that paths resolve in its network.
class RootedAt : public Container {
public:
    explicit RootedAt(AddRefWrapper<Node> root) : m_root(std::move(root)) {}
    AddRefWrapper<Node> getRootNode() override { return m_root; }
    void rebuildCompounds() override {}
    Runtime* getRuntime() override { return nullptr; }

private:
    AddRefWrapper<Node> m_root;
};

AddRefWrapper<Node> topOf(Compound& compound)
{
    AddRefWrapper<Node> node = compound.getAsNode();
    while (node && node->getParentCompound())
        node = node->getParentCompound()->getAsNode();
    return node;
}

// The list that `port` names as its own: its node's, or for an inner port its compound's.
PortList* ownListOf(const Port& port)
{
    if (port.isCompoundInternalPort()) {
        const AddRefWrapper<Compound> compound = port.getParentCompound();
        if (!compound)
            return nullptr;
        return port.getPortIOType() == kPortOutput ? &compound->innerInputs() : &compound->innerOutputs();
    }
    const AddRefWrapper<Node> node = port.getParentNode();
    if (!node)
        return nullptr;
    return port.getPortIOType() == kPortInput ? &node->inputs() : &node->outputs();
}

// Whether `port` still stands in the network below `compound`, listed where
// it was: an owner asked during a paste may take a pasted node out again, or
// a port of one, and what a list took out keeps naming its parent.
bool standsBelow(const Port& port, const Compound& compound)
{
    const PortList* list = ownListOf(port);
    if (!list || list->findPort(AddRefWrapper<Port>(const_cast<Port*>(&port))) < 0)
        return false;
    for (AddRefWrapper<Node> node = port.getParentNode(); node;) {
        const AddRefWrapper<Compound> parent = node->getParentCompound();
        if (!parent || parent->nodes().findNode(node) < 0)
            return false;
        if (parent.get() == &compound)
            return true;
        node = parent->getAsNode();
    }
    return false;
}

// The port outside the pasted nodes that `connection` names, in `network`, or null.
AddRefWrapper<Port> outsidePort(const FragmentReading::OutsideConnection& connection, Container& network)
{
    const AddRefWrapper<Node> node = network.findNodeFromPath(connection.path.c_str());
    if (!node)
        return AddRefWrapper<Port>();
    const AddRefWrapper<Compound> compound = node->getAsCompound();
    if (isInnerList(connection.role) && !compound)
        return AddRefWrapper<Port>();
    return listOf(*node, compound.get(), connection.role)[connection.name.c_str()];
}

} // namespace

std::string NetworkClipboard::copy(const std::vector<AddRefWrapper<Node>>& nodes)
{
    std::vector<AddRefWrapper<Node>> copied;
    copied.reserve(nodes.size());
    FlatIndex<const Node*, AddressHash> seen(nodes.size());
    for (const AddRefWrapper<Node>& node : nodes) {
        if (!node || !node->getParentCompound() ||
            (!copied.empty() && node->getParentCompound() != copied.front()->getParentCompound()))
            return "";
        if (seen.insert(node.get(), 0).second)
            copied.push_back(node);
    }
    if (copied.empty())
        return "";
    try {
        return writeFragment(copied);
    } catch (const FormatError&) {
        return "";
    }
}

StatusStr NetworkClipboard::paste(const std::string& text, const AddRefWrapper<Compound>& target,
                                  NetworkFactory& factory, std::vector<AddRefWrapper<Node>>* pasted, int flags)
{
    return paste(text, target, factory, pasted, flags, nullptr);
}

StatusStr NetworkClipboard::paste(const std::string& text, const AddRefWrapper<Compound>& target,
                                  NetworkFactory& factory, std::vector<AddRefWrapper<Node>>* pasted, int flags,
                                  PasteReport* report)
{
    if (!target)
        return StatusStr("no compound to paste into");
    // The nodes are built apart from the network.
    FragmentReading fragment;
    KeepingFactory keeping(factory);
    const StatusStr read = readFragment(text, keeping, fragment);
    if (!read)
        return read;
    const std::vector<AddRefWrapper<Node>>& nodes = fragment.nodes;

    // Into the target, and connected, as one change; a refusal takes all of it back.
    EditGroup group(target->getAsNode(), "Paste");
    const auto giveUp = [&group](const std::string& why) {
        return StatusStr((why + (group.cancel() ? "" : "; the target could not be put back as it was")).c_str());
    };
    NodeList& list = target->nodes();
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        nodes[k]->setName(uniqueNodeName(*target, nodes[k]->getName()).c_str());
        if (!list.add(nodes[k]))
            return giveUp("/nodes/" + std::to_string(k) + ": the target refused the node \"" +
                          TextEncoding::textOf(nodes[k]->getName()) + "\"");
    }
    // A connection only between ports that stand where the paste put them:
    // an owner asked on the way may have taken some out.
    for (const auto& [from, to] : fragment.connections) {
        if (!standsBelow(*from, *target) || !standsBelow(*to, *target))
            return giveUp("an owner took a pasted node or port out of the target while it was asked");
        if (!from->addConnection(to))
            return giveUp("the owner refused the connection from " + std::string(from->getFullPathName().getName()) +
                          " to " + to->getFullPathName().getName());
    }

    PasteReport made;
    RootedAt network(topOf(*target));
    for (const FragmentReading::OutsideConnection& connection : fragment.outside) {
        AddRefWrapper<Port> theirs;
        if ((flags & kKeepOutsideConnections) && standsBelow(*connection.port, *target) &&
            topOf(*target) == network.getRootNode())
            theirs = outsidePort(connection, network);
        const bool connected = theirs && connection.port->addConnection(theirs);
        ++(connected ? made.outsideConnectionsMade : made.outsideConnectionsDropped);
    }
    if (report)
        *report = made;
    if (pasted)
        *pasted = nodes;
    return StatusStr();
}

StatusStr NetworkClipboard::duplicate(const std::vector<AddRefWrapper<Node>>& nodes, NetworkFactory& factory,
                                      std::vector<AddRefWrapper<Node>>* duplicates)
{
    const std::string text = copy(nodes);
    if (text.empty())
        return StatusStr("nothing to duplicate: give nodes of one compound that a network file can hold");
    // The paste and the moves of the positions, as one change.
    const EditGroup group(nodes.front()->getParentCompound()->getAsNode(), "Duplicate");
    std::vector<AddRefWrapper<Node>> copies;
    const StatusStr status =
        paste(text, nodes.front()->getParentCompound(), factory, &copies, kKeepOutsideConnections, nullptr);
    if (!status)
        return status;
    for (const AddRefWrapper<Node>& copy : copies) {
        const MetadataValue* position = copy->metadata().get(Metadata::kUiPosition);
        if (!position || !position->isNumbers())
            continue;
        std::vector<double> moved = position->asNumbers();
        for (std::size_t axis = 0; axis < moved.size() && axis < 2; ++axis)
            moved[axis] += kDuplicateOffset;
        copy->metadata().set(Metadata::kUiPosition, MetadataValue::numbers(moved));
    }
    if (duplicates)
        *duplicates = copies;
    return StatusStr();
}

} // namespace Quorl
