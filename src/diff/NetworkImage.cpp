// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "diff/NetworkImage.h"

#include "format/TextEncoding.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <algorithm>
#include <unordered_map>

namespace Quorl {

namespace {

// Copies a live network into plain values and answers questions about those values.
// captureNetwork() resets the image, lets Capture walk the nodes and their ports, reads the
// connections once the walk is complete, and indexes the nodes by id last. Indexes into the
// image's node list tie everything together: parents, children and port references are such
// numbers, and pathOf() climbs them to the root. pairPorts() and keptInOrder() need no capture;
// they compare two port lists and find which entries of a sequence kept their order.
PortImage imageOf(Port& port)
{
    PortImage image;
    image.name = TextEncoding::textOf(port.getName());
    const AddRefWrapper<PortDataType> type = port.getDataType();
    image.hasDataType = static_cast<bool>(type);
    // Without a type the name stays empty, so hasDataType is what tells a missing type from a type
    // whose name is empty.
    if (type)
        image.dataType = TextEncoding::textOf(type->getName());
    image.defaultValue = TextEncoding::textOf(port.getPortDefaultValue());
    image.hidden = port.isPortHidden();
    image.metadata = imageOf(static_cast<const Port&>(port).metadata());
    return image;
}

// Reads the network into the image, depth first with a stack of its own so
// that any nesting is read, and remembers where each port went so that
// connections can be written as port references afterwards.
class Capture {
public:
    explicit Capture(NetworkImage& image) : m_image(image) {}

    void read(Node& root)
    {
        // Each entry pairs a node with the image index of its parent. That index is known in time
        // because a compound is added to the image before its children are pushed.
        std::vector<std::pair<Node*, int>> pending{{&root, -1}};
        while (!pending.empty()) {
            // The entry is copied out, not referenced, because pop_back() destroys it and the
            // pushes below may move the stack's storage.
            auto [node, parent] = pending.back();
            pending.pop_back();
            const int index = addNode(*node, parent);
            if (const AddRefWrapper<Compound> compound = node->getAsCompound()) {
                NodeList& nodes = compound->nodes();
                // Pushed last to first so that the first child is popped first. For children A and
                // B the stack holds B, A; A and everything below it is read before B, which gives
                // depth-first indexes and child lists in list order.
                for (int i = nodes.size() - 1; i >= 0; --i)
                    pending.emplace_back(nodes[i].get(), index);
            }
        }
        // Has to wait for the whole walk: a connection may lead to a port of a node read later,
        // which has no reference until then.
        readConnections();
    }

private:
    // Appends the node, links it into its parent's children and reads its ports. The parent must
    // already be in the image; the root comes with -1 and is linked nowhere.
    int addNode(Node& node, int parent)
    {
        const int index = static_cast<int>(m_image.nodes.size());
        m_image.nodes.emplace_back();
        // This reference holds for the whole method, as no further node is appended before it
        // returns.
        NodeImage& image = m_image.nodes.back();
        image.id = node.getIdText();
        image.name = TextEncoding::textOf(node.getName());
        image.type = TextEncoding::textOf(node.getNodeTypeName());
        image.parent = parent;
        image.metadata = imageOf(static_cast<const Node&>(node).metadata());
        if (parent >= 0)
            m_image.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
        addPorts(index, PortListRole::Inputs, node.inputs());
        addPorts(index, PortListRole::Outputs, node.outputs());
        if (const AddRefWrapper<Compound> compound = node.getAsCompound()) {
            m_image.nodes[static_cast<std::size_t>(index)].isCompound = true;
            m_image.nodes[static_cast<std::size_t>(index)].compoundMetadata =
                imageOf(static_cast<const Compound&>(*compound).metadata());
            addPorts(index, PortListRole::InnerInputs, compound->innerInputs());
            addPorts(index, PortListRole::InnerOutputs, compound->innerOutputs());
        }
        return index;
    }

    // Grows m_ports and m_refs in step, so one position in both stands for the same port. The
    // role's number selects the list in the node's array.
    void addPorts(int node, PortListRole role, PortList& list)
    {
        PortImages& ports = m_image.nodes[static_cast<std::size_t>(node)].ports[static_cast<std::size_t>(role)];
        for (int i = 0; i < list.size(); ++i) {
            const AddRefWrapper<Port> port = list[i];
            // The raw pointer outlives the local wrapper, so the network has to keep the port
            // alive and its lists unchanged until readConnections() is done.
            m_ports.push_back(port.get());
            m_refs.push_back(PortRef{node, static_cast<int>(role), i});
            ports.push_back(imageOf(*port));
        }
    }

    // Each connection stands in the lists of both its ends; it is taken from
    // the delivering end, or from the end met first between two of one role.
    void readConnections()
    {
        // Maps a port's address to its position in m_ports, which turns a peer pointer into a
        // PortRef without searching the network.
        FlatIndex<const Port*, PointerHash> index(m_ports.size());
        for (std::size_t i = 0; i < m_ports.size(); ++i)
            index.insert(m_ports[i], static_cast<int>(i));
        for (std::size_t i = 0; i < m_ports.size(); ++i) {
            Port* port = m_ports[i];
            // connectedTo() would give an unconnected port a list of its own.
            if (!port->isConnected())
                continue;
            const PortRef& ref = m_refs[i];
            const bool delivers = listDirection(static_cast<PortListRole>(ref.role)) == kPortOutput;
            PortList& peers = port->connectedTo();
            bool skipSelf = false;
            for (int k = 0; k < peers.size(); ++k) {
                Port* peer = peers[k].get();
                const int found = index.find(peer);
                if (found < 0)
                    continue;
                const PortRef& other = m_refs[static_cast<std::size_t>(found)];
                const bool peerDelivers = listDirection(static_cast<PortListRole>(other.role)) == kPortOutput;
                if (peer == port) {
                    // A port connected to itself lists itself at both ends of the connection.
                    skipSelf = !skipSelf;
                    // Two entries make one self-connection: the first flips the flag to true and
                    // is recorded, the second flips it back and is skipped. Four entries thus give
                    // two connections.
                    if (!skipSelf)
                        continue;
                } else if (delivers == peerDelivers ? comesBefore(other, ref) : !delivers) {
                    // The other end records this one. An output of node 2 joined to an input of
                    // node 5 is taken at node 2 and skipped at node 5; of two inputs at nodes 1
                    // and 4, the one at node 4 is skipped.
                    continue;
                }
                m_image.connections.push_back(ConnectionImage{ref, other});
            }
        }
    }

    // The walk order of ports: by node, then list, then position.
    static bool comesBefore(const PortRef& a, const PortRef& b)
    {
        if (a.node != b.node)
            return a.node < b.node;
        return a.role != b.role ? a.role < b.role : a.index < b.index;
    }

    struct PointerHash {
        std::uint64_t operator()(const Port* port) const { return spreadBits(reinterpret_cast<std::uintptr_t>(port)); }
    };

    NetworkImage& m_image;
    std::vector<Port*> m_ports;  ///< in walk order
    std::vector<PortRef> m_refs; ///< where each of m_ports stands
};

} // namespace

MetadataImage imageOf(const Metadata& metadata)
{
    MetadataImage image;
    if (metadata.size() == 0)
        return image;
    // The keys come from the metadata itself, so the lookup is dereferenced without a test. Their
    // order matters, since images are compared entry by entry.
    for (const std::string& key : metadata.keys())
        image.emplace_back(key, *metadata.get(key.c_str()));
    return image;
}

bool PortImage::operator==(const PortImage& other) const
{
    return name == other.name && hasDataType == other.hasDataType && dataType == other.dataType &&
           defaultValue == other.defaultValue && hidden == other.hidden && metadata == other.metadata;
}

// Collects the names from the node up to the root, then joins them in reverse. A node of -1 gives
// an empty path.
std::string NetworkImage::pathOf(int node) const
{
    std::vector<const std::string*> names;
    for (int at = node; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent)
        names.push_back(&nodes[static_cast<std::size_t>(at)].name);
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        // Every name but the first gets a dot, even while the path is still empty: a root named ""
        // with a child "a" gives ".a", not "a".
        if (!path.empty() || name != names.rbegin())
            path += '.';
        path += **name;
    }
    return path;
}

// Looks in byId alone, so indexIds() must have run since the nodes were last changed.
int NetworkImage::find(const IdText& id) const
{
    return byId.find(id);
}

bool NetworkImage::indexIds(std::string* problem)
{
    byId.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // For an id already present, insert() hands back the index stored earlier, which lets the
        // message name both nodes. Indexing stops there, leaving byId without the later nodes.
        const auto [first, added] = byId.insert(nodes[i].id, static_cast<int>(i));
        if (!added) {
            *problem = "two nodes have the id " + std::string(nodes[i].id.data()) + ": " + pathOf(first) + " and " +
                       pathOf(static_cast<int>(i));
            return false;
        }
    }
    return true;
}

StatusStr captureNetwork(Node& root, NetworkImage& image)
{
    // Starting from an empty image makes the root node 0, which the indexes and paths rely on when
    // a used image is passed in.
    image = NetworkImage();
    Capture(image).read(root);
    std::string problem;
    if (!image.indexIds(&problem))
        return StatusStr(problem.c_str());
    return StatusStr();
}

PortPairing pairPorts(const PortImages& before, const PortImages& after)
{
    PortPairing pairing;
    pairing.newOfOld.assign(before.size(), -1);
    pairing.oldOfNew.assign(after.size(), -1);
    // Most lists keep their names where they were.
    std::size_t same = 0;
    // Pairs the common beginning by position, without building a map.
    while (same < before.size() && same < after.size() && before[same].name == after[same].name) {
        pairing.newOfOld[same] = pairing.oldOfNew[same] = static_cast<int>(same);
        ++same;
    }
    // One list is used up, so what is left of the other has neither a name nor a position to match
    // and keeps -1.
    if (same == before.size() || same == after.size()) {
        return pairing;
    }
    pairing.newOfOld.assign(before.size(), -1);
    pairing.oldOfNew.assign(after.size(), -1);
    std::unordered_map<std::string, std::vector<int>> unpaired;
    // Filled from the end so that back() is the lowest free position. For new names x, y, x the
    // entry of x is {2, 0}: the first old x takes 0, the second takes 2.
    for (int i = static_cast<int>(after.size()) - 1; i >= 0; --i)
        unpaired[after[static_cast<std::size_t>(i)].name].push_back(i);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto found = unpaired.find(before[i].name);
        if (found == unpaired.end() || found->second.empty())
            continue;
        const int partner = found->second.back();
        found->second.pop_back();
        pairing.newOfOld[i] = partner;
        pairing.oldOfNew[static_cast<std::size_t>(partner)] = static_cast<int>(i);
    }
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Both places must be free. Old a, b, c against new a, x, c pairs b with x as a rename;
        // old a, b against new b, c leaves a and c alone, because b already holds a place at each
        // position.
        if (pairing.newOfOld[i] < 0 && pairing.oldOfNew[i] < 0) {
            pairing.newOfOld[i] = static_cast<int>(i);
            pairing.oldOfNew[i] = static_cast<int>(i);
        }
    }
    return pairing;
}

std::vector<bool> keptInOrder(const std::vector<int>& sequence)
{
    // Patience sorting: tails[k] is the position of the smallest last value of
    // an increasing run of length k + 1, and before[] links each run back.
    std::vector<int> tails;
    std::vector<int> before(sequence.size(), -1);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        // The values at the tails rise strictly, which the binary search needs. An equal value
        // replaces a tail and does not extend the run, so runs stay strictly increasing.
        const auto at = std::lower_bound(tails.begin(), tails.end(), sequence[i], [&](int position, int value) {
            return sequence[static_cast<std::size_t>(position)] < value;
        });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(static_cast<int>(i));
        else
            *at = static_cast<int>(i);
    }
    std::vector<bool> kept(sequence.size(), false);
    // Follows the links back from the end of the longest run. For 2, 0, 1, 3 it visits positions
    // 3, 2 and 1, so just the 2 counts as moved. An empty sequence starts at -1 and marks nothing.
    for (int at = tails.empty() ? -1 : tails.back(); at >= 0; at = before[static_cast<std::size_t>(at)])
        kept[static_cast<std::size_t>(at)] = true;
    return kept;
}

} // namespace Quorl
