// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/HostEditorNotifier.h>

#include "editor/ConnectionEnds.h"
#include "editor/HostEditorImpl.h"
#include "foundation/RecordPool.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

// One delivery in progress. Its cursor is the position of the next entry to
// call; removals leave gaps rather than moving entries, so it stays valid.
struct Delivery {
    std::size_t next = 0;
    // Cleared by the notifier's destructor: a callback may destroy the notifier.
    bool notifierAlive = true;
};

} // namespace

struct EditorList {
    // Registrations in order of registration, one per editor; null where one
    // ended. The gaps are closed while no delivery is in progress.
    std::vector<Registration*> entries;
    std::size_t live = 0;
    // Deliveries in progress; a callback may start another on the same notifier.
    std::vector<Delivery*> deliveries;

    // Closes the gaps once they outnumber the registrations: O(1) amortised
    // per ended registration, and never under a delivery's cursor.
    void closeGaps()
    {
        if (!deliveries.empty() || entries.size() - live <= live)
            return;
        std::size_t kept = 0;
        for (Registration* registration : entries) {
            if (!registration)
                continue;
            registration->inList = kept;
            entries[kept++] = registration;
        }
        entries.resize(kept);
    }
};

namespace {

// Takes `registration` out of its editor's list and frees it.
void leaveEditor(Registration* registration) noexcept
{
    std::vector<Registration*>& mine = registration->side->registrations;
    Registration* last = mine.back();
    mine[registration->inEditor] = last;
    last->inEditor = registration->inEditor;
    mine.pop_back();
    deleteRecord(registration);
}

} // namespace

void endRegistration(Registration* registration) noexcept
{
    EditorList& list = *registration->list;
    list.entries[registration->inList] = nullptr;
    --list.live;
    list.closeGaps();
    leaveEditor(registration);
}

namespace {

// Calls `call` on every editor in order, re-reading the list before each step,
// so editors registered meanwhile are called too and removed ones are not.
template <class Call>
void deliver(EditorList& list, const Call& call)
{
    Delivery delivery;
    list.deliveries.push_back(&delivery);
    while (delivery.notifierAlive && delivery.next < list.entries.size()) {
        Registration* registration = list.entries[delivery.next];
        ++delivery.next;
        if (registration)
            call(*registration->editor);
    }
    if (!delivery.notifierAlive)
        return;
    list.deliveries.erase(std::find(list.deliveries.begin(), list.deliveries.end(), &delivery));
    list.closeGaps();
}

// The registration of `editor` with `list`, or null. It is looked for on the
// shorter side: a node has few editors, and an editor watching many nodes
// finds the one it is leaving at the end of its own list when it goes.
Registration* findRegistration(const EditorList& list, const HostEditor& editor, const EditorSide& side)
{
    const std::vector<Registration*>& mine = side.registrations;
    if (mine.size() <= list.live) {
        const auto found = std::find_if(mine.rbegin(), mine.rend(), [&list](const Registration* registration) {
            return registration->list == &list;
        });
        return found == mine.rend() ? nullptr : *found;
    }
    const auto found =
        std::find_if(list.entries.begin(), list.entries.end(), [&editor](const Registration* registration) {
            return registration && registration->editor == &editor;
        });
    return found == list.entries.end() ? nullptr : *found;
}

} // namespace

struct HostEditorNotifier::Impl : EditorList {};

namespace {

// A notifier without a record has no editor to call.
template <class Call>
void deliver(EditorList* list, const Call& call)
{
    if (list)
        deliver(*list, call);
}

} // namespace

// Most nodes never have an editor: the record is made at the first registration.
HostEditorNotifier::HostEditorNotifier() : m_impl(nullptr) {}

HostEditorNotifier::~HostEditorNotifier()
{
    if (!m_impl)
        return;
    for (Delivery* delivery : m_impl->deliveries)
        delivery->notifierAlive = false;
    for (Registration* registration : m_impl->entries) {
        if (registration)
            leaveEditor(registration);
    }
    delete m_impl;
}

void HostEditorNotifier::registerEditor(HostEditor* editor)
{
    if (!editor)
        return;
    if (!m_impl)
        m_impl = new Impl;
    EditorSide& side = *editor->m_impl;
    if (findRegistration(*m_impl, *editor, side))
        return;
    Registration* registration = newRecord<Registration>();
    *registration = {editor, &side, m_impl, side.registrations.size(), m_impl->entries.size()};
    m_impl->entries.push_back(registration);
    ++m_impl->live;
    side.registrations.push_back(registration);
}

void HostEditorNotifier::unregisterEditor(HostEditor* editor)
{
    if (!m_impl || !editor)
        return;
    if (Registration* registration = findRegistration(*m_impl, *editor, *editor->m_impl))
        endRegistration(registration);
}

void HostEditorNotifier::notifyConnectionChange(ECnxChangeType type, const AddRefWrapper<Port>& a,
                                                const AddRefWrapper<Port>& b)
{
    const ConnectionEnds ends(ConnectionEnds::kOutputFirst, a, b);
    deliver(m_impl, [&](HostEditor& editor) { editor.quorl_onConnectionChange(type, ends.first(), ends.second()); });
}

void HostEditorNotifier::notifyCompoundConnectionChange(ECnxChangeType type, const AddRefWrapper<Port>& a,
                                                        const AddRefWrapper<Port>& b)
{
    const ConnectionEnds ends(ConnectionEnds::kInnerPortFirst, a, b);
    deliver(m_impl,
            [&](HostEditor& editor) { editor.quorl_onCompoundConnectionChange(type, ends.first(), ends.second()); });
}

void HostEditorNotifier::notifyCompoundPortChange(ECompoundPortChangeType type, const AddRefWrapper<Port>& port)
{
    deliver(m_impl, [&](HostEditor& editor) { editor.quorl_onCompoundPortChange(type, port); });
}

void HostEditorNotifier::notifyNodeChange(ENodeChangeType type, const AddRefWrapper<Compound>& compound,
                                          const AddRefWrapper<Node>& node)
{
    deliver(m_impl, [&](HostEditor& editor) { editor.quorl_onNodeChange(type, compound, node); });
}

void HostEditorNotifier::notifyMetadataChange(EMetadataChangeType type, const Metadata& metadata, const char* key)
{
    deliver(m_impl, [&](HostEditor& editor) { editor.quorl_onMetadataChange(type, metadata, key); });
}

} // namespace Quorl
