// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkDiff.h>

#include "diff/DiffImages.h"
#include "diff/NetworkImage.h"

#include <quorl/Node.h>

#include <vector>

namespace Quorl {

// Compares two networks and keeps the resulting changes as an ordered list. compare() captures
// each network as an image, has the images diffed into records, and wraps each record in a
// NetworkChange; describe() and toJson() then join the texts of those changes in list order.
struct NetworkDiff::Impl {
    std::vector<NetworkChange> changes;
};

NetworkDiff::NetworkDiff() : m_impl(new Impl) {}

NetworkDiff::NetworkDiff(const NetworkDiff& other) : m_impl(new Impl(*other.m_impl)) {}

NetworkDiff& NetworkDiff::operator=(const NetworkDiff& other)
{
    *m_impl = *other.m_impl;
    return *this;
}

NetworkDiff::~NetworkDiff()
{
    delete m_impl;
}

StatusStr NetworkDiff::compare(const AddRefWrapper<Node>& oldRoot, const AddRefWrapper<Node>& newRoot,
                               NetworkDiff* diff)
{
    // Must come before the roots are dereferenced for the capture below.
    if (!oldRoot || !newRoot)
        return StatusStr("no network to compare");
    if (!diff)
        return StatusStr("no diff to store the changes in");
    NetworkImage before;
    NetworkImage after;
    const StatusStr readOld = captureNetwork(*oldRoot, before);
    // The prefix tells the caller which of the two networks could not be read.
    if (!readOld)
        return StatusStr(("the old network: " + std::string(readOld.getErrorString())).c_str());
    const StatusStr readNew = captureNetwork(*newRoot, after);
    if (!readNew)
        return StatusStr(("the new network: " + std::string(readNew.getErrorString())).c_str());
    std::vector<ChangeRecord> records = diffImages(before, after);
    std::vector<NetworkChange> changes(records.size());
    // Each default-made change already owns an Impl, so the record's contents can be moved
    // straight into it.
    for (std::size_t i = 0; i < records.size(); ++i)
        changes[i].m_impl->record = std::move(records[i]);
    // Stored only after both captures succeeded, so a failed compare leaves the diff's earlier
    // changes in place.
    diff->m_impl->changes = std::move(changes);
    return StatusStr();
}

bool NetworkDiff::isEmpty() const
{
    return m_impl->changes.empty();
}

int NetworkDiff::size() const
{
    return static_cast<int>(m_impl->changes.size());
}

// The index must be from 0 to size() - 1, and the reference holds only until the list is replaced.
const NetworkChange& NetworkDiff::operator[](int index) const
{
    return m_impl->changes[static_cast<std::size_t>(index)];
}

std::string NetworkDiff::describe() const
{
    std::string text;
    for (const NetworkChange& change : m_impl->changes)
        text += change.describe() + '\n';
    return text;
}

std::string NetworkDiff::toJson() const
{
    std::string text = "{\"changes\": [";
    // The first change gets a line break without a comma, later ones a comma too. With no changes
    // the result is {"changes": []} on one line.
    const char* separator = "\n  ";
    for (const NetworkChange& change : m_impl->changes) {
        text += separator + change.toJson();
        separator = ",\n  ";
    }
    text += m_impl->changes.empty() ? "]}\n" : "\n]}\n";
    return text;
}

} // namespace Quorl
