// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/EditGroup.h>

#include <quorl/Compound.h>
#include <quorl/EditJournal.h>
#include <quorl/Node.h>

#include "model/EditRecorder.h"

#include <memory>

namespace Quorl {

namespace {

// Holds a cancellable change open on a node's recorder for the group's lifetime: the constructor
// opens it, and the destructor closes it unless cancel() succeeded. A node without a recorder gets
// a journal owned by the group, made at the topmost node, which is found by climbing until a
// parent compound or its owning node is missing.
AddRefWrapper<Node> topmostOf(const AddRefWrapper<Node>& node)
{
    AddRefWrapper<Node> top = node;
    while (const AddRefWrapper<Compound> parent = top->getParentCompound()) {
        const AddRefWrapper<Node> owner = parent->getAsNode();
        if (!owner)
            break;
        top = owner;
    }
    return top;
}

} // namespace

struct EditGroup::Impl {
    // Records the network for as long as the group lives when no journal does.
    std::unique_ptr<EditJournal> own;
    EditRecorder* recorder = nullptr;
};

EditGroup::EditGroup(const AddRefWrapper<Node>& node, const char* label) : m_impl(new Impl)
{
    if (!node)
        return;
    m_impl->recorder = recorderOf(*node);
    if (!m_impl->recorder) {
        m_impl->own = std::make_unique<EditJournal>(topmostOf(node));
        m_impl->recorder = recorderOf(*node);
    }
    if (m_impl->recorder)
        m_impl->recorder->openCancellableChange(label);
}

EditGroup::~EditGroup()
{
    // Closed before m_impl goes, as that also destroys the group's own journal.
    if (m_impl->recorder)
        m_impl->recorder->closeChange();
    delete m_impl;
}

bool EditGroup::cancel()
{
    if (!m_impl->recorder || !m_impl->recorder->cancelChange())
        return false;
    // Stops the destructor closing a cancelled change and makes a second cancel() return false.
    m_impl->recorder = nullptr;
    return true;
}

} // namespace Quorl
