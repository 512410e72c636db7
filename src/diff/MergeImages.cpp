// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "diff/Merger.h"

#include "diff/OrderMerge.h"

#include <map>
#include <utility>

namespace Quorl::Merging {

// Merges three versions of a network by lining up their nodes, ports and connections in shared
// records, settling what each record becomes, and moving the survivors into a new image. The steps
// depend on their order: nodes must be matched before their ports, ports before connections, and
// changes must be known before removals are resolved. Structure is repaired before orders are
// merged, because an order holds just what survives. Conflicts gather per merged node in m_pending
// and become text at the end, when the result's paths are known.
MergedImage Merger::run()
{
    // The sum is the most distinct keys there can be, reached when no two connections join the
    // same ports.
    m_connectionIndex.reserve(m_images[kBase]->connections.size() + m_images[kOurs]->connections.size() +
                              m_images[kTheirs]->connections.size());
    collectNodes();
    makePortSlots();
    // Conflicts are filed by merged node, so the lists must exist before mergeAttributes, the
    // first step that may report one.
    m_pending.resize(m_nodes.size());
    for (MergedNode& node : m_nodes)
        mergeAttributes(node);
    for (std::size_t m = 0; m < m_nodes.size(); ++m)
        for (int role = 0; role < 4; ++role)
            collectPorts(static_cast<int>(m), role);
    // A connection can join any two nodes, so the ports of all nodes must have their merged
    // indices first.
    countConnections();
    for (std::size_t m = 0; m < m_nodes.size(); ++m)
        findChanges(static_cast<int>(m));
    resolveRemovals(kTheirs);
    resolveRemovals(kOurs);
    // A repair can give another one new work, so the sequence starts over at repairParents as soon
    // as one returns true. It ends when all three return false in a row.
    while (repairParents() || repairCompoundLoops() || repairNameClashes()) {}
    for (std::size_t m = 0; m < m_nodes.size(); ++m) {
        if (!m_nodes[m].alive)
            continue;
        // All four lists are settled before keepPairsTogether, which compares outer with inner
        // ports and may bring one back. Ordering comes last because it leaves out dead ports.
        for (int role = 0; role < 4; ++role)
            settlePorts(static_cast<int>(m), role);
        keepPairsTogether(m_nodes[m]);
        for (int role = 0; role < 4; ++role)
            orderPorts(static_cast<int>(m), role);
    }
    // Child orders depend on final parents and on which nodes live, so this follows the repairs.
    orderChildren();
    return build();
}

void Merger::makePortSlots()
{
    // The ports of a version share one flat array, and starts[4 * node + role] is where a list
    // begins. Two nodes with list sizes 2, 1, 0, 0 and 1, 0, 0, 0 give starts 0, 2, 3, 3, 3, 4, 4,
    // 4 and the total 4 at the end.
    for (int version = 0; version < 3; ++version) {
        const NetworkImage& image = *m_images[at(version)];
        std::vector<int>& starts = m_portStarts[at(version)];
        starts.assign(4 * image.nodes.size() + 1, 0);
        int next = 0;
        for (std::size_t node = 0; node < image.nodes.size(); ++node) {
            for (std::size_t role = 0; role < 4; ++role) {
                starts[4 * node + role] = next;
                next += static_cast<int>(image.nodes[node].ports[role].size());
            }
        }
        starts.back() = next;
        // -1 means the port has no merged port yet, which collectPorts relies on. The spare entry
        // keeps the offset of an empty last list inside the array.
        m_portSlots[at(version)].assign(static_cast<std::size_t>(next) + 1, -1);
    }
}

void Merger::collectNodes()
{
    std::size_t total = 0;
    for (const NetworkImage* image : m_images)
        total += image->nodes.size();
    FlatIndex<IdText, IdHash> byId(total);
    // Base goes first, so its nodes take the lowest merged indices, followed by those new in ours
    // and then those new in theirs. With base A, B and ours X, B, C, the roots A and X share
    // record 0, B is 1 and C is 2.
    for (int version = 0; version < 3; ++version) {
        const NetworkImage& image = *m_images[at(version)];
        m_mergedOf[at(version)].assign(image.nodes.size(), -1);
        for (std::size_t i = 0; i < image.nodes.size(); ++i) {
            int merged = -1;
            if (i == 0 && !m_nodes.empty()) {
                merged = 0; // the roots pair up whatever their ids
            } else {
                const int found = byId.find(image.nodes[i].id);
                // A record takes one node per version. An id that occurs twice in one image
                // therefore gets a second record instead of overwriting the first.
                if (found >= 0 && m_nodes[at(found)].at[at(version)] < 0) {
                    merged = found;
                } else {
                    merged = static_cast<int>(m_nodes.size());
                    m_nodes.emplace_back();
                    byId.insert(image.nodes[i].id, merged);
                }
            }
            // Both directions are kept: from the record to each version's node, and from a
            // version's node to its record.
            m_nodes[at(merged)].at[at(version)] = static_cast<int>(i);
            m_mergedOf[at(version)][i] = merged;
        }
    }
}

void Merger::mergeAttributes(MergedNode& node)
{
    const int m = indexOf(node);
    const NodeImage* base = sideNode(node, kBase);
    const NodeImage* ours = sideNode(node, kOurs);
    const NodeImage* theirs = sideNode(node, kTheirs);
    if (!base) {
        // Added: by one side, or by both (the same node reached both, say
        // from a common merge), where anything but equal versions conflicts.
        const NodeImage& taken = ours ? *ours : *theirs;
        node.value = taken;
        // A parent is an index into its own version's nodes, so it is translated to a merged index
        // before it can be compared or stored.
        node.value.parent = ours ? mergedOf(kOurs, ours->parent) : mergedOf(kTheirs, theirs->parent);
        node.parentFromTheirs = node.compoundFromTheirs = !ours;
        if (ours && theirs && !sameAddition(node))
            conflict(NetworkConflict::kBothChanged, m, "node ", "", " was added by both sides, differently; kept ours");
        return;
    }
    // A side may lack the node, so the values to merge come from viewOf rather than from the
    // possibly null pointers above. Whether the node goes is left to resolveRemovals.
    const NodeImage& o = *viewOf(node, kOurs);
    const NodeImage& t = *viewOf(node, kTheirs);
    // Matched nodes share their id except for the roots, which pair by position; there ours' id
    // stays.
    node.value.id = o.id;
    // A change on one side wins quietly: base a, ours a, theirs b gives b. With ours c and theirs
    // b, the result is c and a conflict.
    const Merged3<std::string> name = merge3(base->name, o.name, t.name);
    node.value.name = name.value;
    if (name.conflict)
        bothChanged(m, "name of node ", "", o.name, t.name);
    const Merged3<std::string> type = merge3(base->type, o.type, t.type);
    node.value.type = type.value;
    if (type.conflict)
        bothChanged(m, "type of node ", "", o.type, t.type);
    // Compared as merged indices, since a node inserted earlier in one version shifts the raw ones
    // without anything having moved.
    const Merged3<int> parent = merge3(mergedOf(kBase, base->parent), parentIn(node, kOurs), parentIn(node, kTheirs));
    node.value.parent = parent.value;
    node.parentFromTheirs = parent.fromTheirs;
    if (parent.conflict)
        conflict(NetworkConflict::kBothChanged, m, "node ", "",
                 " was moved into different compounds by both sides; kept ours");
    const Merged3<bool> compound = merge3(base->isCompound, o.isCompound, t.isCompound);
    node.value.isCompound = compound.value;
    node.compoundFromTheirs = compound.fromTheirs;
    if (compound.conflict)
        bothChanged(m, "compound of node ", "", boolText(o.isCompound), boolText(t.isCompound));
    node.value.metadata = mergeMetadata(m, "metadata of node ", "", base->metadata, o.metadata, t.metadata);
    node.value.compoundMetadata =
        mergeMetadata(m, "metadata of compound ", "", base->compoundMetadata, o.compoundMetadata, t.compoundMetadata);
}

// Key by key, both lists sorted by key.
MetadataImage Merger::mergeMetadata(int node, const std::string& what, const std::string& suffix,
                                    const MetadataImage& base, const MetadataImage& ours, const MetadataImage& theirs)
{
    // Equal lists, or a change on one side at most, need no work by key. The full merge runs only
    // when both sides changed the list and differ.
    if (ours == theirs || theirs == base)
        return ours;
    if (ours == base)
        return theirs;
    // An absent key is an empty optional, so a removal merges like a change of value. The map also
    // keeps the result sorted by key.
    std::map<std::string, std::array<std::optional<MetadataValue>, 3>> keys;
    const MetadataImage* lists[] = {&base, &ours, &theirs};
    for (int version = 0; version < 3; ++version)
        for (const auto& [key, value] : *lists[version])
            keys[key][at(version)] = value;
    MetadataImage merged;
    for (const auto& [key, values] : keys) {
        const Merged3<std::optional<MetadataValue>> value = merge3(values[0], values[1], values[2]);
        // With base 1, the key removed in ours and 2 in theirs, the conflict reads "none in ours,
        // 2 in theirs" and the key stays out.
        if (value.conflict) {
            // The values are JSON literals already.
            const std::optional<std::string> ours = textOf(values[1]);
            const std::optional<std::string> theirs = textOf(values[2]);
            conflict(NetworkConflict::kBothChanged, node, what, suffix,
                     " key " + quoted(key) + ": " + ours.value_or("none") + " in ours, " + theirs.value_or("none") +
                         " in theirs; kept ours",
                     ours, theirs);
        }
        if (value.value)
            merged.emplace_back(key, *value.value);
    }
    return merged;
}

// Every version's connections in terms of merged ports, counted.
void Merger::countConnections()
{
    // Ours comes first so that m_connections starts in ours' order, which buildConnections passes
    // on to the result. Connections found only in theirs follow, then those left only in the base.
    for (const int version : {kOurs, kTheirs, kBase}) {
        for (const ConnectionImage& connection : m_images[at(version)]->connections) {
            ConnectionImage ends{mergedPort(version, connection.from), mergedPort(version, connection.to)};
            const ConnectionKey key{portCode(ends.from), portCode(ends.to)};
            // Parallel connections between the same two ports share one entry and raise its count,
            // so two of them count as 2.
            const auto [entry, added] = m_connectionIndex.insert(key, static_cast<int>(m_connections.size()));
            if (added)
                m_connections.push_back(ConnectionCounts{{}, ends});
            ++m_connections[at(entry)].count[at(version)];
        }
    }
    // A side that lacks an end's port did not change the connection: its
    // removal of the port or node says what happens to it.
    for (ConnectionCounts& connection : m_connections) {
        for (const int side : {kOurs, kTheirs}) {
            if (!holds(side, connection.ends.from) || !holds(side, connection.ends.to)) {
                // With the base's count the side reads as unchanged, and the other side's count
                // decides. Left at 0, it would pass for a deliberate disconnection.
                connection.count[at(side)] = connection.count[kBase];
            } else if (connection.count[at(side)] != connection.count[kBase]) {
                // Both ends are marked so that a port with changed connections counts as changed
                // when the other side removed it, although the port itself is the same.
                markConnectionChange(side, connection.ends.from);
                markConnectionChange(side, connection.ends.to);
            }
        }
    }
}

void Merger::findChanges(int m)
{
    MergedNode& node = m_nodes[at(m)];
    const NodeImage* base = sideNode(node, kBase);
    // A node without a base was added, so there is nothing to compare it with.
    if (!base)
        return;
    for (const int side : {kOurs, kTheirs}) {
        const NodeImage* own = sideNode(node, side);
        if (!own)
            continue;
        // Parents are compared as merged indices, while names, ports and metadata compare
        // directly.
        if (own->name != base->name || own->type != base->type || own->isCompound != base->isCompound ||
            mergedOf(side, own->parent) != mergedOf(kBase, base->parent) || own->ports != base->ports ||
            own->metadata != base->metadata || own->compoundMetadata != base->compoundMetadata)
            node.changed[at(side)] = true;
    }
}

void Merger::orderChildren()
{
    // Indexed by merged compound and then by version, each list holds the children as merged
    // indices in that version's order.
    std::vector<std::array<std::vector<int>, 3>> orders(m_nodes.size());
    for (int version = 0; version < 3; ++version) {
        const NetworkImage& image = *m_images[at(version)];
        for (std::size_t i = 0; i < image.nodes.size(); ++i)
            for (const int child : image.nodes[i].children)
                orders[at(mergedOf(version, static_cast<int>(i)))][at(version)].push_back(mergedOf(version, child));
    }
    for (std::size_t m = 0; m < m_nodes.size(); ++m) {
        MergedNode& node = m_nodes[m];
        if (!node.alive || !node.value.isCompound)
            continue;
        std::array<std::vector<int>, 3>& order = orders[m];
        // A side without this compound did not reorder it. Its empty list would otherwise look as
        // if it had taken out the children.
        for (const int side : {kOurs, kTheirs})
            if (node.at[at(side)] < 0)
                order[at(side)] = order[kBase];
        const int parent = static_cast<int>(m);
        // Children that died or ended up under another parent are filtered out here, so the
        // versions' lists may still name them.
        const MergedOrder merged = mergeOrder(
            order[kBase], order[kOurs], order[kTheirs],
            [&](int child) { return m_nodes[at(child)].alive && m_nodes[at(child)].value.parent == parent; },
            [&](int a, int b) { return m_nodes[at(a)].value.id < m_nodes[at(b)].value.id; });
        node.children = merged.items;
        if (merged.reordered)
            conflict(NetworkConflict::kBothChanged, parent, "order of the nodes of ", "",
                     " was changed by both sides, differently; kept ours");
        for (const int child : merged.misplaced)
            conflict(NetworkConflict::kBothChanged, child, "position of node ", "",
                     " was changed by both sides, differently; kept ours");
    }
}

// Every live node stands in its compound's order, even one no version
// lists there (which the rules above do not make), so that none is lost.
void Merger::placeStragglers()
{
    std::vector<bool> placed(m_nodes.size(), false);
    // The root belongs to no child list and has no parent to be appended to, so it counts as
    // placed.
    placed[0] = true;
    for (const MergedNode& node : m_nodes)
        if (node.alive)
            for (const int child : node.children)
                placed[at(child)] = true;
    for (std::size_t m = 0; m < m_nodes.size(); ++m)
        if (m_nodes[m].alive && !placed[m])
            m_nodes[at(m_nodes[m].value.parent)].children.push_back(static_cast<int>(m));
}

MergedImage Merger::build()
{
    placeStragglers();
    MergedImage result;
    NetworkImage& image = result.image;
    std::vector<int> resultOf(m_nodes.size(), -1);
    // The stack holds a merged node and its parent's index in the result. Nodes come out depth
    // first, so a parent always precedes its children, and nodes that are not reached keep -1 in
    // resultOf.
    std::vector<std::pair<int, int>> pending{{0, -1}};
    while (!pending.empty()) {
        const auto [m, parent] = pending.back();
        pending.pop_back();
        const int index = static_cast<int>(image.nodes.size());
        resultOf[at(m)] = index;
        // Each record's values move into the result, and what only the merge needed goes.
        MergedNode& node = m_nodes[at(m)];
        image.nodes.push_back(std::move(node.value));
        // This reference holds until the next push_back into image.nodes, so the parent below is
        // reached by index.
        NodeImage& out = image.nodes.back();
        out.parent = parent;
        // For an added node these are still indices of the version it was copied from. The
        // result's list fills as the children are popped.
        out.children.clear();
        if (parent >= 0)
            image.nodes[at(parent)].children.push_back(index);
        for (int role = 0; role < 4; ++role) {
            PortImages& ports = out.ports[at(role)];
            ports.clear();
            for (const int item : node.portOrder[at(role)]) {
                // The port's place in the result list is recorded before its value moves there,
                // because connection ends are still in merged terms and must be translated.
                node.ports[at(role)][at(item)].resultIndex = static_cast<int>(ports.size());
                ports.push_back(std::move(node.ports[at(role)][at(item)].value));
            }
        }
        node.portOrder = {};
        // mergeAttributes merges this metadata whether or not the node stays a compound, so it is
        // dropped here for one that does not.
        if (!out.isCompound)
            out.compoundMetadata.clear();
        // Pushed in reverse so that the first child is popped first: for children 4 and 7, 7 goes
        // on the stack before 4, and 4's subtree is finished before 7 begins.
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            pending.emplace_back(*child, index);
    }
    std::string problem;
    image.indexIds(&problem);
    // Connections can still add conflicts, so they are built before the conflicts are written out.
    buildConnections(result, resultOf);
    finishConflicts(result, resultOf);
    return result;
}

void Merger::buildConnections(MergedImage& result, const std::vector<int>& resultOf)
{
    std::vector<std::pair<ConnectionImage, int>> theirsExtra;
    for (const ConnectionCounts& connection : m_connections) {
        const Merged3<int> count = merge3(connection.count[kBase], connection.count[kOurs], connection.count[kTheirs]);
        ConnectionImage ends;
        // A connection that lost an end is dropped before its count conflict is looked at, as the
        // removal already decided it.
        if (!resolve(connection.ends.from, resultOf, &ends.from) || !resolve(connection.ends.to, resultOf, &ends.to))
            continue;
        if (count.conflict)
            conflict(NetworkConflict::kBothChanged, connection.ends.from.node, "connections of ", "",
                     " to [" + nodeIdOf(connection.ends.to.node) +
                         "] were changed by both sides, differently; kept ours");
        // Splits the merged count into what ours had and what theirs adds. With base 1, ours 1 and
        // theirs 3 the count is 3: one goes in now and two wait. With base 2, ours 2 and theirs 0
        // nothing is written.
        const int ours = std::min(count.value, connection.count[kOurs]);
        for (int k = 0; k < ours; ++k)
            result.image.connections.push_back(ends);
        if (count.value > ours)
            theirsExtra.emplace_back(ends, count.value - ours);
    }
    // Taken before theirs' extras are appended, since this number marks where they begin.
    result.oursConnections = result.image.connections.size();
    for (const auto& [ends, times] : theirsExtra)
        for (int k = 0; k < times; ++k)
            result.image.connections.push_back(ends);
}

void Merger::finishConflicts(MergedImage& result, const std::vector<int>& resultOf)
{
    for (std::size_t m = 0; m < m_pending.size(); ++m) {
        for (const PendingConflict& pending : m_pending[m]) {
            // What was said of a node that is gone is moot, unless it says why it went.
            const bool attribute = pending.kind == NetworkConflict::kBothChanged;
            if (attribute && resultOf[m] < 0)
                continue;
            ConflictRecord record;
            record.kind = pending.kind;
            record.nodeId = nodeIdOf(static_cast<int>(m));
            record.path = pathOf(static_cast<int>(m), resultOf, result.image);
            record.ours = pending.ours;
            record.theirs = pending.theirs;
            // Path and suffix are escaped together, while lead and tail go in as they were
            // composed.
            record.line = "conflict: " + pending.lead + ChangeText::escaped(record.path + pending.suffix) + " [" +
                          record.nodeId + "]" + pending.tail;
            result.conflicts.push_back(std::move(record));
        }
    }
}

} // namespace Quorl::Merging

namespace Quorl {

MergedImage mergeImages(const NetworkImage& base, const NetworkImage& ours, const NetworkImage& theirs)
{
    // A Merger serves one merge, because build() moves the values out of its records.
    return Merging::Merger(base, ours, theirs).run();
}

} // namespace Quorl
