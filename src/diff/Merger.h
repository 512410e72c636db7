// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DIFF_MERGER_H
#define QUORL_DIFF_MERGER_H

#include "diff/ChangeText.h"
#include "diff/MergeImages.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The three-way merge of network images, in three steps with a file each:
// MergeImages.cpp pairs the nodes, merges what each holds and builds the
// result; MergeRepairs.cpp settles removals and the rules the merged tree must
// keep; MergePorts.cpp merges each node's port lists.
namespace Quorl::Merging {

// The three versions, as indices of the per-version arrays below.
constexpr int kBase = 0;
constexpr int kOurs = 1;
constexpr int kTheirs = 2;

inline std::size_t at(int index)
{
    return static_cast<std::size_t>(index);
}

using ChangeText::quoted;

// One value merged three ways: a side that kept the base's value takes the
// other side's; two different changes are a conflict, and ours' value wins.
template <typename T>
struct Merged3 {
    T value;
    bool fromTheirs = false;
    bool conflict = false;
};

template <typename T>
Merged3<T> merge3(const T& base, const T& ours, const T& theirs)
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
    std::array<std::vector<int>, 4> portOrder; ///< the live merged ports, in merged order
    std::vector<int> children;                 ///< merged, in merged order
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

inline std::string boolText(bool value)
{
    return value ? "true" : "false";
}

inline std::optional<std::string> typeText(const PortImage& port)
{
    return port.hasDataType ? std::optional<std::string>(port.dataType) : std::nullopt;
}

inline std::optional<std::string> textOf(const std::optional<MetadataValue>& value)
{
    return value ? std::optional<std::string>(ChangeText::metadataText(*value)) : std::nullopt;
}

inline std::string valueText(const std::optional<std::string>& value)
{
    return value ? quoted(*value) : "none";
}

// Merges three images: run() takes them through every step, in order.
class Merger {
public:
    Merger(const NetworkImage& base, const NetworkImage& ours, const NetworkImage& theirs)
        : m_images{&base, &ours, &theirs}
    {
    }

    MergedImage run();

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

    int mergedOf(int version, int index) const { return index < 0 ? -1 : m_mergedOf[at(version)][at(index)]; }

    int parentIn(const MergedNode& node, int version) const
    {
        const NodeImage* view = viewOf(node, version);
        const int side = sideNode(node, version) ? version : kBase;
        return view ? mergedOf(side, view->parent) : -1;
    }

    void collectNodes();

    void conflict(NetworkConflict::EKind kind, int node, std::string lead, std::string suffix, std::string tail,
                  std::optional<std::string> ours = std::nullopt, std::optional<std::string> theirs = std::nullopt)
    {
        m_pending[at(node)].push_back(PendingConflict{kind, node, std::move(lead), std::move(suffix), std::move(tail),
                                                      std::move(ours), std::move(theirs)});
    }

    void bothChanged(int node, const std::string& what, const std::string& suffix,
                     const std::optional<std::string>& ours, const std::optional<std::string>& theirs)
    {
        conflict(NetworkConflict::kBothChanged, node, what, suffix,
                 ": " + valueText(ours) + " in ours, " + valueText(theirs) + " in theirs; kept ours", ours, theirs);
    }

    int indexOf(const MergedNode& node) const { return static_cast<int>(&node - m_nodes.data()); }

    void mergeAttributes(MergedNode& node);

    bool sameAddition(const MergedNode& node) const
    {
        const NodeImage& o = *sideNode(node, kOurs);
        const NodeImage& t = *sideNode(node, kTheirs);
        return o.name == t.name && o.type == t.type && o.isCompound == t.isCompound && o.ports == t.ports &&
               o.metadata == t.metadata && o.compoundMetadata == t.compoundMetadata &&
               mergedOf(kOurs, o.parent) == mergedOf(kTheirs, t.parent);
    }

    // Key by key, both lists sorted by key.
    MetadataImage mergeMetadata(int node, const std::string& what, const std::string& suffix, const MetadataImage& base,
                                const MetadataImage& ours, const MetadataImage& theirs);

    // The ports of one list: the base's, then those both sides added under
    // one name (taken as one port), then those of one side only.
    void collectPorts(int m, int role);

    void mergePort(int m, int role, MergedPort& port, const std::array<const PortImages*, 3>& lists);

    static std::string portWord(int role);

    // Every version's connections in terms of merged ports, counted.
    void countConnections();

    PortRef mergedPort(int version, const PortRef& ref) const
    {
        return PortRef{mergedOf(version, ref.node), ref.role, portSlots(version, ref.node, ref.role)[ref.index]};
    }

    // Which merged port each port of a version's list became: one flat table a
    // version, so that a node costs no table of its own.
    void makePortSlots();
    int* portSlots(int version, int imageNode, int role)
    {
        return &m_portSlots[at(version)][at(m_portStarts[at(version)][at(4 * imageNode + role)])];
    }
    const int* portSlots(int version, int imageNode, int role) const
    {
        return &m_portSlots[at(version)][at(m_portStarts[at(version)][at(4 * imageNode + role)])];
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

    void findChanges(int m);

    bool removedBy(int side, int m) const { return m_nodes[at(m)].at[kBase] >= 0 && m_nodes[at(m)].at[at(side)] < 0; }

    // A side removes subtrees of the base: each is kept whole, as ours has it,
    // when the other side changed anything in it or put a node into it.
    void resolveRemovals(int side);

    // A live node needs a live compound node as its parent: theirs' moves and
    // additions into a node that is gone are left out.
    bool repairParents();

    // Leaves out theirs' rename and move of the node, or the node itself
    // where ours does not have it.
    void revertToOurs(int m);

    bool repairCompoundLoops();

    // Siblings of one name are left as they are where one side already had
    // them so; otherwise theirs' renames, moves and additions among them go.
    bool repairNameClashes();

    bool placedAs(int version, int m) const;

    bool sameIn(int version, const std::vector<int>& siblings) const;

    // Decides which ports of a live node stay, then their order.
    void settlePorts(int m, int role);

    // A compound node's port and the inner port at its position in the base
    // stay or go together: where one of them was kept, so is the other.
    static void keepPairsTogether(MergedNode& node);

    void orderPorts(int m, int role);

    bool portChanged(const MergedNode& node, int role, const MergedPort& port, int side) const;

    void orderChildren();

    // Every live node stands in its compound's order, even one no version
    // lists there (which the rules above do not make), so that none is lost.
    void placeStragglers();

    MergedImage build();

    void buildConnections(MergedImage& result, const std::vector<int>& resultOf);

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

    void finishConflicts(MergedImage& result, const std::vector<int>& resultOf);

    std::string nodeIdOf(int m) const
    {
        for (const int version : {kOurs, kTheirs, kBase})
            if (m_nodes[at(m)].at[at(version)] >= 0)
                return m_images[at(version)]->nodes[at(m_nodes[at(m)].at[at(version)])].id.data();
        return std::string();
    }

    std::array<const NetworkImage*, 3> m_images;
    std::array<std::vector<int>, 3> m_mergedOf;
    std::array<std::vector<int>, 3> m_portSlots;  ///< by version: the merged port of each port, -1 before
    std::array<std::vector<int>, 3> m_portStarts; ///< by version: where a node's list starts, at 4 * node + role
    std::vector<MergedNode> m_nodes;
    std::vector<std::vector<PendingConflict>> m_pending;
    std::vector<ConnectionCounts> m_connections;
    FlatIndex<ConnectionKey, ConnectionKeyHash> m_connectionIndex;
};

} // namespace Quorl::Merging

#endif
