// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "diff/MergeImages.h"

#include "diff/ChangeText.h"
#include "diff/OrderMerge.h"

#include <map>
#include <utility>
#include <unordered_map>

namespace Quorl {

namespace {

// The three versions, as indices of the per-version arrays below.
constexpr int kBase = 0;
constexpr int kOurs = 1;
constexpr int kTheirs = 2;

std::size_t at(int index)
{
    return static_cast<std::size_t>(index);
}

using ChangeText::quoted;

// One value merged three ways: a side that kept the base's value takes the
// other side's; two different changes are a conflict, and ours' value wins.
template <typename T> struct Merged3 {
    T value;
    bool fromTheirs = false;
    bool conflict = false;
};

template <typename T> Merged3<T> merge3(const T& base, const T& ours, const T& theirs)
{
    if (ours == theirs || theirs == base)
        return {ours, false, false};
    if (ours == base)
        return {theirs, true, false};
    return {ours, false, true};
}

struct MergedPort {
    std::array<int, 3> at{-1, -1, -1}; ///< the port's position in each version's list
    PortImage value;
    bool alive = true;
    std::array<bool, 3> connectionsChanged{};
    int resultIndex = -1; ///< its position in the merged list
};

struct MergedNode {
    std::array<int, 3> at{-1, -1, -1}; ///< the node's index in each version's image
    NodeImage value;                   ///< merged; parent is a merged node, children unused
    bool alive = true;
    bool parentFromTheirs = false;
    bool compoundFromTheirs = false;
    std::array<bool, 3> changed{}; ///< by version: differs from the base
    std::array<std::vector<MergedPort>, 4> ports;
    std::array<std::array<std::vector<int>, 3>, 4> portOf; ///< [role][version][position] -> merged port
    std::array<std::vector<int>, 4> portOrder;            ///< the live merged ports, in merged order
    std::vector<int> children;                            ///< merged, in merged order
};

// A conflict whose line is written once the merged paths are known.
struct PendingConflict {
    NetworkConflict::EKind kind;
    int node;
    std::string lead;   ///< before the node's path
    std::string suffix; ///< after the path, before the id (a port's name)
    std::string tail;   ///< after the id
    std::optional<std::string> ours;
    std::optional<std::string> theirs;
};

struct ConnectionCounts {
    std::array<int, 3> count{};
    ConnectionImage ends; ///< merged nodes and merged ports
};

std::string boolText(bool value)
{
    return value ? "true" : "false";
}

std::optional<std::string> typeText(const PortImage& port)
{
    return port.hasDataType ? std::optional<std::string>(port.dataType) : std::nullopt;
}

std::optional<std::string> textOf(const std::optional<MetadataValue>& value)
{
    return value ? std::optional<std::string>(ChangeText::metadataText(*value)) : std::nullopt;
}

std::string valueText(const std::optional<std::string>& value)
{
    return value ? quoted(*value) : "none";
}

class Merger {
public:
    Merger(const NetworkImage& base, const NetworkImage& ours, const NetworkImage& theirs)
        : m_images{&base, &ours, &theirs}
    {
    }

    MergedImage run()
    {
        m_connectionIndex.reserve(m_images[kBase]->connections.size() + m_images[kOurs]->connections.size() +
                                  m_images[kTheirs]->connections.size());
        collectNodes();
        m_pending.resize(m_nodes.size());
        for (MergedNode& node : m_nodes)
            mergeAttributes(node);
        for (std::size_t m = 0; m < m_nodes.size(); ++m)
            for (int role = 0; role < 4; ++role)
                collectPorts(static_cast<int>(m), role);
        countConnections();
        for (std::size_t m = 0; m < m_nodes.size(); ++m)
            findChanges(static_cast<int>(m));
        resolveRemovals(kTheirs);
        resolveRemovals(kOurs);
        while (repairParents() || repairCompoundLoops() || repairNameClashes()) {
        }
        for (std::size_t m = 0; m < m_nodes.size(); ++m) {
            if (!m_nodes[m].alive)
                continue;
            for (int role = 0; role < 4; ++role)
                settlePorts(static_cast<int>(m), role);
            keepPairsTogether(m_nodes[m]);
            for (int role = 0; role < 4; ++role)
                orderPorts(static_cast<int>(m), role);
        }
        orderChildren();
        return build();
    }

private:
    const NodeImage* sideNode(const MergedNode& node, int version) const
    {
        return node.at[at(version)] < 0 ? nullptr : &m_images[at(version)]->nodes[at(node.at[at(version)])];
    }

    // A side that does not hold a node the base holds counts as not changing
    // it; whether it removed it is decided for the whole removed subtree.
    const NodeImage* viewOf(const MergedNode& node, int version) const
    {
        const NodeImage* own = sideNode(node, version);
        return own ? own : sideNode(node, kBase);
    }

    int mergedOf(int version, int index) const
    {
        return index < 0 ? -1 : m_mergedOf[at(version)][at(index)];
    }

    int parentIn(const MergedNode& node, int version) const
    {
        const NodeImage* view = viewOf(node, version);
        const int side = sideNode(node, version) ? version : kBase;
        return view ? mergedOf(side, view->parent) : -1;
    }

    void collectNodes()
    {
        std::size_t total = 0;
        for (const NetworkImage* image : m_images)
            total += image->nodes.size();
        FlatIndex<IdText, IdHash> byId(total);
        for (int version = 0; version < 3; ++version) {
            const NetworkImage& image = *m_images[at(version)];
            m_mergedOf[at(version)].assign(image.nodes.size(), -1);
            for (std::size_t i = 0; i < image.nodes.size(); ++i) {
                int merged = -1;
                if (i == 0 && !m_nodes.empty()) {
                    merged = 0; // the roots pair up whatever their ids
                } else {
                    const int found = byId.find(image.nodes[i].id);
                    if (found >= 0 && m_nodes[at(found)].at[at(version)] < 0) {
                        merged = found;
                    } else {
                        merged = static_cast<int>(m_nodes.size());
                        m_nodes.emplace_back();
                        byId.insert(image.nodes[i].id, merged);
                    }
                }
                m_nodes[at(merged)].at[at(version)] = static_cast<int>(i);
                m_mergedOf[at(version)][i] = merged;
            }
        }
    }

    void conflict(NetworkConflict::EKind kind, int node, std::string lead, std::string suffix, std::string tail,
                  std::optional<std::string> ours = std::nullopt, std::optional<std::string> theirs = std::nullopt)
    {
        m_pending[at(node)].push_back(
            PendingConflict{kind, node, std::move(lead), std::move(suffix), std::move(tail), std::move(ours),
                            std::move(theirs)});
    }

    void bothChanged(int node, const std::string& what, const std::string& suffix,
                     const std::optional<std::string>& ours, const std::optional<std::string>& theirs)
    {
        conflict(NetworkConflict::kBothChanged, node, what, suffix,
                 ": " + valueText(ours) + " in ours, " + valueText(theirs) + " in theirs; kept ours", ours, theirs);
    }

    int indexOf(const MergedNode& node) const
    {
        return static_cast<int>(&node - m_nodes.data());
    }

    void mergeAttributes(MergedNode& node)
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
            node.value.parent = ours ? mergedOf(kOurs, ours->parent) : mergedOf(kTheirs, theirs->parent);
            node.parentFromTheirs = node.compoundFromTheirs = !ours;
            if (ours && theirs && !sameAddition(node))
                conflict(NetworkConflict::kBothChanged, m, "node ", "",
                         " was added by both sides, differently; kept ours");
            return;
        }
        const NodeImage& o = *viewOf(node, kOurs);
        const NodeImage& t = *viewOf(node, kTheirs);
        node.value.id = o.id;
        const Merged3<std::string> name = merge3(base->name, o.name, t.name);
        node.value.name = name.value;
        if (name.conflict)
            bothChanged(m, "name of node ", "", o.name, t.name);
        const Merged3<std::string> type = merge3(base->type, o.type, t.type);
        node.value.type = type.value;
        if (type.conflict)
            bothChanged(m, "type of node ", "", o.type, t.type);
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
        node.value.compoundMetadata = mergeMetadata(m, "metadata of compound ", "", base->compoundMetadata,
                                                    o.compoundMetadata, t.compoundMetadata);
    }

    bool sameAddition(const MergedNode& node) const
    {
        const NodeImage& o = *sideNode(node, kOurs);
        const NodeImage& t = *sideNode(node, kTheirs);
        return o.name == t.name && o.type == t.type && o.isCompound == t.isCompound && o.ports == t.ports &&
               o.metadata == t.metadata && o.compoundMetadata == t.compoundMetadata &&
               mergedOf(kOurs, o.parent) == mergedOf(kTheirs, t.parent);
    }

    // Key by key, both lists sorted by key.
    MetadataImage mergeMetadata(int node, const std::string& what, const std::string& suffix,
                                const MetadataImage& base, const MetadataImage& ours, const MetadataImage& theirs)
    {
        if (ours == theirs || theirs == base)
            return ours;
        if (ours == base)
            return theirs;
        std::map<std::string, std::array<std::optional<MetadataValue>, 3>> keys;
        const MetadataImage* lists[] = {&base, &ours, &theirs};
        for (int version = 0; version < 3; ++version)
            for (const auto& [key, value] : *lists[version])
                keys[key][at(version)] = value;
        MetadataImage merged;
        for (const auto& [key, values] : keys) {
            const Merged3<std::optional<MetadataValue>> value = merge3(values[0], values[1], values[2]);
            if (value.conflict) {
                // The values are JSON literals already.
                const std::optional<std::string> ours = textOf(values[1]);
                const std::optional<std::string> theirs = textOf(values[2]);
                conflict(NetworkConflict::kBothChanged, node, what, suffix,
                         " key " + quoted(key) + ": " + ours.value_or("none") + " in ours, " +
                             theirs.value_or("none") + " in theirs; kept ours",
                         ours, theirs);
            }
            if (value.value)
                merged.emplace_back(key, *value.value);
        }
        return merged;
    }

    // The ports of one list: the base's, then those both sides added under
    // one name (taken as one port), then those of one side only.
    void collectPorts(int m, int role)
    {
        MergedNode& node = m_nodes[at(m)];
        std::array<const PortImages*, 3> lists{};
        for (int version = 0; version < 3; ++version) {
            const NodeImage* own = sideNode(node, version);
            lists[at(version)] = own ? &own->ports[at(role)] : nullptr;
            node.portOf[at(role)][at(version)].assign(own ? own->ports[at(role)].size() : 0, -1);
        }
        std::vector<MergedPort>& ports = node.ports[at(role)];
        auto add = [&](int b, int o, int t) {
            MergedPort port;
            port.at = {b, o, t};
            const int index = static_cast<int>(ports.size());
            for (int version = 0; version < 3; ++version)
                if (port.at[at(version)] >= 0)
                    node.portOf[at(role)][at(version)][at(port.at[at(version)])] = index;
            ports.push_back(port);
        };
        static const PortImages kNone;
        const PortImages& base = lists[kBase] ? *lists[kBase] : kNone;
        std::array<PortPairing, 3> pairings;
        for (const int side : {kOurs, kTheirs}) {
            if (lists[at(side)])
                pairings[at(side)] = pairPorts(base, *lists[at(side)]);
        }
        for (std::size_t i = 0; i < base.size(); ++i)
            add(static_cast<int>(i), lists[kOurs] ? pairings[kOurs].newOfOld[i] : -1,
                lists[kTheirs] ? pairings[kTheirs].newOfOld[i] : -1);
        // Ports new on both sides pair up by name.
        std::unordered_map<std::string, std::vector<int>> theirsNew;
        if (lists[kTheirs])
            for (int j = static_cast<int>(lists[kTheirs]->size()) - 1; j >= 0; --j)
                if (pairings[kTheirs].oldOfNew[at(j)] < 0)
                    theirsNew[(*lists[kTheirs])[at(j)].name].push_back(j);
        if (lists[kOurs]) {
            for (std::size_t j = 0; j < lists[kOurs]->size(); ++j) {
                if (pairings[kOurs].oldOfNew[j] >= 0)
                    continue;
                int partner = -1;
                const auto found = theirsNew.find((*lists[kOurs])[j].name);
                if (found != theirsNew.end() && !found->second.empty()) {
                    partner = found->second.back();
                    found->second.pop_back();
                }
                add(-1, static_cast<int>(j), partner);
            }
        }
        if (lists[kTheirs])
            for (std::size_t j = 0; j < lists[kTheirs]->size(); ++j)
                if (pairings[kTheirs].oldOfNew[j] < 0 && node.portOf[at(role)][kTheirs][j] < 0)
                    add(-1, -1, static_cast<int>(j));
        for (MergedPort& port : ports)
            mergePort(m, role, port, lists);
    }

    void mergePort(int m, int role, MergedPort& port, const std::array<const PortImages*, 3>& lists)
    {
        auto image = [&](int version) -> const PortImage* {
            return port.at[at(version)] < 0 ? nullptr : &(*lists[at(version)])[at(port.at[at(version)])];
        };
        const PortImage* base = image(kBase);
        // A side without the node keeps the base's port; one without the port removed it.
        const PortImage* ours = lists[kOurs] ? image(kOurs) : base;
        const PortImage* theirs = lists[kTheirs] ? image(kTheirs) : base;
        if (!base || !ours || !theirs) {
            port.value = ours ? *ours : theirs ? *theirs : *base;
            if (!base && ours && theirs && *ours != *theirs)
                conflict(NetworkConflict::kBothChanged, m, portWord(role) + ' ', '.' + ours->name,
                         " was added by both sides, differently; kept ours");
            return;
        }
        const std::string suffix = '.' + ours->name;
        const std::string word = portWord(role) + ' ';
        const Merged3<std::string> name = merge3(base->name, ours->name, theirs->name);
        if (name.conflict)
            bothChanged(m, "name of " + word, '.' + base->name, ours->name, theirs->name);
        const Merged3<std::optional<std::string>> type = merge3(typeText(*base), typeText(*ours), typeText(*theirs));
        if (type.conflict)
            bothChanged(m, "data type of " + word, suffix, typeText(*ours), typeText(*theirs));
        const Merged3<std::string> value = merge3(base->defaultValue, ours->defaultValue, theirs->defaultValue);
        if (value.conflict)
            bothChanged(m, "default of " + word, suffix, ours->defaultValue, theirs->defaultValue);
        const Merged3<bool> hidden = merge3(base->hidden, ours->hidden, theirs->hidden);
        if (hidden.conflict)
            bothChanged(m, "hidden flag of " + word, suffix, boolText(ours->hidden), boolText(theirs->hidden));
        port.value.name = name.value;
        port.value.hasDataType = static_cast<bool>(type.value);
        port.value.dataType = type.value ? *type.value : std::string();
        port.value.defaultValue = value.value;
        port.value.hidden = hidden.value;
        port.value.metadata =
            mergeMetadata(m, "metadata of " + word, suffix, base->metadata, ours->metadata, theirs->metadata);
    }

    static std::string portWord(int role)
    {
        return ChangeText::portWord(portListKey(static_cast<PortListRole>(role)));
    }

    // Every version's connections in terms of merged ports, counted.
    void countConnections()
    {
        for (const int version : {kOurs, kTheirs, kBase}) {
            for (const ConnectionImage& connection : m_images[at(version)]->connections) {
                ConnectionImage ends{mergedPort(version, connection.from), mergedPort(version, connection.to)};
                const ConnectionKey key{portCode(ends.from), portCode(ends.to)};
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
                    connection.count[at(side)] = connection.count[kBase];
                } else if (connection.count[at(side)] != connection.count[kBase]) {
                    markConnectionChange(side, connection.ends.from);
                    markConnectionChange(side, connection.ends.to);
                }
            }
        }
    }

    PortRef mergedPort(int version, const PortRef& ref) const
    {
        const int m = mergedOf(version, ref.node);
        return PortRef{m, ref.role, m_nodes[at(m)].portOf[at(ref.role)][at(version)][at(ref.index)]};
    }

    bool holds(int version, const PortRef& ref) const
    {
        return m_nodes[at(ref.node)].at[at(version)] >= 0 && port(ref).at[at(version)] >= 0;
    }

    MergedPort& port(const PortRef& ref) { return m_nodes[at(ref.node)].ports[at(ref.role)][at(ref.index)]; }
    const MergedPort& port(const PortRef& ref) const
    {
        return m_nodes[at(ref.node)].ports[at(ref.role)][at(ref.index)];
    }

    void markConnectionChange(int side, const PortRef& ref)
    {
        m_nodes[at(ref.node)].changed[at(side)] = true;
        port(ref).connectionsChanged[at(side)] = true;
    }

    void findChanges(int m)
    {
        MergedNode& node = m_nodes[at(m)];
        const NodeImage* base = sideNode(node, kBase);
        if (!base)
            return;
        for (const int side : {kOurs, kTheirs}) {
            const NodeImage* own = sideNode(node, side);
            if (!own)
                continue;
            if (own->name != base->name || own->type != base->type || own->isCompound != base->isCompound ||
                mergedOf(side, own->parent) != mergedOf(kBase, base->parent) || own->ports != base->ports ||
                own->metadata != base->metadata || own->compoundMetadata != base->compoundMetadata)
                node.changed[at(side)] = true;
        }
    }

    bool removedBy(int side, int m) const
    {
        return m_nodes[at(m)].at[kBase] >= 0 && m_nodes[at(m)].at[at(side)] < 0;
    }

    // A side removes subtrees of the base: each is kept whole, as ours has it,
    // when the other side changed anything in it or put a node into it.
    void resolveRemovals(int side)
    {
        const int keeper = side == kOurs ? kTheirs : kOurs;
        std::vector<int> group(m_nodes.size(), -1);
        std::vector<int> roots;
        const NetworkImage& base = *m_images[kBase];
        for (std::size_t i = 0; i < base.nodes.size(); ++i) {
            const int m = mergedOf(kBase, static_cast<int>(i));
            if (!removedBy(side, m) || group[at(m)] >= 0)
                continue;
            const int root = static_cast<int>(roots.size());
            roots.push_back(m);
            std::vector<int> pending{static_cast<int>(i)};
            while (!pending.empty()) {
                const int at_ = pending.back();
                pending.pop_back();
                group[at(mergedOf(kBase, at_))] = root;
                for (const int child : base.nodes[at(at_)].children)
                    if (removedBy(side, mergedOf(kBase, child)))
                        pending.push_back(child);
            }
        }
        std::vector<bool> kept(roots.size(), false);
        for (std::size_t m = 0; m < m_nodes.size(); ++m)
            if (group[m] >= 0 && m_nodes[m].changed[at(keeper)])
                kept[at(group[m])] = true;
        // A node that lives on inside a removed subtree keeps it, which may
        // keep nodes that live inside another one.
        const auto livesOn = [&](int m) {
            if (group[at(m)] >= 0)
                return side == kTheirs && kept[at(group[at(m)])] && !removedBy(kOurs, m);
            return m_nodes[at(m)].alive && !(side == kTheirs && removedBy(kOurs, m));
        };
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t m = 0; m < m_nodes.size(); ++m) {
                const int parent = m_nodes[m].value.parent;
                if (parent < 0 || group[at(parent)] < 0 || kept[at(group[at(parent)])] ||
                    group[at(parent)] == group[m] || !livesOn(static_cast<int>(m)))
                    continue;
                kept[at(group[at(parent)])] = true;
                grew = true;
            }
        }
        for (std::size_t m = 0; m < m_nodes.size(); ++m) {
            if (group[m] < 0)
                continue;
            const bool keep = side == kTheirs && kept[at(group[m])];
            m_nodes[m].alive = m_nodes[m].alive && keep && !removedBy(keeper, static_cast<int>(m));
        }
        for (std::size_t r = 0; r < roots.size(); ++r) {
            if (!kept[r])
                continue;
            const bool byOurs = side == kOurs;
            conflict(byOurs ? NetworkConflict::kRemovedByOurs : NetworkConflict::kRemovedByTheirs, roots[r], "node ",
                     "",
                     byOurs ? " was removed in ours and changed in theirs; left removed"
                            : " was removed in theirs and changed in ours; kept");
        }
    }

    // A live node needs a live compound node as its parent: theirs' moves and
    // additions into a node that is gone are left out.
    bool repairParents()
    {
        bool repaired = false;
        for (std::size_t m = 1; m < m_nodes.size(); ++m) {
            MergedNode& node = m_nodes[m];
            if (!node.alive)
                continue;
            const int parent = node.value.parent;
            if (parent >= 0 && m_nodes[at(parent)].alive && m_nodes[at(parent)].value.isCompound)
                continue;
            repaired = true;
            if (parent >= 0 && m_nodes[at(parent)].alive && m_nodes[at(parent)].compoundFromTheirs) {
                MergedNode& compound = m_nodes[at(parent)];
                compound.value.isCompound = true;
                compound.compoundFromTheirs = false;
                conflict(NetworkConflict::kRemovedByTheirs, parent, "compound of node ", "",
                         " was removed in theirs while ours changed a node in it; kept");
            } else if (node.at[kOurs] >= 0 && parentIn(node, kOurs) != parent) {
                node.value.parent = parentIn(node, kOurs);
                node.parentFromTheirs = false;
            } else {
                node.alive = false;
            }
        }
        return repaired;
    }

    bool revertToOurs(int m)
    {
        MergedNode& node = m_nodes[at(m)];
        if (node.at[kOurs] < 0) {
            node.alive = false;
            return true;
        }
        const NodeImage& ours = *sideNode(node, kOurs);
        node.value.parent = mergedOf(kOurs, ours.parent);
        node.value.name = ours.name;
        node.parentFromTheirs = false;
        return true;
    }

    bool repairCompoundLoops()
    {
        std::vector<char> state(m_nodes.size(), 0); // 0 unseen, 1 on the current walk, 2 done
        for (std::size_t start = 0; start < m_nodes.size(); ++start) {
            std::vector<int> walk;
            int m = static_cast<int>(start);
            while (m >= 0 && m_nodes[at(m)].alive && state[at(m)] == 0) {
                state[at(m)] = 1;
                walk.push_back(m);
                m = m_nodes[at(m)].value.parent;
            }
            if (m >= 0 && m_nodes[at(m)].alive && state[at(m)] == 1) {
                // The walk closed a loop through m: leave out theirs' move on it.
                int culprit = m;
                for (int k = m_nodes[at(m)].value.parent;; k = m_nodes[at(k)].value.parent) {
                    if (m_nodes[at(k)].parentFromTheirs)
                        culprit = k;
                    if (k == m)
                        break;
                }
                conflict(NetworkConflict::kCompoundLoop, culprit, "node ", "",
                         " would hold itself after both sides' moves; theirs' move left out");
                return revertToOurs(culprit);
            }
            for (const int seen : walk)
                state[at(seen)] = 2;
        }
        return false;
    }

    // Siblings of one name are left as they are where one side already had
    // them so; otherwise theirs' renames, moves and additions among them go.
    bool repairNameClashes()
    {
        std::unordered_map<int, std::unordered_map<std::string, std::vector<int>>> byParent;
        for (std::size_t m = 1; m < m_nodes.size(); ++m)
            if (m_nodes[m].alive)
                byParent[m_nodes[m].value.parent][m_nodes[m].value.name].push_back(static_cast<int>(m));
        bool repaired = false;
        for (const auto& [parent, names] : byParent) {
            for (const auto& [name, siblings] : names) {
                if (siblings.size() < 2 || sameIn(kOurs, siblings) || sameIn(kTheirs, siblings))
                    continue;
                for (const int m : siblings) {
                    if (placedAs(kOurs, m))
                        continue;
                    conflict(NetworkConflict::kNameClash, m, "node ", "",
                             " would share the name " + quoted(name) + " with a sibling; theirs' change left out");
                    revertToOurs(m);
                    repaired = true;
                }
            }
        }
        return repaired;
    }

    bool placedAs(int version, int m) const
    {
        const MergedNode& node = m_nodes[at(m)];
        const NodeImage* own = sideNode(node, version);
        return own && own->name == node.value.name && mergedOf(version, own->parent) == node.value.parent;
    }

    bool sameIn(int version, const std::vector<int>& siblings) const
    {
        for (const int m : siblings)
            if (!placedAs(version, m))
                return false;
        return true;
    }

    // Decides which ports of a live node stay, then their order.
    void settlePorts(int m, int role)
    {
        MergedNode& node = m_nodes[at(m)];
        std::vector<MergedPort>& ports = node.ports[at(role)];
        const bool inner = role >= static_cast<int>(PortListRole::InnerInputs);
        for (MergedPort& port : ports) {
            if (inner && !node.value.isCompound) {
                port.alive = false;
                continue;
            }
            if (port.at[kBase] < 0)
                continue;
            const bool oursHas = node.at[kOurs] < 0 || port.at[kOurs] >= 0;
            const bool theirsHas = node.at[kTheirs] < 0 || port.at[kTheirs] >= 0;
            if (oursHas && theirsHas)
                continue;
            port.alive = false;
            if (!oursHas && theirsHas && portChanged(node, role, port, kTheirs))
                conflict(NetworkConflict::kRemovedByOurs, m, portWord(role) + ' ', '.' + port.value.name,
                         " was removed in ours and changed in theirs; left removed");
            if (oursHas && !theirsHas && portChanged(node, role, port, kOurs)) {
                port.alive = true;
                conflict(NetworkConflict::kRemovedByTheirs, m, portWord(role) + ' ', '.' + port.value.name,
                         " was removed in theirs and changed in ours; kept");
            }
        }
    }

    // A compound node's port and the inner port at its position in the base
    // stay or go together: where one of them was kept, so is the other.
    static void keepPairsTogether(MergedNode& node)
    {
        if (!node.value.isCompound)
            return;
        for (const auto& [outer, inner] : {std::pair(PortListRole::Inputs, PortListRole::InnerInputs),
                                           std::pair(PortListRole::Outputs, PortListRole::InnerOutputs)}) {
            std::vector<MergedPort>& outers = node.ports[static_cast<std::size_t>(outer)];
            std::vector<MergedPort>& inners = node.ports[static_cast<std::size_t>(inner)];
            // The base's ports come first in each merged list, in base order.
            for (std::size_t i = 0; i < outers.size() && i < inners.size(); ++i) {
                if (outers[i].at[kBase] != static_cast<int>(i) || inners[i].at[kBase] != static_cast<int>(i))
                    break;
                const bool kept = outers[i].alive || inners[i].alive;
                outers[i].alive = inners[i].alive = kept;
            }
        }
    }

    void orderPorts(int m, int role)
    {
        MergedNode& node = m_nodes[at(m)];
        std::vector<MergedPort>& ports = node.ports[at(role)];
        std::array<std::vector<int>, 3> orders;
        for (int version = 0; version < 3; ++version) {
            const int side = node.at[at(version)] >= 0 ? version : kBase;
            for (const int item : node.portOf[at(role)][at(side)])
                orders[at(version)].push_back(item);
        }
        const MergedOrder order = mergeOrder(
            orders[kBase], orders[kOurs], orders[kTheirs], [&](int item) { return ports[at(item)].alive; },
            [&](int a, int b) { return ports[at(a)].value.name < ports[at(b)].value.name; });
        if (order.reordered)
            conflict(NetworkConflict::kBothChanged, m, "order of the " + portWord(role) + "s of node ", "",
                     " was changed by both sides, differently; kept ours");
        for (const int item : order.misplaced)
            conflict(NetworkConflict::kBothChanged, m, "position of " + portWord(role) + ' ',
                     '.' + ports[at(item)].value.name, " was changed by both sides, differently; kept ours");
        node.portOrder[at(role)] = order.items;
    }

    bool portChanged(const MergedNode& node, int role, const MergedPort& port, int side) const
    {
        if (node.at[at(side)] < 0)
            return false; // a side without the node changed none of its ports
        const PortImage& base = m_images[kBase]->nodes[at(node.at[kBase])].ports[at(role)][at(port.at[kBase])];
        const PortImage& own = m_images[at(side)]->nodes[at(node.at[at(side)])].ports[at(role)][at(port.at[at(side)])];
        return own != base || port.connectionsChanged[at(side)];
    }

    void orderChildren()
    {
        std::vector<std::array<std::vector<int>, 3>> orders(m_nodes.size());
        for (int version = 0; version < 3; ++version) {
            const NetworkImage& image = *m_images[at(version)];
            for (std::size_t i = 0; i < image.nodes.size(); ++i)
                for (const int child : image.nodes[i].children)
                    orders[at(mergedOf(version, static_cast<int>(i)))][at(version)].push_back(
                        mergedOf(version, child));
        }
        for (std::size_t m = 0; m < m_nodes.size(); ++m) {
            MergedNode& node = m_nodes[m];
            if (!node.alive || !node.value.isCompound)
                continue;
            std::array<std::vector<int>, 3>& order = orders[m];
            for (const int side : {kOurs, kTheirs})
                if (node.at[at(side)] < 0)
                    order[at(side)] = order[kBase];
            const int parent = static_cast<int>(m);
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
    void placeStragglers()
    {
        std::vector<bool> placed(m_nodes.size(), false);
        placed[0] = true;
        for (const MergedNode& node : m_nodes)
            if (node.alive)
                for (const int child : node.children)
                    placed[at(child)] = true;
        for (std::size_t m = 0; m < m_nodes.size(); ++m)
            if (m_nodes[m].alive && !placed[m])
                m_nodes[at(m_nodes[m].value.parent)].children.push_back(static_cast<int>(m));
    }

    MergedImage build()
    {
        placeStragglers();
        MergedImage result;
        NetworkImage& image = result.image;
        std::vector<int> resultOf(m_nodes.size(), -1);
        std::vector<std::pair<int, int>> pending{{0, -1}};
        while (!pending.empty()) {
            const auto [m, parent] = pending.back();
            pending.pop_back();
            const int index = static_cast<int>(image.nodes.size());
            resultOf[at(m)] = index;
            MergedNode& node = m_nodes[at(m)];
            image.nodes.push_back(node.value);
            NodeImage& out = image.nodes.back();
            out.parent = parent;
            out.children.clear();
            if (parent >= 0)
                image.nodes[at(parent)].children.push_back(index);
            for (int role = 0; role < 4; ++role) {
                PortImages& ports = out.ports[at(role)];
                ports.clear();
                for (const int item : node.portOrder[at(role)]) {
                    node.ports[at(role)][at(item)].resultIndex = static_cast<int>(ports.size());
                    ports.push_back(node.ports[at(role)][at(item)].value);
                }
            }
            if (!node.value.isCompound)
                out.compoundMetadata.clear();
            for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
                pending.emplace_back(*child, index);
        }
        std::string problem;
        image.indexIds(&problem);
        buildConnections(result, resultOf);
        finishConflicts(result, resultOf);
        return result;
    }

    void buildConnections(MergedImage& result, const std::vector<int>& resultOf)
    {
        std::vector<std::pair<ConnectionImage, int>> theirsExtra;
        for (const ConnectionCounts& connection : m_connections) {
            const Merged3<int> count = merge3(connection.count[kBase], connection.count[kOurs], connection.count[kTheirs]);
            ConnectionImage ends;
            if (!resolve(connection.ends.from, resultOf, &ends.from) || !resolve(connection.ends.to, resultOf, &ends.to))
                continue;
            if (count.conflict)
                conflict(NetworkConflict::kBothChanged, connection.ends.from.node, "connections of ", "",
                         " to [" + nodeIdOf(connection.ends.to.node) + "] were changed by both sides, differently; kept ours");
            const int ours = std::min(count.value, connection.count[kOurs]);
            for (int k = 0; k < ours; ++k)
                result.image.connections.push_back(ends);
            if (count.value > ours)
                theirsExtra.emplace_back(ends, count.value - ours);
        }
        result.oursConnections = result.image.connections.size();
        for (const auto& [ends, times] : theirsExtra)
            for (int k = 0; k < times; ++k)
                result.image.connections.push_back(ends);
    }

    bool resolve(const PortRef& ref, const std::vector<int>& resultOf, PortRef* out) const
    {
        const int node = resultOf[at(ref.node)];
        const int index = port(ref).resultIndex;
        if (node < 0 || index < 0)
            return false;
        *out = PortRef{node, ref.role, index};
        return true;
    }

    // Where the conflict's node is in the merged network, or else in the side that still has it.
    std::string pathOf(int m, const std::vector<int>& resultOf, const NetworkImage& merged) const
    {
        if (resultOf[at(m)] >= 0)
            return merged.pathOf(resultOf[at(m)]);
        for (const int version : {kOurs, kTheirs, kBase})
            if (m_nodes[at(m)].at[at(version)] >= 0)
                return m_images[at(version)]->pathOf(m_nodes[at(m)].at[at(version)]);
        return std::string();
    }

    void finishConflicts(MergedImage& result, const std::vector<int>& resultOf)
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
                record.line = "conflict: " + pending.lead + ChangeText::escaped(record.path + pending.suffix) + " [" +
                              record.nodeId + "]" + pending.tail;
                result.conflicts.push_back(std::move(record));
            }
        }
    }

    std::string nodeIdOf(int m) const
    {
        for (const int version : {kOurs, kTheirs, kBase})
            if (m_nodes[at(m)].at[at(version)] >= 0)
                return m_images[at(version)]->nodes[at(m_nodes[at(m)].at[at(version)])].id.data();
        return std::string();
    }

    std::array<const NetworkImage*, 3> m_images;
    std::array<std::vector<int>, 3> m_mergedOf;
    std::vector<MergedNode> m_nodes;
    std::vector<std::vector<PendingConflict>> m_pending;
    std::vector<ConnectionCounts> m_connections;
    FlatIndex<ConnectionKey, ConnectionKeyHash> m_connectionIndex;
};

} // namespace

MergedImage mergeImages(const NetworkImage& base, const NetworkImage& ours, const NetworkImage& theirs)
{
    return Merger(base, ours, theirs).run();
}

} // namespace Quorl
