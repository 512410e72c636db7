// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DIFF_NETWORKIMAGE_H
#define QUORL_DIFF_NETWORKIMAGE_H

#include "format/FlatIndex.h"
#include "format/PortListRole.h"

#include <quorl/Metadata.h>
#include <quorl/StatusStr.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Quorl {

class Node;

/// A node id's text, null-terminated: kept in place, as a network has many.
using IdText = std::array<char, 37>;

/// Ids are random, so their first characters spread well already.
struct IdHash {
    std::uint64_t operator()(const IdText& id) const
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 8; ++i)
            value = value << 8 | static_cast<unsigned char>(id[i]);
        return spreadBits(value);
    }
};

/// Key-value pairs sorted by key, as metadata is compared.
using MetadataImage = std::vector<std::pair<std::string, MetadataValue>>;

/// The entries of `metadata`, in its order (by key).
MetadataImage imageOf(const Metadata& metadata);

/// What the diff and the merge compare of one port.
struct PortImage {
    std::string name;
    std::string dataType; ///< the data type's name; empty when it has none
    bool hasDataType = false;
    std::string defaultValue;
    bool hidden = false;
    MetadataImage metadata;

    bool operator==(const PortImage& other) const;
    bool operator!=(const PortImage& other) const { return !(*this == other); }
};

using PortImages = std::vector<PortImage>;

/// What the diff and the merge compare of one node: everything but its
/// connections, which the image keeps in one list.
struct NodeImage {
    IdText id{};
    std::string name;
    std::string type;
    int parent = -1; ///< the node whose compound holds this one, -1 for the root
    bool isCompound = false;
    std::array<PortImages, 4> ports; ///< by PortListRole; the inner lists only for a compound
    std::vector<int> children;       ///< the nodes of its compound, in list order
    MetadataImage metadata;
    MetadataImage compoundMetadata;
};

/// A port of an image: its node, list and position.
struct PortRef {
    int node = -1;
    int role = 0; ///< a PortListRole
    int index = -1;

    bool operator==(const PortRef& other) const
    {
        return node == other.node && role == other.role && index == other.index;
    }
};

/// A port as one number, for keys of connections: unique for every PortRef.
inline unsigned long long portCode(const PortRef& ref)
{
    return (static_cast<unsigned long long>(ref.node) << 33) | (static_cast<unsigned long long>(ref.role) << 31) |
           static_cast<unsigned long long>(ref.index);
}

/// A connection as a key: its two ends' port codes.
struct ConnectionKey {
    unsigned long long from = 0;
    unsigned long long to = 0;

    bool operator==(const ConnectionKey& other) const { return from == other.from && to == other.to; }
};

struct ConnectionKeyHash {
    std::size_t operator()(const ConnectionKey& key) const
    {
        return spreadBits(key.from * 0x9e3779b97f4a7c15ull ^ key.to);
    }
};

/// One connection, from its delivering end to its receiving end (between
/// two ports of one role, from the one met first in the walk).
struct ConnectionImage {
    PortRef from;
    PortRef to;
};

/// A network as plain values, nodes found by id: the common ground of the
/// diff and the merge, which compare and combine images and build a network
/// from one (NetworkImageBuilder).
struct NetworkImage {
    std::vector<NodeImage> nodes; ///< depth first, parents before children; the root is node 0
    std::vector<ConnectionImage> connections;
    FlatIndex<IdText, IdHash> byId;

    /// The node's dotted path: its ancestors' names and its own, joined by ".".
    std::string pathOf(int node) const;
    /// The index of the node with `id`, -1 when there is none.
    int find(const IdText& id) const;
    /// Fills `byId` from the nodes; false, naming both nodes in `problem`, when two share an id.
    bool indexIds(std::string* problem);
};

/// Reads the network below `root` into `image`. Fails, naming both paths,
/// when two nodes share an id; connections to ports outside the network are
/// left out.
StatusStr captureNetwork(Node& root, NetworkImage& image);

/// The ports of two versions of one list paired up: first by name (the k-th
/// port of a name with the k-th of that name), then the remaining ones that
/// stand at the same position, as renamed. -1 where a port has no partner.
struct PortPairing {
    std::vector<int> newOfOld;
    std::vector<int> oldOfNew;
};
PortPairing pairPorts(const PortImages& before, const PortImages& after);

/// The positions of `sequence` that keep their order: a longest increasing
/// subsequence of it, marked true. Entries not marked count as moved.
std::vector<bool> keptInOrder(const std::vector<int>& sequence);

} // namespace Quorl

#endif
