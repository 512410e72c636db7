// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_LISTACCESS_H
#define QUORL_PYTHON_LISTACCESS_H

#include "Bindings.h"

#include <string>

namespace QuorlPython {

/// Sequence access shared by port and node lists: len(), [index] (negative
/// counts from the end), [name] (the first entry of that name), get(), `in`
/// and iteration over a snapshot of the entries.
template <class List, class PyClass>
void addSequenceAccess(PyClass& cls, const char* entryKind)
{
    using Entry = decltype(std::declval<const List&>()[0]);
    cls.def("__len__", &List::size)
        .def(
            "__getitem__",
            [entryKind](const List& list, int index) {
                const int position = index < 0 ? index + list.size() : index;
                if (position < 0 || position >= list.size())
                    throw py::index_error(std::string(entryKind) + " index out of range");
                return list[position];
            },
            py::arg("index"))
        .def(
            "__getitem__",
            [entryKind](const List& list, const char* name) {
                Entry entry = list[name];
                if (!entry)
                    throw py::key_error(std::string("no ") + entryKind + " named " + quoted(name));
                return entry;
            },
            py::arg("name").none(false))
        .def(
            "get", [](const List& list, int index) { return list[index]; }, py::arg("index"),
            "The entry at `index`, or None when out of range.")
        .def(
            "get", [](const List& list, const char* name) { return list[name]; }, py::arg("name"),
            "The first entry named exactly `name`, or None.")
        .def(
            "__contains__", [](const List& list, const char* name) { return !!list[name]; }, py::arg("name"))
        .def("__iter__", [](const List& list) {
            return py::iter(indexedList(list.size(), [&](int index) { return list[index]; }));
        });
}

} // namespace QuorlPython

#endif
