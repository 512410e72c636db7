// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_BINDINGS_H
#define QUORL_PYTHON_BINDINGS_H

#include <pybind11/pybind11.h>

#include "TextArguments.h"

#include <quorl/AddRefWrapper.h>
#include <quorl/Namable.h>

#include <functional>
#include <string>

// A Python object of a reference-counted class holds exactly one reference
// through its handle, and a handle can be made again from the bare pointer.
PYBIND11_DECLARE_HOLDER_TYPE(T, Quorl::AddRefWrapper<T>, true)

namespace QuorlPython {

namespace py = pybind11;

// Every class and enumeration is declared first and given its members after,
// so that each signature names the Python types of its arguments and results
// whichever file binds them.
void declareFoundation(py::module_& module);
void declarePorts(py::module_& module);
void declareNodes(py::module_& module);
void declareCompound(py::module_& module);
void declareContainer(py::module_& module);
void declareMetadata(py::module_& module);
void declareEditors(py::module_& module);
void declareCommands(py::module_& module);
void declareJournal(py::module_& module);
void declareNodeDefinition(py::module_& module);
void declareRegistry(py::module_& module);
void declareFormat(py::module_& module);
void declareDiff(py::module_& module);

/// The class `name` that a declare function registered, to give it its members.
template <class... Options>
py::class_<Options...> declared(py::module_& module, const char* name)
{
    return py::reinterpret_borrow<py::class_<Options...>>(module.attr(name));
}

void bindFoundation(py::module_& module);
void bindPorts(py::module_& module);
void bindNodes(py::module_& module);
void bindCompound(py::module_& module);
void bindContainer(py::module_& module);
void bindMetadata(py::module_& module);
void bindEditors(py::module_& module);
void bindCommands(py::module_& module);
void bindJournal(py::module_& module);
void bindRegistry(py::module_& module);
void bindNodeDefinition(py::module_& module);
void bindQueries(py::module_& module);
void bindDiagnostics(py::module_& module);
void bindNetworkCheck(py::module_& module);
void bindFormat(py::module_& module);
void bindDiff(py::module_& module);
void bindVersion(py::module_& module);

/// Runs `print` with the library's diagnostic lines collected instead of printed, and returns them.
std::string captureDiagnostics(const std::function<void()>& print);

/// The text of a name value such as a full path.
inline std::string text(const Quorl::Namable& name)
{
    return name.getName();
}

/// The reference count of a model object, read through its own class: its
/// counted base need not come first, and a pointer to a base's member would
/// then call it on the wrong type.
template <class T>
int refCountOf(const T& object)
{
    return object.getRefCount();
}

/// A Python list of the `count` entries that `entryAt(index)` gives, in order.
template <class EntryAt>
py::list indexedList(int count, const EntryAt& entryAt)
{
    py::list entries;
    for (int index = 0; index < count; ++index)
        entries.append(entryAt(index));
    return entries;
}

/// `text` as Python shows a string: quoted, special characters escaped.
inline std::string quoted(const std::string& text)
{
    return py::repr(py::str(text));
}

/// "<quorl.Kind 'label'>", with the Python class name so that subclasses show as themselves.
std::string describe(py::handle self, const std::string& label);

} // namespace QuorlPython

#endif
