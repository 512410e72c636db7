// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkConflict.h>

#include "diff/ConflictRecord.h"

namespace Quorl {

// Holds one merge conflict and gives read access to it. Its line of text is stored in the record,
// so describe() returns a pointer, as the other text getters do, valid while the object lives and
// is not assigned to. Copies get an Impl of their own.
NetworkConflict::NetworkConflict() : m_impl(new Impl) {}

NetworkConflict::NetworkConflict(const NetworkConflict& other) : m_impl(new Impl(*other.m_impl)) {}

NetworkConflict& NetworkConflict::operator=(const NetworkConflict& other)
{
    *m_impl = *other.m_impl;
    return *this;
}

NetworkConflict::~NetworkConflict()
{
    delete m_impl;
}

NetworkConflict::EKind NetworkConflict::getKind() const
{
    return m_impl->record.kind;
}

const char* NetworkConflict::getNodeId() const
{
    return m_impl->record.nodeId.c_str();
}

const char* NetworkConflict::getPath() const
{
    return m_impl->record.path.c_str();
}

// Null when the conflict records no value for ours, as opposed to an empty one.
const char* NetworkConflict::getOurs() const
{
    return m_impl->record.ours ? m_impl->record.ours->c_str() : nullptr;
}

const char* NetworkConflict::getTheirs() const
{
    return m_impl->record.theirs ? m_impl->record.theirs->c_str() : nullptr;
}

const char* NetworkConflict::describe() const
{
    return m_impl->record.line.c_str();
}

} // namespace Quorl
