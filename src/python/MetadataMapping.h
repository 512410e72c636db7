// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_METADATAMAPPING_H
#define QUORL_PYTHON_METADATAMAPPING_H

#include "Bindings.h"

#include <quorl/AddRefWrapper.h>
#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include <memory>
#include <type_traits>

namespace QuorlPython {

/// What Python's `quorl.Metadata` is: the metadata of one node, port or
/// compound, which it keeps alive, or a map of its own that belongs to
/// nothing. Reads go through the owner's const metadata(), so that looking
/// at an object without metadata makes none.
class MetadataMapping {
public:
    /// A map of its own, empty.
    MetadataMapping();
    template <class Owner>
    explicit MetadataMapping(const Quorl::AddRefWrapper<Owner>& owner);
    /// The mapping of the object `metadata` belongs to, or of a copy of it
    /// when it belongs to nothing.
    static MetadataMapping of(const Quorl::Metadata& metadata);

    const Quorl::Metadata& read() const;
    /// Makes the owner's metadata if it has none yet.
    Quorl::Metadata& write() const;
    /// The owner as its Python object, None for a map of its own.
    py::object owner() const;

private:
    Quorl::AddRefWrapper<Quorl::Node> m_node;
    Quorl::AddRefWrapper<Quorl::Port> m_port;
    Quorl::AddRefWrapper<Quorl::Compound> m_compound;
    std::shared_ptr<Quorl::Metadata> m_detached;
};

template <class Owner>
MetadataMapping::MetadataMapping(const Quorl::AddRefWrapper<Owner>& owner)
{
    if constexpr (std::is_same_v<Owner, Quorl::Node>)
        m_node = owner;
    else if constexpr (std::is_same_v<Owner, Quorl::Port>)
        m_port = owner;
    else
        m_compound = owner;
}

} // namespace QuorlPython

#endif
