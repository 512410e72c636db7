// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_PYTHONINSTANCEKEEPER_H
#define QUORL_PYTHON_PYTHONINSTANCEKEEPER_H

#include "Bindings.h"

#include <quorl/ReferenceCounted.h>

namespace QuorlPython {

/// Part of every C++ object made for a Python subclass of a reference-counted
/// class (a Node or Compound defined in Python). The library may hold such an
/// object after Python let go of it; its overrides and attributes live in the
/// Python instance, so that instance must live as long as the C++ object.
///
/// When the last Python reference goes while the library still holds the
/// object, the instance takes a reference to itself instead of going. The
/// garbage collector may take that reference back once the library holds
/// nothing more, so that the pair then goes together.
class PythonInstanceKeeper {
public:
    PythonInstanceKeeper() = default;
    PythonInstanceKeeper(const PythonInstanceKeeper&) = delete;
    PythonInstanceKeeper& operator=(const PythonInstanceKeeper&) = delete;

    /// The reference the instance holds to itself, null if none.
    PyObject* keptInstance() const { return m_instance; }
    void keep(PyObject* instance);
    void letGo();

protected:
    ~PythonInstanceKeeper() = default;

private:
    PyObject* m_instance = nullptr;
};

/// Gives the Python type of reference-counted class `T` the slots that keep
/// instances of its Python subclasses alive while the library holds them.
template <class T>
void keepSubclassInstances(PyHeapTypeObject* heapType);

namespace detail {

/// The C++ object of a Python instance, or null before its construction.
template <class T>
T* cppObject(PyObject* instance)
{
    auto* pybindInstance = reinterpret_cast<py::detail::instance*>(instance);
    // The collector may visit an instance that is still being allocated, before
    // the place of its C++ object is laid out (pybind11 may allocate meanwhile).
    if (!pybindInstance->simple_layout && !pybindInstance->nonsimple.values_and_holders)
        return nullptr;
    py::detail::value_and_holder holder = pybindInstance->get_value_and_holder(nullptr, false);
    if (!holder || !holder.holder_constructed())
        return nullptr;
    return holder.template value_ptr<T>();
}

/// Whether only the Python instance's own handle still holds the object.
inline bool onlyPythonHolds(const Quorl::ReferenceCounted& object)
{
    return object.getRefCount() <= 1;
}

void finalize(PyObject* instance, Quorl::ReferenceCounted* object, PythonInstanceKeeper* keeper);

} // namespace detail

template <class T>
void keepSubclassInstances(PyHeapTypeObject* heapType)
{
    PyTypeObject* type = &heapType->ht_type;
    type->tp_flags |= Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_HAVE_FINALIZE;
    // The self reference is reported to the collector only when nothing but
    // the instance holds the object: then the pair is garbage when unreachable.
    type->tp_traverse = [](PyObject* instance, visitproc visit, void* arg) -> int {
        Py_VISIT(Py_TYPE(instance));
        T* object = detail::cppObject<T>(instance);
        auto* keeper = dynamic_cast<PythonInstanceKeeper*>(object);
        if (keeper && keeper->keptInstance() && detail::onlyPythonHolds(*object))
            Py_VISIT(keeper->keptInstance());
        return 0;
    };
    type->tp_clear = [](PyObject* instance) -> int {
        T* object = detail::cppObject<T>(instance);
        auto* keeper = dynamic_cast<PythonInstanceKeeper*>(object);
        if (keeper && detail::onlyPythonHolds(*object))
            keeper->letGo();
        return 0;
    };
    type->tp_finalize = [](PyObject* instance) {
        T* object = detail::cppObject<T>(instance);
        detail::finalize(instance, object, dynamic_cast<PythonInstanceKeeper*>(object));
    };
}

} // namespace QuorlPython

#endif
