// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_TESTS_COMMANDFIXTURE_H
#define QUORL_TESTS_COMMANDFIXTURE_H

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace QuorlTest {

using Quorl::AddRefWrapper;
using Quorl::Compound;
using Quorl::Node;
using Quorl::Port;

/// A node whose ports' owner can refuse new connections, removals and moves.
class GuardedNode : public Quorl::Node {
public:
    using Quorl::Node::Node;
    bool refuseConnections = false;
    bool refuseDisconnections = false;
    bool refusePortMove = false;
    bool refusePortNames = false;
    /// Run once, the next time the node is asked about a removed connection, before it answers.
    std::function<void()> whileAskedToDisconnect;
    /// Runs when a port of the node's lists is about to leave, as a host's
    /// hook that edits the network while it is asked.
    std::function<void()> whenPortLeaves;

    bool onPortListPortRemoved(const Quorl::PortList& list, const AddRefWrapper<Port>& port) override
    {
        if (whenPortLeaves)
            whenPortLeaves();
        return Node::onPortListPortRemoved(list, port);
    }

    bool onPortAddConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) override
    {
        return !refuseConnections && Node::onPortAddConnection(port, other);
    }
    bool onPortRemoveConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) override
    {
        if (whileAskedToDisconnect)
            std::exchange(whileAskedToDisconnect, nullptr)();
        return !refuseDisconnections && Node::onPortRemoveConnection(port, other);
    }
    bool onPortListPortMove(const Quorl::PortList& list, int from, int to) override
    {
        return !refusePortMove && Node::onPortListPortMove(list, from, to);
    }
    bool onPortSetName(const AddRefWrapper<Port>& port, const char* name) override
    {
        return !refusePortNames && Node::onPortSetName(port, name);
    }
};

/// The host's compound class: it makes new compounds of its own class, and each
/// of its hooks can be told to refuse.
class HostCompound : public Quorl::Compound {
public:
    explicit HostCompound(const AddRefWrapper<Node>& owner) : Compound(owner) {}

    bool refuseNodeAdd = false;
    bool refuseNodeRemove = false;
    std::set<std::string> keptNodes;      ///< names of nodes onNodeRemove refuses
    std::set<std::string> unwelcomeNodes; ///< names of nodes onNodeAdd refuses
    bool refusePortAdd = false;
    bool newCompoundsRefuseNodes = false; ///< compounds it creates refuse onNodeAdd
    bool refuseConnections = false;
    bool newCompoundsRefuseConnections = false; ///< compounds it creates refuse onPortAddConnection
    bool refusePortRemove = false;
    bool refusePortMove = false;
    std::set<std::string> refusedPortNames; ///< new names onPortSetName refuses
    /// Names the compound replaces with its own choice: onPortSetName gives the
    /// port the chosen name itself and refuses the one asked, as a compound
    /// that keeps names unique may.
    std::map<std::string, std::string> chosenNames;

    AddRefWrapper<Compound> createNewCompound(const char* name) override;
    bool onNodeAdd(const AddRefWrapper<Node>& node) override
    {
        return !refuseNodeAdd && !unwelcomeNodes.count(node->getName()) && Compound::onNodeAdd(node);
    }
    bool onNodeRemove(const AddRefWrapper<Node>& node) override
    {
        return !refuseNodeRemove && !keptNodes.count(node->getName()) && Compound::onNodeRemove(node);
    }
    bool onPortAddConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) override
    {
        return !refuseConnections && Compound::onPortAddConnection(port, other);
    }
    bool onPortListPortAdded(const Quorl::PortList& list, const AddRefWrapper<Port>& port) override
    {
        return !refusePortAdd && Compound::onPortListPortAdded(list, port);
    }
    bool onPortListPortRemoved(const Quorl::PortList& list, const AddRefWrapper<Port>& port) override
    {
        return !refusePortRemove && Compound::onPortListPortRemoved(list, port);
    }
    bool onPortListPortMove(const Quorl::PortList& list, int from, int to) override
    {
        return !refusePortMove && Compound::onPortListPortMove(list, from, to);
    }
    bool onPortSetName(const AddRefWrapper<Port>& port, const char* name) override
    {
        const auto chosen = chosenNames.find(name);
        if (chosen != chosenNames.end()) {
            port->setName(chosen->second.c_str());
            return false;
        }
        return !refusedPortNames.count(name) && Compound::onPortSetName(port, name);
    }
};

/// A document rooted in a node "Root" with a host compound, and a runtime that
/// knows the data types "float" and "int".
class Document : public Quorl::Container {
public:
    Document();
    ~Document() override;

    AddRefWrapper<Node> getRootNode() override { return root; }
    void rebuildCompounds() override {}
    Quorl::Runtime* getRuntime() override { return runtime; }

    /// The root node's compound, where top-level nodes stand.
    HostCompound& top() { return *topCompound; }
    AddRefWrapper<Quorl::PortDataType> type(const char* name) { return ownRuntime.getPortDataType(name); }

    /// A node named `name` in `parent`, with the given inputs and outputs of type "float".
    AddRefWrapper<Node> addNode(Compound& parent, const char* name, std::initializer_list<const char*> inputs,
                                std::initializer_list<const char*> outputs);
    /// A compound node named `name` in `parent`, without ports; its owner is a GuardedNode.
    AddRefWrapper<HostCompound> addCompound(Compound& parent, const char* name);
    /// A pair on `compound`, as the host would make it.
    void addCompoundPort(Compound& compound, Quorl::PortIOType type, const char* name, const char* dataType = "float");

    Quorl::Runtime ownRuntime;
    Quorl::Runtime* runtime = &ownRuntime;
    AddRefWrapper<Node> root;
    AddRefWrapper<HostCompound> topCompound;
};

AddRefWrapper<Port> input(const AddRefWrapper<Node>& node, const char* name);
AddRefWrapper<Port> output(const AddRefWrapper<Node>& node, const char* name);
AddRefWrapper<Port> innerInput(Compound& compound, const char* name);
AddRefWrapper<Port> innerOutput(Compound& compound, const char* name);

/// The node's ports with data types and peers, then for a compound node its inner
/// ports and nodes, one node a line, indented by depth. Peers are full paths,
/// sorted, with "^" marking an inner port; metadata, where there is any, follows
/// its node, port or compound in <...>; so one string compares a whole network.
/// With `inListOrder` peers stand in the order of each connection list instead.
std::string describe(Node& node, bool inListOrder = false);

/// Every connection listed by a port of the network below `root` is listed by
/// its peer as often, and every peer is a port of the network; "" when so,
/// else the first fault found.
std::string connectionFault(Node& root);

} // namespace QuorlTest

#endif
