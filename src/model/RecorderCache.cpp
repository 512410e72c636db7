// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/RecorderCache.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>

namespace Quorl {

namespace {

// The owner of the compound `node` stands in, or null at the top.
const Node* ownerAbove(const Node& node)
{
    const AddRefWrapper<Compound> parent = node.getParentCompound();
    // The owner holds its compound, so it outlives the handle.
    return parent ? parent->getAsNode().get() : nullptr;
}

} // namespace

RecorderCache::Entry& RecorderCache::entryOf(const Node& owner, WatchedAt watchedAt)
{
    m_walked.clear();
    Entry* above = nullptr;
    EditRecorder* recorder = nullptr;
    for (const Node* node = &owner; node; node = ownerAbove(*node)) {
        const auto known = m_entries.find(node);
        if (known != m_entries.end()) {
            above = &known->second;
            recorder = above->recorder;
            break;
        }
        m_walked.push_back(node);
        recorder = watchedAt(node);
        if (recorder)
            break;
    }
    // Filed from the top down, each under the one above it; the last is `owner`'s.
    for (auto node = m_walked.rbegin(); node != m_walked.rend(); ++node) {
        Entry& entry =
            m_entries.emplace(*node, Entry{*node, recorder, nullptr, nullptr, nullptr, nullptr}).first->second;
        link(entry, above);
        above = &entry;
    }
    return *above;
}

void RecorderCache::moving(const Node& node, const Compound* compound, WatchedAt watchedAt)
{
    const auto found = m_entries.find(&node);
    if (found == m_entries.end() || watchedAt(&node))
        return;
    Entry& entry = found->second;
    const Node* const owner = compound ? compound->getAsNode().get() : nullptr;
    Entry* const above = owner ? &entryOf(*owner, watchedAt) : nullptr;
    if ((above ? above->recorder : nullptr) != entry.recorder) {
        forget(node);
        return;
    }
    unlink(entry);
    link(entry, above);
}

void RecorderCache::link(Entry& entry, Entry* above)
{
    if (!above)
        return;
    entry.above = above;
    entry.next = above->firstBelow;
    if (entry.next)
        entry.next->previous = &entry;
    above->firstBelow = &entry;
}

void RecorderCache::unlink(Entry& entry)
{
    if (entry.previous)
        entry.previous->next = entry.next;
    else if (entry.above)
        entry.above->firstBelow = entry.next;
    if (entry.next)
        entry.next->previous = entry.previous;
    entry.above = nullptr;
    entry.previous = nullptr;
    entry.next = nullptr;
}

void RecorderCache::forget(const Node& node)
{
    const auto found = m_entries.find(&node);
    if (found == m_entries.end())
        return;
    Entry* const top = &found->second;
    unlink(*top);
    // Lowest entries first, with no stack, however deep the entries go: an
    // entry without entries below it goes, and its next sibling, or else the
    // entry above, which may have none below it left, comes next.
    Entry* entry = top;
    for (;;) {
        while (entry->firstBelow)
            entry = entry->firstBelow;
        Entry* const following = entry->next ? entry->next : entry->above;
        unlink(*entry);
        const bool last = entry == top;
        const Node* const key = entry->node;
        m_entries.erase(key);
        if (last)
            return;
        entry = following;
    }
}

void RecorderCache::clear()
{
    std::unordered_map<const Node*, Entry>().swap(m_entries);
    std::vector<const Node*>().swap(m_walked);
}

} // namespace Quorl
