// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_LISTHANDLE_H
#define QUORL_PYTHON_LISTHANDLE_H

#include <pybind11/pybind11.h>

#include <quorl/AddRefWrapper.h>
#include <quorl/Compound.h>
#include <quorl/NodeList.h>
#include <quorl/PortList.h>
#include <quorl/PortNotification.h>
#include <quorl/ReferenceCounted.h>

namespace QuorlPython {

/// The handle a Python object of a port or node list holds: a reference to the
/// list and one to the node or compound that owns it. A list asks its owner
/// before every change through a plain pointer, so Python must not keep a list
/// past its owner.
template <class List>
class ListHandle {
public:
    ListHandle() = default;
    explicit ListHandle(List* list) : m_list(list), m_owner(ownerOf(list)) {}

    List* get() const { return m_list.get(); }

private:
    static Quorl::ReferenceCounted* ownerOf(Quorl::PortList* list)
    {
        return list ? dynamic_cast<Quorl::ReferenceCounted*>(list->getParent()) : nullptr;
    }

    static Quorl::ReferenceCounted* ownerOf(Quorl::NodeList* list)
    {
        return list ? list->getParentCompound().get() : nullptr;
    }

    Quorl::AddRefWrapper<List> m_list;
    Quorl::AddRefWrapper<Quorl::ReferenceCounted> m_owner;
};

} // namespace QuorlPython

PYBIND11_DECLARE_HOLDER_TYPE(T, QuorlPython::ListHandle<T>, true)

#endif
