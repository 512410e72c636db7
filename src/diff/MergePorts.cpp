// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "diff/Merger.h"

#include "diff/OrderMerge.h"

#include <unordered_map>
#include <utility>

namespace Quorl::Merging {

// The ports of one list: the base's, then those both sides added under
// one name (taken as one port), then those of one side only.
void Merger::collectPorts(int m, int role)
{
    // Lines up one port list across the versions. Each merged port holds its index in base, ours
    // and theirs, with -1 where it is missing, and the slots hold the way back. Values are merged
    // at the end, when the pairing is complete.
    MergedNode& node = m_nodes[at(m)];
    std::array<const PortImages*, 3> lists{};
    for (int version = 0; version < 3; ++version) {
        const NodeImage* own = sideNode(node, version);
        // Null says that the version lacks the node, which differs from a node whose list is
        // empty: just the latter can have removed ports.
        lists[at(version)] = own ? &own->ports[at(role)] : nullptr;
    }
    std::vector<MergedPort>& ports = node.ports[at(role)];
    // The slots are written along with the record, so that connections, the orders and the search
    // for unpaired ports below can find the merged port of a version's port.
    auto add = [&](int b, int o, int t) {
        MergedPort port;
        port.at = {b, o, t};
        const int index = static_cast<int>(ports.size());
        for (int version = 0; version < 3; ++version)
            if (port.at[at(version)] >= 0)
                portSlots(version, node.at[at(version)], role)[port.at[at(version)]] = index;
        ports.push_back(port);
    };
    // An added node has no base list; against an empty one, its ports count as new.
    static const PortImages kNone;
    const PortImages& base = lists[kBase] ? *lists[kBase] : kNone;
    // The pairing of an absent side stays empty, so its arrays are read only after a check of
    // lists.
    std::array<PortPairing, 3> pairings;
    for (const int side : {kOurs, kTheirs}) {
        if (lists[at(side)])
            pairings[at(side)] = pairPorts(base, *lists[at(side)]);
    }
    // Going first gives a base port the same index in the merged list as in the base, which
    // keepPairsTogether depends on.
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
            // Ours' new ports enter in ours' order, with -1 for theirs where no partner is left.
            add(-1, static_cast<int>(j), partner);
        }
    }
    if (lists[kTheirs])
        for (std::size_t j = 0; j < lists[kTheirs]->size(); ++j)
            if (pairings[kTheirs].oldOfNew[j] < 0 && portSlots(kTheirs, node.at[kTheirs], role)[j] < 0)
                add(-1, -1, static_cast<int>(j));
    // Merging waits until the vector has stopped growing, because mergePort works on references
    // into it.
    for (MergedPort& port : ports)
        mergePort(m, role, port, lists);
}

void Merger::mergePort(int m, int role, MergedPort& port, const std::array<const PortImages*, 3>& lists)
{
    auto image = [&](int version) -> const PortImage* {
        return port.at[at(version)] < 0 ? nullptr : &(*lists[at(version)])[at(port.at[at(version)])];
    };
    const PortImage* base = image(kBase);
    // A side without the node keeps the base's port; one without the port removed it.
    const PortImage* ours = lists[kOurs] ? image(kOurs) : base;
    const PortImage* theirs = lists[kTheirs] ? image(kTheirs) : base;
    // The port was added or removed somewhere, so there are not three values to merge. Removed
    // ports get a value too, since settlePorts names them in its conflicts; the base's serves when
    // both sides dropped the port.
    if (!base || !ours || !theirs) {
        port.value = ours ? *ours : theirs ? *theirs : *base;
        if (!base && ours && theirs && *ours != *theirs)
            conflict(NetworkConflict::kBothChanged, m, portWord(role) + ' ', '.' + ours->name,
                     " was added by both sides, differently; kept ours");
        return;
    }
    const std::string suffix = '.' + ours->name;
    const std::string word = portWord(role) + ' ';
    // Fields merge independently, so a rename in ours and a new default in theirs both reach the
    // result without a conflict.
    const Merged3<std::string> name = merge3(base->name, ours->name, theirs->name);
    if (name.conflict)
        bothChanged(m, "name of " + word, '.' + base->name, ours->name, theirs->name);
    // No data type is an empty optional and merges like a value. If the base and theirs have a
    // type and ours dropped it, the result has none, and hasDataType becomes false below.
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

std::string Merger::portWord(int role)
{
    return ChangeText::portWord(portListKey(static_cast<PortListRole>(role)));
}

// Decides which ports of a live node stay, then their order.
void Merger::settlePorts(int m, int role)
{
    MergedNode& node = m_nodes[at(m)];
    std::vector<MergedPort>& ports = node.ports[at(role)];
    // Relies on the enum placing both inner roles after the outer ones.
    const bool inner = role >= static_cast<int>(PortListRole::InnerInputs);
    for (MergedPort& port : ports) {
        // Once the merged node is no compound, its inner ports go without a conflict of their own.
        if (inner && !node.value.isCompound) {
            port.alive = false;
            continue;
        }
        // A port without a base was added, so no side can have removed it.
        if (port.at[kBase] < 0)
            continue;
        // A side without the whole node did not remove this port in particular, so it counts as
        // having it.
        const bool oursHas = node.at[kOurs] < 0 || port.at[kOurs] >= 0;
        const bool theirsHas = node.at[kTheirs] < 0 || port.at[kTheirs] >= 0;
        if (oursHas && theirsHas)
            continue;
        // Dead unless ours changed what theirs removed. If both sides removed the port, or the
        // other side left it as it was, it goes silently.
        port.alive = false;
        if (!oursHas && theirsHas && portChanged(node, role, port, kTheirs))
            conflict(NetworkConflict::kRemovedByOurs, m, portWord(role) + ' ', '.' + port.value.name,
                     " was removed in ours and changed in theirs; left removed");
        // Ours wins here as well: the port it changed comes back to life, while one that ours
        // removed above stays removed despite theirs' change.
        if (oursHas && !theirsHas && portChanged(node, role, port, kOurs)) {
            port.alive = true;
            conflict(NetworkConflict::kRemovedByTheirs, m, portWord(role) + ' ', '.' + port.value.name,
                     " was removed in theirs and changed in ours; kept");
        }
    }
}

// A compound node's port and the inner port at its position in the base
// stay or go together: where one of them was kept, so is the other.
void Merger::keepPairsTogether(MergedNode& node)
{
    if (!node.value.isCompound)
        return;
    for (const auto& [outer, inner] : {std::pair(PortListRole::Inputs, PortListRole::InnerInputs),
                                       std::pair(PortListRole::Outputs, PortListRole::InnerOutputs)}) {
        std::vector<MergedPort>& outers = node.ports[static_cast<std::size_t>(outer)];
        std::vector<MergedPort>& inners = node.ports[static_cast<std::size_t>(inner)];
        // The base's ports come first in each merged list, in base order.
        for (std::size_t i = 0; i < outers.size() && i < inners.size(); ++i) {
            // The first position that does not hold the matching base port ends the pairing. Ports
            // added later have no base index and are left as settlePorts decided.
            if (outers[i].at[kBase] != static_cast<int>(i) || inners[i].at[kBase] != static_cast<int>(i))
                break;
            // If the outer port at position 1 was removed but its inner port was kept because of a
            // change, both live. Two dead ports stay dead.
            const bool kept = outers[i].alive || inners[i].alive;
            outers[i].alive = inners[i].alive = kept;
        }
    }
}

void Merger::orderPorts(int m, int role)
{
    MergedNode& node = m_nodes[at(m)];
    std::vector<MergedPort>& ports = node.ports[at(role)];
    std::array<std::vector<int>, 3> orders;
    for (int version = 0; version < 3; ++version) {
        // A side without the node takes the base's list, so it adds no reordering of its own.
        const int side = node.at[at(version)] >= 0 ? version : kBase;
        if (node.at[at(side)] < 0)
            continue; // an added node has no base list
        // The slots of one list lie side by side, so this slice is the version's order written in
        // merged port indices.
        const int* slots = portSlots(side, node.at[at(side)], role);
        const std::size_t count = m_images[at(side)]->nodes[at(node.at[at(side)])].ports[at(role)].size();
        orders[at(version)].assign(slots, slots + count);
    }
    // Dead ports are filtered out by the first function, which is why settlePorts and
    // keepPairsTogether must have run; the second compares merged names.
    const MergedOrder order = mergeOrder(
        orders[kBase], orders[kOurs], orders[kTheirs], [&](int item) { return ports[at(item)].alive; },
        [&](int a, int b) { return ports[at(a)].value.name < ports[at(b)].value.name; });
    if (order.reordered)
        conflict(NetworkConflict::kBothChanged, m, "order of the " + portWord(role) + "s of node ", "",
                 " was changed by both sides, differently; kept ours");
    for (const int item : order.misplaced)
        conflict(NetworkConflict::kBothChanged, m, "position of " + portWord(role) + ' ',
                 '.' + ports[at(item)].value.name, " was changed by both sides, differently; kept ours");
    // The items are indices into node.ports for this role, and build() writes the ports in this
    // order.
    node.portOrder[at(role)] = order.items;
}

bool Merger::portChanged(const MergedNode& node, int role, const MergedPort& port, int side) const
{
    if (node.at[at(side)] < 0)
        return false; // a side without the node changed none of its ports
    // The port must exist in the base and, if the side has the node, in that side too. settlePorts
    // asks only in that case.
    const PortImage& base = m_images[kBase]->nodes[at(node.at[kBase])].ports[at(role)][at(port.at[kBase])];
    const PortImage& own = m_images[at(side)]->nodes[at(node.at[at(side)])].ports[at(role)][at(port.at[at(side)])];
    // Connections are kept outside the port image, so a rewired but otherwise equal port is
    // recognised by its flag alone.
    return own != base || port.connectionsChanged[at(side)];
}

} // namespace Quorl::Merging
