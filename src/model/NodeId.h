// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NODEID_H
#define QUORL_NODEID_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace Quorl {

/// A node's identity: 128 bits, shown as a UUID text of 36 characters
/// ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lowercase hexadecimal). A node
/// holds these 16 bytes and nothing more, so an id costs the same in every node.
struct NodeId {
    /// The text's first 16 hexadecimal digits and its last 16.
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    /// Characters of the text, without the terminating null.
    static constexpr std::size_t kTextLength = 36;

    /// A random id of RFC 4122 version 4 from a generator seeded from
    /// std::random_device at the first id (again in a forked child).
    static NodeId random();
    /// The id written as `text`, if it is the canonical lowercase form: 36
    /// characters, hyphens at positions 8, 13, 18 and 23, hexadecimal digits
    /// 0-9 and a-f elsewhere. Any version and variant is taken.
    static std::optional<NodeId> parse(const char* text);
    /// Writes the 36 characters and a terminating null to `text`.
    void format(char* text) const;

    bool operator==(const NodeId& other) const { return high == other.high && low == other.low; }
    bool operator!=(const NodeId& other) const { return !(*this == other); }
};

/// Hashes the random bits as they are.
struct NodeIdHash {
    std::size_t operator()(const NodeId& id) const { return static_cast<std::size_t>(id.high ^ id.low); }
};

} // namespace Quorl

#endif
