// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "diff/DiffImages.h"

#include "diff/ChangeText.h"

namespace Quorl {

namespace {

// Compares two network images and returns their differences as one flat list of change records.
// Nodes are paired first, and the index vectors that hold the pairs serve the later steps.
// Comparing a matched node also pairs its ports and stores the result, which the connection pass
// reads to express old connections in terms of the new image, so connections must come last. The
// list starts with removed nodes, goes on through the new image's nodes in order, and ends with
// removed and then added connections.
constexpr const char* kTrue = "true";
constexpr const char* kFalse = "false";

// Indices are kept as int so that -1 can mean no partner. That has to be ruled out before calling
// this, because -1 would turn into a huge subscript.
std::size_t at(int index)
{
    return static_cast<std::size_t>(index);
}

// Compares two images node by node, matched by id, and lists the changes.
class Differ {
public:
    // Both images are held by reference and must outlive this object.
    Differ(const NetworkImage& before, const NetworkImage& after) : m_before(before), m_after(after) {}

    // The order of the steps matters: move detection needs the node pairs, and the connection pass
    // needs the port pairs that compareNode leaves behind. The result is moved out of the member,
    // so an object is good for one run.
    std::vector<ChangeRecord> run()
    {
        matchNodes();
        findMovedNodes();
        for (std::size_t i = 0; i < m_before.nodes.size(); ++i) {
            if (m_newOf[i] < 0)
                m_changes.push_back(nodeChange(NetworkChange::kNodeRemoved, static_cast<int>(i), -1));
        }
        // One entry per old node; those of removed nodes stay unfilled, so m_newOf must be checked
        // before reading one.
        m_pairings.resize(m_before.nodes.size());
        for (std::size_t j = 0; j < m_after.nodes.size(); ++j) {
            if (m_oldOf[j] < 0)
                m_changes.push_back(nodeChange(NetworkChange::kNodeAdded, -1, static_cast<int>(j)));
            else
                compareNode(m_oldOf[j], static_cast<int>(j));
        }
        compareConnections();
        return std::move(m_changes);
    }

private:
    // The roots always pair up; every other node pairs with the node of its id.
    void matchNodes()
    {
        m_newOf.assign(m_before.nodes.size(), -1);
        m_oldOf.assign(m_after.nodes.size(), -1);
        if (m_before.nodes.empty() || m_after.nodes.empty())
            return;
        // Index 0 is the root in both images. Pairing the roots regardless of id means that a
        // changed root id shows up as an id change, not as the whole network being replaced.
        m_newOf[0] = 0;
        m_oldOf[0] = 0;
        for (std::size_t j = 1; j < m_after.nodes.size(); ++j) {
            const int i = m_before.find(m_after.nodes[j].id);
            // Zero is refused along with negative results because the old root is already paired;
            // a new inner node that carries the old root's id counts as added.
            if (i > 0) {
                m_oldOf[j] = i;
                m_newOf[at(i)] = static_cast<int>(j);
            }
        }
    }

    // Of the nodes that stay in one compound, those outside a longest run in
    // the old order have moved; so have the nodes that changed compound.
    void findMovedNodes()
    {
        m_oldPosition = positionsIn(m_before);
        m_newPosition = positionsIn(m_after);
        m_moved.assign(m_after.nodes.size(), false);
        for (std::size_t j = 0; j < m_after.nodes.size(); ++j) {
            const std::vector<int>& children = m_after.nodes[j].children;
            std::vector<int> stayed;
            std::vector<int> oldPositions;
            for (const int child : children) {
                const int old = m_oldOf[at(child)];
                if (old < 0)
                    continue;
                const int oldParent = m_before.nodes[at(old)].parent;
                // The old parent is compared through its own partner, not by index or path, so the
                // children of a compound that was itself renamed or moved don't count as moved.
                if (oldParent >= 0 && m_newOf[at(oldParent)] == static_cast<int>(j)) {
                    stayed.push_back(child);
                    oldPositions.push_back(m_oldPosition[at(old)]);
                } else {
                    m_moved[at(child)] = true;
                }
            }
            // If old children A, B, C, D now stand as D, A, B, C, the old positions read 3, 0, 1,
            // 2. The longest run is 0, 1, 2, so only D is flagged, although all four positions
            // differ. The flags match up with stayed because both vectors grow together.
            const std::vector<bool> kept = keptInOrder(oldPositions);
            for (std::size_t k = 0; k < stayed.size(); ++k)
                if (!kept[k])
                    m_moved[at(stayed[k])] = true;
        }
    }

    // Either index may be -1, but not both. A removed node has its old path in both path fields
    // and an added one its new path, while a matched node shows the old and the new one.
    ChangeRecord nodeChange(NetworkChange::EKind kind, int old, int now) const
    {
        ChangeRecord change;
        change.kind = kind;
        change.nodeId = (now >= 0 ? m_after.nodes[at(now)].id : m_before.nodes[at(old)].id).data();
        change.path = old >= 0 ? m_before.pathOf(old) : m_after.pathOf(now);
        change.newPath = now >= 0 ? m_after.pathOf(now) : change.path;
        return change;
    }

    ChangeRecord valueChange(NetworkChange::EKind kind, int old, int now, std::optional<std::string> before,
                             std::optional<std::string> after) const
    {
        ChangeRecord change = nodeChange(kind, old, now);
        change.oldValue = std::move(before);
        change.newValue = std::move(after);
        return change;
    }

    void compareNode(int old, int now)
    {
        const NodeImage& a = m_before.nodes[at(old)];
        const NodeImage& b = m_after.nodes[at(now)];
        // Only the roots can differ here, since other nodes were paired by equal ids.
        if (a.id != b.id)
            m_changes.push_back(valueChange(NetworkChange::kNodeIdChanged, old, now, std::string(a.id.data()),
                                            std::string(b.id.data())));
        if (a.name != b.name)
            m_changes.push_back(nodeChange(NetworkChange::kNodeRenamed, old, now));
        if (m_moved[at(now)]) {
            // The values are positions among siblings. For a node that changed compound they count
            // within two different parents, so they can be equal.
            m_changes.push_back(valueChange(NetworkChange::kNodeMoved, old, now, std::to_string(m_oldPosition[at(old)]),
                                            std::to_string(m_newPosition[at(now)])));
        }
        if (a.type != b.type)
            m_changes.push_back(valueChange(NetworkChange::kNodeTypeChanged, old, now, a.type, b.type));
        if (a.isCompound != b.isCompound)
            m_changes.push_back(
                nodeChange(b.isCompound ? NetworkChange::kCompoundAdded : NetworkChange::kCompoundRemoved, old, now));
        compareMetadata(old, now, "node", std::string(), a.metadata, b.metadata);
        compareMetadata(old, now, "compound", std::string(), a.compoundMetadata, b.compoundMetadata);
        // The four roles match the four pairings stored for each old node.
        for (int role = 0; role < 4; ++role)
            comparePorts(old, now, role);
    }

    // Each node's position among its siblings.
    static std::vector<int> positionsIn(const NetworkImage& image)
    {
        // A node that is in no children list, such as the root, keeps position 0.
        std::vector<int> positions(image.nodes.size(), 0);
        for (const NodeImage& node : image.nodes)
            for (std::size_t k = 0; k < node.children.size(); ++k)
                positions[at(node.children[k])] = static_cast<int>(k);
        return positions;
    }

    // The port pointer a is null for an added port and b for a removed one, never both. If a
    // node's path went from A to B, a removed port p gives A.p and B.p, while an added p gives B.p
    // twice, because it has no old path.
    ChangeRecord portChange(NetworkChange::EKind kind, int old, int now, int role, const PortImage* a,
                            const PortImage* b) const
    {
        ChangeRecord change = nodeChange(kind, old, now);
        change.list = portListKey(static_cast<PortListRole>(role));
        if (a)
            change.path += '.' + a->name;
        change.newPath += '.' + (b ? b->name : a->name);
        if (!a)
            change.path = change.newPath;
        return change;
    }

    void comparePorts(int old, int now, int role)
    {
        const PortImages& a = m_before.nodes[at(old)].ports[at(role)];
        const PortImages& b = m_after.nodes[at(now)].ports[at(role)];
        // A reference into the member, so the pairing assigned next outlives this call and is
        // there for translate().
        PortPairing& pairing = m_pairings[at(old)][at(role)];
        pairing = pairPorts(a, b);
        for (std::size_t i = 0; i < a.size(); ++i)
            if (pairing.newOfOld[i] < 0)
                m_changes.push_back(portChange(NetworkChange::kPortRemoved, old, now, role, &a[i], nullptr));
        std::vector<int> oldPositions;
        for (const int partner : pairing.oldOfNew)
            if (partner >= 0)
                oldPositions.push_back(partner);
        // One flag for each paired port, in the new list's order; added ports have none.
        const std::vector<bool> kept = keptInOrder(oldPositions);
        // Runs over the flags separately from j. If the new list's partners are -1, 0, 1, the port
        // at j = 1 reads flag 0.
        std::size_t paired = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const int i = pairing.oldOfNew[j];
            if (i < 0) {
                m_changes.push_back(portChange(NetworkChange::kPortAdded, old, now, role, nullptr, &b[j]));
                continue;
            }
            const PortImage& before = a[at(i)];
            const PortImage& after = b[j];
            // One port may yield several records, one for each property that differs, all with the
            // same paths and list.
            auto change = [&](NetworkChange::EKind kind, std::optional<std::string> from,
                              std::optional<std::string> to) {
                ChangeRecord record = portChange(kind, old, now, role, &before, &after);
                record.oldValue = std::move(from);
                record.newValue = std::move(to);
                m_changes.push_back(std::move(record));
            };
            if (before.name != after.name)
                change(NetworkChange::kPortRenamed, std::nullopt, std::nullopt);
            // The increment must happen exactly once for each paired port, or later ports would
            // read the wrong flag. A port that only shifted from 0 to 1 because another was
            // inserted before it keeps its order and isn't reported.
            if (!kept[paired++])
                change(NetworkChange::kPortMoved, std::to_string(i), std::to_string(j));
            // Both fields are compared so that gaining or losing a type counts as a change even
            // when the type texts are equal; typeOf() then gives no value for the untyped side.
            if (before.hasDataType != after.hasDataType || before.dataType != after.dataType)
                change(NetworkChange::kPortRetyped, typeOf(before), typeOf(after));
            if (before.defaultValue != after.defaultValue)
                change(NetworkChange::kPortDefaultChanged, before.defaultValue, after.defaultValue);
            if (before.hidden != after.hidden)
                change(NetworkChange::kPortHiddenChanged, before.hidden ? kTrue : kFalse,
                       after.hidden ? kTrue : kFalse);
            // Never added to the list; it only supplies the port's new path and list name.
            ChangeRecord owner = portChange(NetworkChange::kMetadataChanged, old, now, role, &before, &after);
            compareMetadata(old, now, "port", owner.newPath, before.metadata, after.metadata, owner.list);
        }
    }

    static std::optional<std::string> typeOf(const PortImage& port)
    {
        return port.hasDataType ? std::optional<std::string>(port.dataType) : std::nullopt;
    }

    // Both lists are sorted by key, so one merge-like pass finds every difference.
    void compareMetadata(int old, int now, const char* owner, const std::string& portPath, const MetadataImage& a,
                         const MetadataImage& b, const std::string& list = std::string())
    {
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < a.size() || j < b.size()) {
            std::optional<std::string> before;
            std::optional<std::string> after;
            std::string key;
            // The end checks come first so that neither list is read past its end. With old keys
            // x, z and new keys y, z, the pass reports x as removed and y as added, then compares
            // the two z values.
            if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
                key = a[i].first;
                before = ChangeText::metadataText(a[i++].second);
            } else if (i == a.size() || b[j].first < a[i].first) {
                key = b[j].first;
                after = ChangeText::metadataText(b[j++].second);
            } else {
                key = a[i].first;
                if (a[i].second == b[j].second) {
                    ++i;
                    ++j;
                    continue;
                }
                before = ChangeText::metadataText(a[i++].second);
                after = ChangeText::metadataText(b[j++].second);
            }
            // A missing old value marks an added key, a missing new value a removed one.
            ChangeRecord change = valueChange(NetworkChange::kMetadataChanged, old, now, before, after);
            change.keyOwner = owner;
            change.key = key;
            change.list = list;
            // For a port both path fields take its new path, even if the port or its node was
            // renamed; node and compound entries keep the old and new node paths.
            if (!portPath.empty())
                change.path = change.newPath = portPath;
            m_changes.push_back(std::move(change));
        }
    }

    // An old port in terms of the new version's ports; -1 for one that is gone.
    bool translate(const PortRef& ref, PortRef* out) const
    {
        // The node must be checked before its port, because a removed node has no filled pairing
        // to look into. The output is written only on success.
        const int now = m_newOf[at(ref.node)];
        if (now < 0)
            return false;
        const int index = m_pairings[at(ref.node)][at(ref.role)].newOfOld[at(ref.index)];
        if (index < 0)
            return false;
        *out = PortRef{now, ref.role, index};
        return true;
    }

    ChangeRecord connectionChange(NetworkChange::EKind kind, const NetworkImage& image,
                                  const ConnectionImage& connection) const
    {
        // Both ends are resolved in the one image given, so a removed connection is described with
        // old names and an added one with new names.
        ChangeRecord change;
        change.kind = kind;
        auto end = [&](const PortRef& ref, std::string& id, std::string& path, std::string& list) {
            const NodeImage& node = image.nodes[at(ref.node)];
            id = node.id.data();
            path = image.pathOf(ref.node) + '.' + node.ports[at(ref.role)][at(ref.index)].name;
            list = portListKey(static_cast<PortListRole>(ref.role));
        };
        end(connection.from, change.nodeId, change.path, change.list);
        change.newPath = change.path;
        end(connection.to, change.otherNodeId, change.otherPath, change.otherList);
        return change;
    }

    // Connections compare as multisets: an old one pairs with an equal new one
    // as long as the new version has one left.
    void compareConnections()
    {
        // How many of each new connection are left to pair, by key.
        FlatIndex<ConnectionKey, ConnectionKeyHash> keys(m_after.connections.size());
        // Counts by slot, one slot for each distinct connection; keyOf gives the slot of each new
        // connection.
        std::vector<int> unpaired;
        std::vector<int> keyOf;
        keyOf.reserve(m_after.connections.size());
        for (const ConnectionImage& connection : m_after.connections) {
            const ConnectionKey key{portCode(connection.from), portCode(connection.to)};
            // The next unused slot number is offered with the key. Getting that number back means
            // the key is new and needs a counter; a repeated connection gets its earlier slot and
            // raises that count.
            const int slot = keys.insert(key, static_cast<int>(unpaired.size())).first;
            if (slot == static_cast<int>(unpaired.size()))
                unpaired.push_back(0);
            ++unpaired[at(slot)];
            keyOf.push_back(slot);
        }
        std::vector<ChangeRecord> added;
        for (const ConnectionImage& connection : m_before.connections) {
            PortRef from;
            PortRef to;
            // A connection that lost a node or port at either end can't have a partner and is
            // reported as removed.
            if (translate(connection.from, &from) && translate(connection.to, &to)) {
                const int slot = keys.find(ConnectionKey{portCode(from), portCode(to)});
                if (slot >= 0 && unpaired[at(slot)] > 0) {
                    // Using up one count keeps duplicates apart: with two equal connections before
                    // and one after, the first takes the count from 1 to 0 and the second is
                    // reported as removed.
                    --unpaired[at(slot)];
                    continue;
                }
            }
            m_changes.push_back(connectionChange(NetworkChange::kConnectionRemoved, m_before, connection));
        }
        for (std::size_t k = 0; k < m_after.connections.size(); ++k) {
            int& left = unpaired[at(keyOf[k])];
            // What is left in a slot is the number of extra copies. With three now and one before,
            // the count is 2, so the first two are reported and the third is skipped; equal copies
            // give equal records, so it doesn't matter which.
            if (left > 0) {
                --left;
                m_changes.push_back(connectionChange(NetworkChange::kConnectionAdded, m_after, m_after.connections[k]));
            }
        }
    }

    const NetworkImage& m_before;
    const NetworkImage& m_after;
    // Indexed by old node and giving the new one, or -1 if it was removed; m_oldOf is the exact
    // reverse, and the two must be set together.
    std::vector<int> m_newOf;
    std::vector<int> m_oldOf;
    // Indexed by old node, whereas m_newPosition and m_moved go by new node.
    std::vector<int> m_oldPosition;
    std::vector<int> m_newPosition;
    std::vector<bool> m_moved;
    std::vector<std::array<PortPairing, 4>> m_pairings; ///< by old node, for the matched ones
    std::vector<ChangeRecord> m_changes;
};

} // namespace

std::vector<ChangeRecord> diffImages(const NetworkImage& before, const NetworkImage& after)
{
    return Differ(before, after).run();
}

} // namespace Quorl
