// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkMerge.h>

#include "diff/ChangeText.h"
#include "diff/ConflictRecord.h"
#include "diff/ImageBuilder.h"
#include "diff/MergeImages.h"
#include "diff/NetworkImage.h"

#include <quorl/NetworkCheck.h>
#include <quorl/Node.h>

#include <vector>

namespace Quorl {

// Merges two changed versions of a network with their common base and keeps the outcome. merge()
// captures the three networks as images, combines the images, builds a new network from the
// combination and checks it. Conflicts come from two stages, the image merge and the connections
// refused while building, and end up in one list. The result is written after the last step that
// can report a failure, so a failed status leaves its earlier contents in place. The getters read
// what was stored there.
struct NetworkMerge::Impl {
    AddRefWrapper<Node> root;
    std::vector<NetworkConflict> conflicts;
};

namespace {

std::string portText(const NetworkImage& image, const PortRef& ref)
{
    const NodeImage& node = image.nodes[static_cast<std::size_t>(ref.node)];
    const std::string list = portListKey(static_cast<PortListRole>(ref.role));
    const std::string& name = node.ports[static_cast<std::size_t>(ref.role)][static_cast<std::size_t>(ref.index)].name;
    return ChangeText::portEnd(list, image.pathOf(ref.node) + '.' + name, node.id.data());
}

// The record is filed under the node of the connection's `from` end, while its line names both
// ends.
ConflictRecord refusedConnection(const NetworkImage& image, const ConnectionImage& connection, bool loop)
{
    ConflictRecord record;
    record.kind = NetworkConflict::kConnectionRefused;
    record.nodeId = image.nodes[static_cast<std::size_t>(connection.from.node)].id.data();
    record.path = image.pathOf(connection.from.node);
    record.line = "conflict: connection " + portText(image, connection.from) + " -> " + portText(image, connection.to) +
                  (loop ? " would close a loop; left out" : " was refused by the network; left out");
    return record;
}

} // namespace

NetworkMerge::NetworkMerge() : m_impl(new Impl) {}

NetworkMerge::NetworkMerge(const NetworkMerge& other) : m_impl(new Impl(*other.m_impl)) {}

// Copies the contents into the Impl this object already has, so every object goes on deleting an
// Impl of its own.
NetworkMerge& NetworkMerge::operator=(const NetworkMerge& other)
{
    *m_impl = *other.m_impl;
    return *this;
}

NetworkMerge::~NetworkMerge()
{
    delete m_impl;
}

StatusStr NetworkMerge::merge(const AddRefWrapper<Node>& base, const AddRefWrapper<Node>& ours,
                              const AddRefWrapper<Node>& theirs, NetworkFactory& factory, int flags,
                              NetworkMerge* result)
{
    if (!base || !ours || !theirs)
        return StatusStr("no network to merge");
    if (!result)
        return StatusStr("no result to store the merge in");
    NetworkImage images[3];
    const AddRefWrapper<Node>* roots[] = {&base, &ours, &theirs};
    const char* names[] = {"the base", "ours", "theirs"};
    for (int i = 0; i < 3; ++i) {
        // The position in `roots` also selects the name in `names`, so an error tells which of the
        // three networks could not be read.
        const StatusStr read = captureNetwork(**roots[i], images[i]);
        if (!read)
            return StatusStr((std::string(names[i]) + ": " + read.getErrorString()).c_str());
    }
    MergedImage merged = mergeImages(images[0], images[1], images[2]);
    // The merged image holds all the build needs; the memory of the three goes first.
    for (NetworkImage& image : images)
        image = NetworkImage();
    BuiltNetwork built;
    // Marks the first connection to check for loops. With 10 connections of which oursConnections
    // is 7, the flag gives 7, so 7 to 9 are in range; without it the start is 10, past the last
    // one.
    const std::size_t checkLoopsFrom =
        (flags & kRefuseLoops) ? merged.oursConnections : merged.image.connections.size();
    const StatusStr made = buildNetwork(merged.image, factory, checkLoopsFrom, &built);
    if (!made)
        return StatusStr(("the merged network: " + std::string(made.getErrorString())).c_str());
    // `refused` holds indexes into the merged image's connections and `loops` runs parallel to it.
    // The image must therefore keep its connection order between building and this loop.
    for (std::size_t k = 0; k < built.refused.size(); ++k)
        merged.conflicts.push_back(
            refusedConnection(merged.image, merged.image.connections[built.refused[k]], built.loops[k]));
    const StatusStr checked = checkNetwork(*built.root);
    if (!checked)
        return StatusStr(("the merged network is inconsistent: " + std::string(checked.getErrorString())).c_str());

    std::vector<NetworkConflict> conflicts(merged.conflicts.size());
    // Each conflict was default-constructed with the vector, and its record is now moved into the
    // m_impl it already has.
    for (std::size_t i = 0; i < conflicts.size(); ++i)
        conflicts[i].m_impl->record = std::move(merged.conflicts[i]);
    result->m_impl->root = built.root;
    result->m_impl->conflicts = std::move(conflicts);
    return StatusStr();
}

AddRefWrapper<Node> NetworkMerge::getRoot() const
{
    return m_impl->root;
}

// Also true for an object that no merge has been stored in, as its list starts out empty.
bool NetworkMerge::isClean() const
{
    return m_impl->conflicts.empty();
}

int NetworkMerge::getConflictCount() const
{
    return static_cast<int>(m_impl->conflicts.size());
}

// The index must lie between 0 and getConflictCount() - 1. The reference points into the stored
// list and ends with it, for example when another merge is stored here.
const NetworkConflict& NetworkMerge::getConflict(int index) const
{
    return m_impl->conflicts[static_cast<std::size_t>(index)];
}

// Every conflict's text is followed by a line break; without conflicts the result is empty.
std::string NetworkMerge::describeConflicts() const
{
    std::string text;
    for (const NetworkConflict& conflict : m_impl->conflicts)
        text += std::string(conflict.describe()) + '\n';
    return text;
}

} // namespace Quorl
