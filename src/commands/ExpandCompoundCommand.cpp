// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/ExpandCompoundCommand.h>

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>

#include "commands/Expansion.h"
#include "model/EditRecorder.h"

#include <memory>

namespace Quorl {

// Replaces a compound node by its contents in the parent compound, and can reverse and repeat
// that. The command guards the order of calls and leaves the edits to a shared Expansion:
// setCompoundNode configures it, doit performs it once, then undo and redo alternate. Each edit
// runs inside a ChangeScope on the parent's recorder. A call made in the wrong state returns false
// and changes nothing.
struct ExpandCompoundCommand::Impl {
    enum class State { kUnset, kConfigured, kDone, kUndone };

    State state = State::kUnset;
    std::shared_ptr<Expansion> expansion;
};

ExpandCompoundCommand::ExpandCompoundCommand() : m_impl(new Impl) {}

ExpandCompoundCommand::~ExpandCompoundCommand()
{
    delete m_impl;
}

bool ExpandCompoundCommand::setCompoundNode(Container* container, const char* nodePath)
{
    *m_impl = Impl();
    if (!container || !nodePath)
        return false;
    return setCompoundNode(container->findNodeFromPath(nodePath));
}

bool ExpandCompoundCommand::setCompoundNode(const AddRefWrapper<Node>& node)
{
    *m_impl = Impl();
    const AddRefWrapper<Compound> compound = node ? node->getAsCompound() : AddRefWrapper<Compound>();
    const AddRefWrapper<Compound> parent = node ? node->getParentCompound() : AddRefWrapper<Compound>();
    // The state was reset above, so a failed call also discards an earlier configuration.
    if (!compound || !parent)
        return false;
    m_impl->state = Impl::State::kConfigured;
    m_impl->expansion = std::make_shared<Expansion>(node, parent, compound);
    return true;
}

bool ExpandCompoundCommand::doit()
{
    if (m_impl->state != Impl::State::kConfigured)
        return false;
    // One change for the network's journal, whatever the owners do while asked.
    const ChangeScope change(recorderOf(*m_impl->expansion->parent()), "Ungroup");
    // After a refusal the state stays kConfigured, so doit can be tried again.
    if (!m_impl->expansion->perform())
        return false;
    m_impl->state = Impl::State::kDone;
    return true;
}

bool ExpandCompoundCommand::undo(Container* container)
{
    // The state follows only this command's calls, while the network may have changed since, so
    // the lists are compared before the recorded ones are written back.
    if (!container || m_impl->state != Impl::State::kDone || !m_impl->expansion->standsExpanded())
        return false;
    const ChangeScope change(recorderOf(*m_impl->expansion->parent()), "Undo ungroup");
    m_impl->expansion->collapse();
    m_impl->state = Impl::State::kUndone;
    return true;
}

bool ExpandCompoundCommand::redo(Container* container)
{
    if (!container || m_impl->state != Impl::State::kUndone || !m_impl->expansion->standsCollapsed())
        return false;
    const ChangeScope change(recorderOf(*m_impl->expansion->parent()), "Ungroup");
    m_impl->expansion->expand();
    m_impl->state = Impl::State::kDone;
    return true;
}

std::vector<std::pair<std::string, std::string>> ExpandCompoundCommand::getRenames() const
{
    std::vector<std::pair<std::string, std::string>> renames;
    // In the other states the expansion may be null or not yet performed.
    if (m_impl->state == Impl::State::kDone || m_impl->state == Impl::State::kUndone) {
        for (const Expansion::Rename& rename : m_impl->expansion->renames())
            renames.emplace_back(rename.before, rename.after);
    }
    return renames;
}

int ExpandCompoundCommand::getDroppedConnectionCount() const
{
    const bool performed = m_impl->state == Impl::State::kDone || m_impl->state == Impl::State::kUndone;
    // Counts list entries: two inner ports connected to a compound input that nothing feeds give
    // 2.
    return performed ? m_impl->expansion->droppedConnections() : 0;
}

} // namespace Quorl
