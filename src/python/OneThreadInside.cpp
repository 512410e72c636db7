// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "OneThreadInside.h"

#include <mutex>
#include <unordered_map>

namespace QuorlPython {

namespace {

using Implementation = py::handle (*)(py::detail::function_call&);

std::mutex inside;              // held by the thread inside the library
thread_local int callDepth = 0; // this thread's calls into the library, nested through its hooks

// The bound functions' own implementations, by their records; filled once,
// while the module is made, and only read afterwards.
std::unordered_map<const py::detail::function_record*, Implementation>& implementations()
{
    static auto* byRecord = new std::unordered_map<const py::detail::function_record*, Implementation>();
    return *byRecord;
}

class Entry {
public:
    Entry()
    {
        if (callDepth++ > 0 || inside.try_lock())
            return;
        // Another thread is inside, perhaps in a hook that needs the interpreter.
        py::gil_scoped_release release;
        inside.lock();
    }
    ~Entry()
    {
        if (--callDepth == 0)
            inside.unlock();
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
};

py::handle enterThenCall(py::detail::function_call& call)
{
    const Entry entry;
    return implementations().at(&call.func)(call);
}

// The record of a function that pybind11 made, or null for any other object.
py::detail::function_record* recordOf(py::handle object)
{
    py::handle function = py::detail::get_function(object);
    if (!function || !PyCFunction_Check(function.ptr()))
        return nullptr;
    py::handle self = PyCFunction_GET_SELF(function.ptr());
    if (!self || !py::isinstance<py::capsule>(self))
        return nullptr;
    const auto capsule = py::reinterpret_borrow<py::capsule>(self);
    return py::detail::is_function_record_capsule(capsule) ? capsule.get_pointer<py::detail::function_record>()
                                                           : nullptr;
}

void wrap(py::handle object)
{
    if (py::isinstance<py::staticmethod>(object))
        object = object.attr("__func__");
    for (py::detail::function_record* record = recordOf(object); record; record = record->next) {
        if (record->impl == &enterThenCall)
            continue; // an overload chain or a function shared by two names
        implementations().emplace(record, record->impl);
        record->impl = &enterThenCall;
    }
}

void wrapMembers(py::handle owner)
{
    const py::dict members = owner.attr("__dict__");
    // Nested classes are the module's own (Container.ESearchMode); a base class is not a member.
    for (const auto& member : members) {
        py::handle value = member.second;
        if (PyObject_TypeCheck(value.ptr(), &PyProperty_Type)) {
            wrap(value.attr("fget"));
            wrap(value.attr("fset"));
        } else if (PyType_Check(value.ptr())) {
            wrapMembers(value); // a class inside a class, such as Container.ESearchMode
        } else {
            wrap(value);
        }
    }
}

} // namespace

void letOneThreadInside(py::module_& module)
{
    for (const auto& item : module.attr("__dict__").cast<py::dict>()) {
        if (PyType_Check(item.second.ptr()))
            wrapMembers(item.second);
        else
            wrap(item.second);
    }
}

} // namespace QuorlPython
