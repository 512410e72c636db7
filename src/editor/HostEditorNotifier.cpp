// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/HostEditorNotifier.h>

#include "editor/ConnectionEnds.h"
#include "editor/HostEditorImpl.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

// One delivery in progress. Its cursor is the position of the next editor to
// call; removals before it pull it back, so no editor is skipped or repeated.
struct Delivery {
    std::size_t next = 0;
    // Cleared by the notifier's destructor: a callback may destroy the notifier.
    bool notifierAlive = true;
};

struct EditorList {
    // Registered editors, in order of registration, each at most once.
    std::vector<HostEditor*> editors;
    // Deliveries in progress; a callback may start another on the same notifier.
    std::vector<Delivery*> deliveries;
};

// Calls `call` on every editor in order, re-reading the list before each step,
// so editors registered meanwhile are called too and removed ones are not.
template <class Call>
void deliver(EditorList& list, const Call& call)
{
    Delivery delivery;
    list.deliveries.push_back(&delivery);
    while (delivery.notifierAlive && delivery.next < list.editors.size()) {
        HostEditor* editor = list.editors[delivery.next];
        ++delivery.next;
        call(*editor);
    }
    if (delivery.notifierAlive)
        list.deliveries.erase(std::find(list.deliveries.begin(), list.deliveries.end(), &delivery));
}

void eraseFirst(std::vector<HostEditorNotifier*>& notifiers, HostEditorNotifier* notifier)
{
    const auto found = std::find(notifiers.begin(), notifiers.end(), notifier);
    if (found != notifiers.end())
        notifiers.erase(found);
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
    for (HostEditor* editor : m_impl->editors) {
        if (!editor->m_impl->beingDestroyed)
            eraseFirst(editor->m_impl->notifiers, this);
    }
    delete m_impl;
}

void HostEditorNotifier::registerEditor(HostEditor* editor)
{
    if (!editor)
        return;
    if (!m_impl)
        m_impl = new Impl;
    std::vector<HostEditor*>& editors = m_impl->editors;
    if (std::find(editors.begin(), editors.end(), editor) != editors.end())
        return;
    editors.push_back(editor);
    editor->m_impl->notifiers.push_back(this);
}

void HostEditorNotifier::unregisterEditor(HostEditor* editor)
{
    if (!m_impl)
        return;
    std::vector<HostEditor*>& editors = m_impl->editors;
    const auto found = std::find(editors.begin(), editors.end(), editor);
    if (found == editors.end())
        return;
    const auto position = static_cast<std::size_t>(found - editors.begin());
    editors.erase(found);
    for (Delivery* delivery : m_impl->deliveries) {
        if (position < delivery->next)
            --delivery->next;
    }
    if (!editor->m_impl->beingDestroyed)
        eraseFirst(editor->m_impl->notifiers, this);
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

} // namespace Quorl
