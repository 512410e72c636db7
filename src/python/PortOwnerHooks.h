// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_PORTOWNERHOOKS_H
#define QUORL_PYTHON_PORTOWNERHOOKS_H

#include "HookErrors.h"
#include "PythonInstanceKeeper.h"

#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <optional>
#include <string>
#include <utility>

namespace QuorlPython {

/// The owner hooks that ports and port lists ask (shared by nodes and
/// compounds), routed to the overrides of a Python subclass of `Owner`. A
/// hook that raises refuses; onPortGetDefaultValue then gives the stored value.
template <class Owner>
class PortOwnerHooks : public Owner, public PythonInstanceKeeper {
public:
    using Owner::Owner;

    // The lambda holds the default answer. Its Owner:: qualifier turns off virtual dispatch; a
    // plain call would come back into this hook and recurse. It captures the arguments by
    // reference, so it is usable only while the hook runs.
    bool onPortAddConnection(const Quorl::AddRefWrapper<Quorl::Port>& port,
                             const Quorl::AddRefWrapper<Quorl::Port>& other) override
    {
        // The false is what a raising override yields, so the connection is refused rather than
        // made; port and other go to Python in the order received.
        return askOverride(
            self(), "onPortAddConnection", false, [&] { return Owner::onPortAddConnection(port, other); }, port, other);
    }

    bool onPortRemoveConnection(const Quorl::AddRefWrapper<Quorl::Port>& port,
                                const Quorl::AddRefWrapper<Quorl::Port>& other) override
    {
        return askOverride(
            self(), "onPortRemoveConnection", false, [&] { return Owner::onPortRemoveConnection(port, other); }, port,
            other);
    }

    bool onPortSetDataType(const Quorl::AddRefWrapper<Quorl::Port>& port,
                           const Quorl::AddRefWrapper<Quorl::PortDataType>& type) override
    {
        return askOverride(
            self(), "onPortSetDataType", false, [&] { return Owner::onPortSetDataType(port, type); }, port, type);
    }

    // The list is wrapped by listHandle while the default gets the reference itself, so only the
    // Python side sees a pointer.
    bool onPortListPortAdded(const Quorl::PortList& list, const Quorl::AddRefWrapper<Quorl::Port>& port) override
    {
        return askOverride(
            self(), "onPortListPortAdded", false, [&] { return Owner::onPortListPortAdded(list, port); },
            listHandle(list), port);
    }

    bool onPortListPortRemoved(const Quorl::PortList& list, const Quorl::AddRefWrapper<Quorl::Port>& port) override
    {
        return askOverride(
            self(), "onPortListPortRemoved", false, [&] { return Owner::onPortListPortRemoved(list, port); },
            listHandle(list), port);
    }

    // Asked before the move, so false can still stop it. onPortListPortMoved is its counterpart
    // afterwards.
    bool onPortListPortMove(const Quorl::PortList& list, int from, int to) override
    {
        return askOverride(
            self(), "onPortListPortMove", false, [&] { return Owner::onPortListPortMove(list, from, to); },
            listHandle(list), from, to);
    }

    // Goes through tellOverride, not askOverride: the move has already happened, so there is no
    // answer to return and no refusal value to pass.
    void onPortListPortMoved(const Quorl::PortList& list, int from, int to) override
    {
        tellOverride(
            self(), "onPortListPortMoved", [&] { Owner::onPortListPortMoved(list, from, to); }, listHandle(list), from,
            to);
    }

    // The returned pointer leads into m_defaultValue, one buffer for all ports of this owner. The
    // next call that yields a value overwrites it: after "1" for one port and "2" for another, the
    // buffer holds "2" and the first pointer must no longer be used. Copy the text to keep it
    // longer.
    const char* onPortGetDefaultValue(const Quorl::AddRefWrapper<Quorl::Port>& port) override
    {
        using Answer = std::optional<std::string>;
        // The empty optional serves both as the answer of a raising override and as "no value", so
        // both end as the null return below.
        Answer value = askOverride(
            self(), "onPortGetDefaultValue", Answer(),
            [&] {
                const char* stored = Owner::onPortGetDefaultValue(port);
                // Null has to be tested first, since building a std::string from a null pointer is
                // undefined. An empty but non-null string stays a value and does not turn into "no
                // value".
                return stored ? Answer(stored) : Answer();
            },
            port);
        // Returning here leaves m_defaultValue as the previous call set it.
        if (!value)
            return nullptr;
        // The answer must outlive the Python string it came from.
        m_defaultValue = std::move(*value);
        return m_defaultValue.c_str();
    }

    bool onPortSetDefaultValue(const Quorl::AddRefWrapper<Quorl::Port>& port, const char* value) override
    {
        return askOverride(
            self(), "onPortSetDefaultValue", false, [&] { return Owner::onPortSetDefaultValue(port, value); }, port,
            value);
    }

    bool onPortSetName(const Quorl::AddRefWrapper<Quorl::Port>& port, const char* name) override
    {
        return askOverride(
            self(), "onPortSetName", false, [&] { return Owner::onPortSetName(port, name); }, port, name);
    }

    // The override's answer and the default are both brought to std::string, so askOverride deals
    // with one type; the Namable is built only from the final text.
    Quorl::Namable onGetParentFullPathName() override
    {
        const std::string path = askOverride(self(), "onGetParentFullPathName", std::string(),
                                             [&] { return text(Owner::onGetParentFullPathName()); });
        return Quorl::Namable(path.c_str());
    }

protected:
    // Gives the helpers the object as its Owner part, and const. The default runs through the
    // lambda instead, which captures the non-const this.
    const Owner* self() const { return this; }

private:
    // Handed to Python by pointer, so that its Python object gets the list's own
    // holder (which keeps the owner alive too) rather than a bare handle.
    static const Quorl::PortList* listHandle(const Quorl::PortList& list) { return &list; }

    // Written only by onPortGetDefaultValue, to back the pointer it returns.
    std::string m_defaultValue;
};

/// The owner hooks of `Owner` as Python methods, so that a subclass's override
/// can call the default through super().
template <class Owner, class PyClass>
void addPortOwnerDefaults(PyClass& cls)
{
    using namespace Quorl;
    // Each Python name must equal the string its hook passes to askOverride, or an override
    // written under the documented name would not be the one looked up. Pointers to virtual
    // members still dispatch dynamically, so on a PortOwnerHooks object such a call enters the
    // hook of that name. The argument is called from_ because from is a Python keyword.
    cls.def("onPortAddConnection", &Owner::onPortAddConnection, py::arg("port"), py::arg("other"),
            "Asked before a connection is recorded; `port` is the initiating end. Default: True.")
        .def("onPortRemoveConnection", &Owner::onPortRemoveConnection, py::arg("port"), py::arg("other"),
             "Asked before a connection is removed; `port` is the initiating end. Default: True.")
        .def("onPortSetDataType", &Owner::onPortSetDataType, py::arg("port"), py::arg("type"),
             "Asked before a data type is stored, even the one already held. Default: True.")
        .def("onPortListPortAdded", &Owner::onPortListPortAdded, py::arg("list"), py::arg("port"),
             "Asked before `port` is appended (its parent is already this owner). Default: True.")
        .def("onPortListPortRemoved", &Owner::onPortListPortRemoved, py::arg("list"), py::arg("port"),
             "Asked before each matching entry of `port` is erased. Default: True.")
        .def("onPortListPortMove", &Owner::onPortListPortMove, py::arg("list"), py::arg("from_"), py::arg("to"),
             "Asked before a port moves from `from_` to `to`. Default: True.")
        .def("onPortListPortMoved", &Owner::onPortListPortMoved, py::arg("list"), py::arg("from_"), py::arg("to"),
             "Told after a port moved from `from_` to `to`. Default: nothing.")
        .def(
            "onPortGetDefaultValue",
            [](Owner& owner, const AddRefWrapper<Port>& port) -> py::object {
                // The qualified call runs Owner's own version directly, without entering the hook.
                const char* value = owner.Owner::onPortGetDefaultValue(port);
                // Null becomes None while an empty string stays a str. The cast to py::object
                // gives both branches a common type, which py::str and py::none lack.
                return value ? py::str(value) : py::object(py::none());
            },
            py::arg("port"), "A default value that overrides the port's stored one, or None to use it. Default: None.")
        .def("onPortSetDefaultValue", &Owner::onPortSetDefaultValue, py::arg("port"), py::arg("value"),
             "Asked before a default value is stored. Default: True.")
        .def("onPortSetName", &Owner::onPortSetName, py::arg("port"), py::arg("name"),
             "Asked before a new (different) name is stored. Default: True.")
        .def(
            "onGetParentFullPathName", [](Owner& owner) { return text(owner.Owner::onGetParentFullPathName()); },
            "The path prefix of this owner's ports. Default: the owner's own path.");
}

} // namespace QuorlPython

#endif
