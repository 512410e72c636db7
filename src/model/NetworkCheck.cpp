// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkCheck.h>

#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include "model/CrossingMarks.h"
#include "model/NameLookup.h"
#include "model/NodeIdAccess.h"
#include "model/PortAccess.h"

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

// Paths in messages are built from the walk itself rather than from the
// objects' own parent pointers, which are among the things being checked.
struct VisitedNode {
    // A bare pointer that holds no reference, so the network must not be edited while the check
    // runs.
    Node* node;
    int walkParent; // index of the node whose compound lists this one; -1 for the root
};

struct VisitedPort {
    int node;             // index of the node that holds the list
    bool inner;           // held by the node's compound
    // Tells a port repeated within one list, which passes, from a port that stands in two lists,
    // which is a fault.
    const PortList* list; // the list that holds it
};

struct PortPair {
    const Port* holder;
    const Port* peer;
    bool operator==(const PortPair& other) const { return holder == other.holder && peer == other.peer; }
};

// Mixes the two hashes so that their order counts. Both {a, b} and {b, a} are looked up for a
// connection, and a plain exclusive or would give the two the same hash.
struct PortPairHash {
    std::size_t operator()(const PortPair& pair) const
    {
        const std::size_t first = std::hash<const Port*>()(pair.holder);
        return first ^ (std::hash<const Port*>()(pair.peer) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
    }
};

// Compares types by value, not by address. Two ports without a type agree; a port with one and a
// port without differ.
bool sameDataType(const PortDataType* first, const PortDataType* second)
{
    if (!first || !second)
        return first == second;
    return *first == *second;
}

// What is wrong with the metadata `holder` keeps, "" if nothing: every key and
// value one that set() takes, keys in order, and the map bound to `holder`
// (the shared empty map of an object without metadata is bound to nothing).
template <class Holder>
std::string metadataFault(const Holder& holder, const Metadata& metadata, const Holder* boundTo)
{
    if (metadata.size() == 0)
        return "";
    if (boundTo != &holder)
        return "metadata that belongs to another object";
    std::string previous;
    for (const std::string& key : metadata.keys()) {
        // The key is tested first, so no value is looked up under a refused key.
        if (!Metadata::isValidKey(key.c_str()) || !metadata.get(key.c_str())->isValid())
            return "metadata with the refused key or value under \"" + key + "\"";
        // Keys must rise strictly, so a repeated key is a fault too: with a, c, c the second c is
        // not greater than the first. The first key has nothing before it to compare with.
        if (!previous.empty() && key <= previous)
            return "metadata keys out of order at \"" + key + "\"";
        previous = key;
    }
    return "";
}

// Chooses the getter that leads back from the metadata to an object of the holder's type. The
// choice is made at compile time because the getters return different types, and only the matching
// one would compile against `holder`.
template <class Holder>
std::string metadataFault(const Holder& holder)
{
    const Metadata& metadata = holder.metadata();
    if constexpr (std::is_same_v<Holder, Node>)
        return metadataFault(holder, metadata, metadata.getNode().get());
    else if constexpr (std::is_same_v<Holder, Port>)
        return metadataFault(holder, metadata, metadata.getPort().get());
    else
        return metadataFault(holder, metadata, metadata.getCompound().get());
}

// Checks a network in two passes and stops at the first fault. The walk visits nodes from the root
// down, checks each node with its ports and compound, and records every port it meets; the
// connection pass then compares the recorded ports with one another. Each check returns its
// message, or an empty string when nothing is wrong. The records are never cleared, so a checker
// serves one run: a second would find the root's id already taken.
class NetworkChecker {
public:
    // The walk parent -1 ends every path at this node. The parent the root itself names is not
    // checked, so a node inside a larger network can be given, but a connection from it to a port
    // outside is then reported.
    explicit NetworkChecker(Node& root) { m_nodes.push_back({&root, -1}); }

    StatusStr run()
    {
        // The connections are read only after a walk without fault, since a port the walk had not
        // reached yet would look like one outside the network.
        std::string fault = walkTree();
        if (fault.empty())
            fault = checkConnections();
        return fault.empty() ? StatusStr() : StatusStr(fault.c_str());
    }

private:
    // Climbs from the node to the root, then joins the names in reverse: for B in A in Net it
    // collects B, A, Net and returns "Net.A.B". The climb ends because a parent is recorded before
    // its children and so has a smaller index.
    std::string nodePath(int index) const
    {
        std::vector<const char*> names;
        for (int at = index; at >= 0; at = m_nodes[static_cast<std::size_t>(at)].walkParent)
            names.push_back(m_nodes[static_cast<std::size_t>(at)].node->getName());
        std::string path;
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            if (!path.empty())
                path += '.';
            path += *name;
        }
        return path;
    }

    // The port must have been recorded by visitPorts; for any other, at() throws.
    std::string portPath(const Port* port) const
    {
        const VisitedPort& where = m_ports.at(port);
        return nodePath(where.node) + "." + port->getName() + (where.inner ? " (inner)" : "");
    }

    // Records the ports of one owning list and checks that each names `owner`.
    std::string visitPorts(PortList& ports, const PortNotification* owner, int node, bool inner, const char* role)
    {
        for (Port* port : PortListAccess::entries(ports)) {
            const auto known = m_ports.find(port);
            if (known == m_ports.end()) {
                m_ports.emplace(port, VisitedPort{node, inner, &ports});
                // Only the first meeting adds the port, so its connections are counted once even
                // if its list repeats it. The order is kept here because the map has none to rely
                // on, and the fault reported first should not depend on hashing.
                m_portOrder.push_back(port);
            } else if (known->second.list != &ports) {
                return portPath(port) + " also stands in the " + role + " of " + nodePath(node);
            }
            if (port->getParent() != owner)
                return nodePath(node) + " holds " + port->getName() + " in its " + role +
                       ", but the port names another parent";
            const std::string metadata = metadataFault<Port>(*port);
            if (!metadata.empty())
                return portPath(port) + " has " + metadata;
        }
        const std::string wrong = NameLookup::indexFault(ports);
        if (!wrong.empty())
            return "the name index of the " + std::string(role) + " of " + nodePath(node) + " is wrong about " + wrong;
        return "";
    }

    std::string checkPairing(PortList& nodeSide, PortList& innerSide, int node, const char* side)
    {
        // Paths are built only for a fault: building them for every node would cost the depth each time.
        if (nodeSide.size() != innerSide.size())
            return nodePath(node) + " has " + std::to_string(nodeSide.size()) + " " + side + " but its compound " +
                   std::to_string(innerSide.size()) + " inner " + side;
        // The sizes are equal from here on, so one position is valid in both lists.
        const PortEntries& outer = PortListAccess::entries(nodeSide);
        const PortEntries& inner = PortListAccess::entries(innerSide);
        for (std::size_t position = 0; position < outer.size(); ++position) {
            const auto at = [&] { return nodePath(node) + " " + side + " position " + std::to_string(position); };
            // One side is made a string so that the characters are compared, not the addresses of
            // the two names.
            if (std::string(outer[position]->getName()) != inner[position]->getName())
                return at() + ": " + outer[position]->getName() + " is paired with the inner port " +
                       inner[position]->getName();
            if (!sameDataType(outer[position]->getDataType().get(), inner[position]->getDataType().get()))
                return at() + ": " + outer[position]->getName() + " and its inner port differ in data type";
        }
        return "";
    }

    // Ids tell nodes apart when networks are compared and merged, so two
    // nodes of one network may not share one.
    std::string checkId(int index)
    {
        Node& node = *m_nodes[static_cast<std::size_t>(index)].node;
        // When the id is known, try_emplace leaves the earlier index in place, so the message can
        // name both nodes.
        const auto [first, isNew] = m_ids.try_emplace(NodeIdAccess::idOf(node), index);
        if (isNew)
            return "";
        return nodePath(index) + " has the id " + node.getIdText().data() + " of " + nodePath(first->second);
    }

    std::string visitNode(int index)
    {
        // Refers to the node itself, not to its element of m_nodes, so it stays valid when the
        // children appended below make the vector reallocate.
        Node& node = *m_nodes[static_cast<std::size_t>(index)].node;
        std::string fault = checkId(index);
        if (fault.empty() && !(fault = metadataFault<Node>(node)).empty())
            fault = nodePath(index) + " has " + fault;
        if (fault.empty())
            fault = visitPorts(node.inputs(), &node, index, false, "inputs");
        if (fault.empty())
            fault = visitPorts(node.outputs(), &node, index, false, "outputs");
        const AddRefWrapper<Compound> compound = node.getAsCompound();
        // A plain node ends here with an empty result, as does a node of either kind with a fault
        // already found.
        if (!fault.empty() || !compound)
            return fault;

        if (compound->getAsNode().get() != &node)
            return nodePath(index) + " holds a compound whose owner is another node";
        if (compound->nodes().getParentCompound() != compound)
            return "the node list of " + nodePath(index) + " names another compound";
        fault = metadataFault<Compound>(*compound);
        if (!fault.empty())
            return "the compound of " + nodePath(index) + " has " + fault;
        fault = visitPorts(compound->innerInputs(), compound.get(), index, true, "inner inputs");
        if (fault.empty())
            fault = visitPorts(compound->innerOutputs(), compound.get(), index, true, "inner outputs");
        // Pairs are compared only once all four port lists have passed their own checks.
        if (fault.empty())
            fault = checkPairing(node.inputs(), compound->innerInputs(), index, "inputs");
        if (fault.empty())
            fault = checkPairing(node.outputs(), compound->innerOutputs(), index, "outputs");
        if (!fault.empty())
            return fault;

        NodeList& nodes = compound->nodes();
        const std::string wrong = NameLookup::indexFault(nodes);
        if (!wrong.empty())
            return "the name index of the node list of " + nodePath(index) + " is wrong about " + wrong;
        for (int position = 0; position < nodes.size(); ++position) {
            const AddRefWrapper<Node> child = nodes[position];
            // A node met before is refused whether it is repeated in this list, shared with
            // another compound or an ancestor of itself. This is also what makes the walk end on a
            // network that contains itself.
            if (!m_seen.insert(child.get()).second)
                return child->getName() + std::string(" in ") + nodePath(index) +
                       " stands more than once in the network";
            if (child->getParentCompound() != compound)
                return std::string(child->getName()) + " in " + nodePath(index) + " names another parent compound";
            // Only queued here; walkTree visits the child later, with `index` as the next step of
            // its path.
            m_nodes.push_back({child.get(), index});
        }
        return "";
    }

    // Breadth first over an explicit list, so that deep nesting needs no stack.
    std::string walkTree()
    {
        // The root stands in no list of the walk, so it is entered by hand; otherwise a descendant
        // list that holds it would go unnoticed at first.
        m_seen.insert(m_nodes[0].node);
        // The size is read anew at each step because visitNode appends children, and an index is
        // used because that growth would invalidate iterators.
        for (std::size_t index = 0; index < m_nodes.size(); ++index) {
            std::string fault = visitNode(static_cast<int>(index));
            if (!fault.empty())
                return fault;
        }
        return "";
    }

    // Counts how often each port lists each peer, then requires the same count in the other
    // direction. If A lists B twice and B lists A once, the counts are 2 and 1 and A is reported.
    // A port that lists itself is its own reverse and agrees.
    std::string checkConnections()
    {
        // Each entry is looked up among the network's ports before anything of it is read.
        std::unordered_map<PortPair, int, PortPairHash> listed;
        for (Port* port : m_portOrder) {
            for (const Port* peer : PortAccess::connectionEntries(*port)) {
                if (!m_ports.count(peer))
                    return portPath(port) + " lists a connection to a port that is not in this network";
                if (CrossingMarks::unmarkedCrossing(*port, *peer))
                    return "the connection of " + portPath(port) + " with " + portPath(peer) +
                           " crosses the edge of a compound that does not know it";
                ++listed[{port, peer}];
            }
        }
        // A separate loop, since the reverse count is complete only when every port's entries have
        // been counted. A connection listed on one side alone is found from that side.
        for (Port* port : m_portOrder) {
            for (const Port* peer : PortAccess::connectionEntries(*port)) {
                const int forth = listed[{port, peer}];
                // Uses find so that a missing reverse pair reads as zero without being added to
                // the map.
                const auto back = listed.find({peer, port});
                const int backCount = back == listed.end() ? 0 : back->second;
                if (forth != backCount)
                    return portPath(port) + " lists " + portPath(peer) + " " + std::to_string(forth) +
                           " time(s), but the peer lists it " + std::to_string(backCount) + " time(s)";
            }
        }
        return "";
    }

    // Both the record of visited nodes and the queue of those still to visit; entries are only
    // appended, so an index stays valid for paths.
    std::vector<VisitedNode> m_nodes;
    std::unordered_set<const Node*> m_seen;
    std::unordered_map<NodeId, int, NodeIdHash> m_ids; ///< the first node of each id
    std::unordered_map<const Port*, VisitedPort> m_ports;
    std::vector<Port*> m_portOrder;
};

} // namespace

// Returns a default StatusStr when the network passes, otherwise the text of the first fault
// alone, so more may show once that one is gone.
StatusStr checkNetwork(Node& root)
{
    return NetworkChecker(root).run();
}

} // namespace Quorl
