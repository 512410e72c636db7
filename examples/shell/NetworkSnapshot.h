// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_NETWORKSNAPSHOT_H
#define QUORL_SHELL_NETWORKSNAPSHOT_H

#include <quorl/AddRefWrapper.h>

#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Quorl {
class Compound;
class Container;
class HostEditor;
class Node;
class Port;
} // namespace Quorl

namespace QuorlShell {

/// What a document's network looks like at one moment, as far as editors care:
/// the nodes of every compound with their names, the compound ports and the
/// connections. The library sends no notifications, so the shell takes a
/// snapshot before and after each edit and has the nodes concerned notify
/// their editors of the differences; this works alike for direct edits, the
/// library's commands, and their undo and redo. A snapshot holds handles, so
/// nothing it names goes away, or has its address reused, while it lives.
class NetworkSnapshot {
public:
    explicit NetworkSnapshot(Quorl::Container& document);
    ~NetworkSnapshot();
    NetworkSnapshot(const NetworkSnapshot&) = delete;
    NetworkSnapshot& operator=(const NetworkSnapshot&) = delete;

    /// Registers `editor` with every node of the network (again, which changes nothing).
    void registerEditor(Quorl::HostEditor& editor) const;

    /// Calls the notify operations for every change from `before` to this snapshot:
    /// removals first, then renames, then additions. Every change is announced
    /// by the owner node of the compound it happens in, so an editor that shows
    /// one compound registers with that compound's node. A node or connection
    /// that moved to another compound is removed from the one and added to the other.
    void notifyChangesSince(const NetworkSnapshot& before) const;

private:
    struct NodeEntry {
        Quorl::AddRefWrapper<Quorl::Node> node;
        Quorl::AddRefWrapper<Quorl::Compound> compound; ///< where the node stands
        std::string name;
        bool isCompound;
    };
    struct CompoundPortEntry {
        Quorl::AddRefWrapper<Quorl::Port> innerPort;
        Quorl::AddRefWrapper<Quorl::Compound> compound;
        std::string name;
    };
    struct Connection {
        Quorl::AddRefWrapper<Quorl::Port> source;
        Quorl::AddRefWrapper<Quorl::Port> sink;
        Quorl::AddRefWrapper<Quorl::Compound> compound; ///< the compound the connection lies in
    };
    using ConnectionKey = std::tuple<const Quorl::Port*, const Quorl::Port*, const Quorl::Compound*>;
    static ConnectionKey keyOf(const Connection& connection);

    void capture(const Quorl::AddRefWrapper<Quorl::Compound>& compound);
    void addNode(NodeEntry entry);
    void captureSources(const Quorl::AddRefWrapper<Quorl::Port>& sink,
                        const Quorl::AddRefWrapper<Quorl::Compound>& compound);

    const NodeEntry* findNode(const Quorl::Node* node) const;
    const CompoundPortEntry* findCompoundPort(const Quorl::Port* port) const;
    bool hasConnection(const Connection& connection) const;

    // The lists keep the network's order, in which changes are announced; the
    // indexes find an entry without a search, so that comparing two snapshots
    // of a big network stays quick.
    std::vector<NodeEntry> m_nodes;
    std::vector<CompoundPortEntry> m_compoundPorts;
    std::vector<Connection> m_connections;
    std::unordered_map<const Quorl::Node*, std::size_t> m_nodeIndex;
    std::unordered_map<const Quorl::Port*, std::size_t> m_compoundPortIndex;
    std::set<ConnectionKey> m_connectionKeys;
};

} // namespace QuorlShell

#endif
