// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Document.h"

#include "DocumentNode.h"
#include "HostCompound.h"

#include <quorl/Node.h>
#include <quorl/Runtime.h>

#include <cstdint>
#include <cstdio>
#include <random>

namespace QuorlShell {

namespace {

// A version 4 (random) UUID in its usual text form.
std::string newUuid()
{
    std::random_device entropy;
    std::mt19937_64 generator((static_cast<std::uint64_t>(entropy()) << 32) | entropy());
    std::uint64_t high = generator();
    std::uint64_t low = generator();
    high = (high & ~0xF000ull) | 0x4000ull;               // version 4
    low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48); // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace

Document::Document(Quorl::Runtime& runtime) : m_runtime(runtime), m_uuid(newUuid())
{
    m_root = DocumentNode::createNew(this, "Root");
    HostCompound::attachTo(m_root);
    m_runtime.registerContainer(this);
    Quorl::Container::registerWithUUID(m_uuid.c_str(), this);
}

Document::~Document()
{
    // The registries hold plain pointers: take this document out of both
    // before it goes, then let the network go with the root node.
    Quorl::Container::registerWithUUID(m_uuid.c_str(), nullptr);
    m_runtime.unregisterContainer(this);
}

Quorl::AddRefWrapper<Quorl::Node> Document::getRootNode()
{
    return m_root;
}

void Document::rebuildCompounds() {}

void Document::replaceRootNode(const Quorl::AddRefWrapper<Quorl::Node>& root)
{
    m_root = root;
}

Quorl::Runtime* Document::getRuntime()
{
    return &m_runtime;
}

const std::string& Document::uuid() const
{
    return m_uuid;
}

} // namespace QuorlShell
