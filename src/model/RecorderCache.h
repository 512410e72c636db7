// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_RECORDERCACHE_H
#define QUORL_RECORDERCACHE_H

#include <unordered_map>
#include <vector>

namespace Quorl {

class Compound;
class EditRecorder;
class Node;

/// Which recorder covers a node that owns a compound: the innermost watched
/// node on its chain of owners, itself included. What a search walking up the
/// chain finds is kept for every node it passed, so the next change below any
/// of them costs one look-up, whatever the depth.
///
/// What is kept for a node rests on the chain above it, so each entry is
/// filed under the entry of the owner one level up. A walk stops at a watched
/// node, whose entry is filed under nothing: all the entries filed under one
/// another have one recorder, that of the watched node at their top, or none
/// at the top of a network. A node that moves to where the same recorder covers it (collapse, expand,
/// their undo) takes its entries along in one step. When it moves where
/// another recorder covers it, goes, or starts or stops being watched, its
/// entry goes with everything filed under it: every entry was made by one
/// step of a walk, so forgetting costs no more than the walks did, and an
/// entry forgotten is made again by the next change below it.
class RecorderCache {
public:
    /// The recorder watching exactly `node`, or null.
    using WatchedAt = EditRecorder* (*)(const Node* node);

    /// The recorder covering `owner`, null when none does. Walks up only
    /// through owners not known yet.
    EditRecorder* recorderOf(const Node& owner, WatchedAt watchedAt) { return entryOf(owner, watchedAt).recorder; }
    /// `node` is about to stand in `compound`, or in none: what is kept for it
    /// and below it moves along, or is forgotten if another recorder covers it there.
    void moving(const Node& node, const Compound* compound, WatchedAt watchedAt);
    /// Forgets what is kept for `node` and for everything below it.
    void forget(const Node& node);
    /// Forgets everything, and gives the memory back.
    void clear();
    bool empty() const { return m_entries.empty(); }

private:
    struct Entry {
        const Node* node;
        EditRecorder* recorder;
        // The entry of the owner one level up; null for a watched node, which
        // nothing above can change, and at the top of a network.
        Entry* above;
        // The entries filed under this one, linked through their siblings.
        Entry* firstBelow;
        Entry* previous;
        Entry* next;
    };

    Entry& entryOf(const Node& owner, WatchedAt watchedAt);
    // Files `entry`, filed under nothing, under `above` (null: leaves it so).
    static void link(Entry& entry, Entry* above);
    // Takes `entry` out from under the one above it, with what is filed under it.
    static void unlink(Entry& entry);

    std::unordered_map<const Node*, Entry> m_entries;
    // The owners a walk passed and found nothing kept for, lowest first.
    std::vector<const Node*> m_walked;
};

} // namespace Quorl

#endif
