// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "ContainerRegistry.h"
#include "HookErrors.h"

#include <quorl/Host.h>
#include <quorl/NodeDefinition.h>
#include <quorl/NodeLibrary.h>
#include <quorl/PluginInfo.h>
#include <quorl/PluginRegistrar.h>
#include <quorl/PortDataType.h>
#include <quorl/Runtime.h>

#include <string>
#include <utility>
#include <vector>

namespace QuorlPython {

using namespace Quorl;

namespace {

/// The plug-in record as Python sees it. While the library calls a plug-in
/// function it stands for the library's record; afterwards it keeps a copy of
/// the name, so a record kept by Python never points at a record that is gone.
class PythonPluginInfo : public PluginInfo {
public:
    // The pointer is borrowed, never deleted here. callPluginFunction passes the library's record;
    // a record created from Python passes nothing and lives on its own name alone.
    explicit PythonPluginInfo(PluginInfo* record = nullptr) : m_record(record) {}

    // While attached, a new name goes to both places, so a plug-in that names itself during
    // registration changes the record the library keeps.
    void setName(const char* name) override
    {
        // The name must not be null, because a std::string is assigned from it. The Python setter
        // always passes the text of a string.
        m_name = name;
        // Without a record, whether because there never was one or because detach has run, the
        // local copy is the only thing changed.
        if (m_record)
            m_record->setName(name);
    }

    // Reads through to the library's record while attached, so a name the library already holds is
    // visible. Otherwise the pointer leads into m_name and is good only until that string changes
    // or the object goes.
    const char* getName() const override { return m_record ? m_record->getName() : m_name.c_str(); }

    // Called by callPluginFunction once the Python function has ended, since the record is lent
    // for that time alone. A second call would do no harm: with the pointer already null, the
    // saved name stays.
    void detach()
    {
        // The copy has to be made before the pointer is cleared, while the library's record can
        // still be read. This matters on unregistration, where setName may never have been called
        // on this object and m_name would otherwise be empty.
        if (m_record)
            m_name = m_record->getName();
        // From here on the object works as an independent record.
        m_record = nullptr;
    }

private:
    // Null for an independent record and after detach.
    PluginInfo* m_record;
    // The name used once no record is attached.
    std::string m_name;
};

// Objects the process-wide registry refers to by plain pointer: registered
// runtimes (they stay listed even after terminate) and the unregistration
// functions of plug-ins registered from Python, in the order the library will
// call them. The lists are never destroyed, since static destructors run after
// the interpreter has gone.
py::list& registeredRuntimes()
{
    static py::list* runtimes = new py::list();
    return *runtimes;
}

// Works as a queue: selfRegisterFromPython appends and unregisterFromPython takes from the front.
// A plug-in without an unregister function has no entry and also gives the library no callback,
// which keeps callbacks and entries in step.
py::list& pendingUnregisterFunctions()
{
    static py::list* functions = new py::list();
    return *functions;
}

// Carries the Python function to registerFromPython, whose fixed signature has no room for it. It
// is a stack because a register function may itself register another plug-in; the last entry
// belongs to the innermost call.
std::vector<py::function>& registerFunctionsRunning()
{
    static std::vector<py::function> functions;
    return functions;
}

// Calls `function` with a record that stands for `record` during the call.
template <class... Args>
void callPluginFunction(const py::function& function, const PluginInfo& record, Args&&... args)
{
    // One helper serves both callbacks, so it takes the record as const; the cast is needed
    // because a name set from Python has to be written through. The view is held by its base type,
    // the one known to Python.
    PluginInfo* view = new PythonPluginInfo(const_cast<PluginInfo*>(&record));
    // Python owns the view and deletes it with the last reference, so a plug-in may keep the
    // object. The local reference keeps it alive until detach below, even if the function drops
    // its own.
    py::object info = py::cast(view, py::return_value_policy::take_ownership);
    try {
        // The record goes last, which gives register(registrar, plugin) and unregister(plugin)
        // from the same code.
        function(std::forward<Args>(args)..., info);
    } catch (...) {
        // The caller is the library, so the exception is recorded instead of being thrown through
        // its frames. Catching it here also lets detach run after a failure.
        HookErrorScope::recordCurrentException();
    }
    // Must follow the call on both paths; otherwise an object kept by Python would go on using the
    // borrowed record.
    static_cast<PythonPluginInfo*>(view)->detach();
}

// The function given to the library in place of the Python one. It ignores the registrar it
// receives and passes on a Host, which acts on the same registry and may be kept.
void registerFromPython(PluginRegistrar&, PluginInfo& record)
{
    // A stateless registrar of Python's own, since the library's is gone after the call.
    try {
        // The last entry is the function pushed by the selfRegisterFromPython call now in
        // progress. The Host is converted to a Python object, so its class must have been
        // declared.
        callPluginFunction(registerFunctionsRunning().back(), record, py::cast(Host()));
    } catch (...) {
        // Covers what callPluginFunction does not catch itself, such as a failure to create the
        // Host object or the record's view.
        HookErrorScope::recordCurrentException();
    }
}

// Learns which plug-in is meant only from the order of calls: the library calls in order of
// registration, and the front of the queue is the matching function.
void unregisterFromPython(const PluginInfo& record)
{
    try {
        py::list& pending = pendingUnregisterFunctions();
        // Takes its own reference first, because removing the entry from the list could otherwise
        // free the function before it is called.
        py::function function = pending[0];
        // Removed before the call, so a function that raises is still used up and the next plug-in
        // meets its own function, not this one again.
        pending.attr("pop")(0);
        callPluginFunction(function, record);
    } catch (...) {
        // Keeps the error from leaving through the library's loop, so the remaining plug-ins can
        // still be unregistered.
        HookErrorScope::recordCurrentException();
    }
}

// If A's register function registers B, B's call finishes first and appends its unregister
// function, then A's does the same. The queue is then B, A, which is the library's order as well.
void selfRegisterFromPython(const py::function& registerFunction, const py::object& unregisterFunction)
{
    // Opened before the library is entered, so that errors recorded by the callbacks belong to
    // this call and can be raised at its end.
    HookErrorScope scope;
    registerFunctionsRunning().push_back(registerFunction);
    // registerFromPython runs within this call and finds its function on the stack. With None the
    // library gets a null callback, matching the entry that is then left out of the queue below.
    selfRegisterPlugin(&registerFromPython, unregisterFunction.is_none() ? nullptr : &unregisterFromPython);
    // Uncovers the function of an enclosing registration, if there is one.
    registerFunctionsRunning().pop_back();
    // The library keeps the plug-in even when its registration function failed,
    // and appends the record after that function returned, so a plug-in
    // registered from within it comes first here too.
    if (!unregisterFunction.is_none())
        pendingUnregisterFunctions().append(unregisterFunction);
    // Comes last on purpose: by now the stack is restored and the unregister function queued, so
    // an error in register still reaches Python with the bookkeeping complete.
    scope.raiseRecorded();
}

// The constructor returns a PythonPluginInfo as its base, since Python knows only the base class.
// Such a record has no library record behind it and keeps its name itself.
void bindPluginInfo(py::module_& module)
{
    declared<PluginInfo>(module, "PluginInfo")
        .def(py::init([] { return static_cast<PluginInfo*>(new PythonPluginInfo()); }), "A record of its own.")
        .def_property(
            "name", [](const PluginInfo& info) { return info.getName(); },
            [](PluginInfo& info, const std::string& name) { info.setName(checkedText(name).c_str()); },
            "The plug-in's name, empty until set.");
}

void bindHost(py::module_& module)
{
    // No constructor is bound, so Python obtains a registrar in the form of a Host, which inherits
    // registerRuntime.
    declared<PluginRegistrar>(module, "PluginRegistrar")
        .def(
            "registerRuntime",
            [](PluginRegistrar& registrar, const PluginInfo& plugin, py::object runtime) {
                // None becomes a null pointer; an object of another type raises here, before
                // anything has been stored.
                Runtime* pointer = runtime.is_none() ? nullptr : runtime.cast<Runtime*>();
                // The registry keeps a plain pointer, so the Python object is stored to hold the
                // runtime in memory. It is appended before registering, and entries are not taken
                // out again, even when another runtime replaces this one under its name.
                if (pointer)
                    registeredRuntimes().append(runtime);
                return registrar.registerRuntime(plugin, pointer);
            },
            py::arg("plugin"), py::arg("runtime"),
            "Files `runtime` under the name it has now, replacing a runtime filed under\n"
            "that name; None is ignored. The registry keeps the runtime alive. Always success.");
    // Both runtime lookups return by reference. The default for a raw pointer would make Python
    // the owner, and dropping the result would delete a runtime that the registry still lists.
    declared<Host, PluginRegistrar>(module, "Host")
        .def(py::init<>(), "A view of the process-wide registry.")
        .def("initialize", &Host::initialize, py::arg("text").none(false), "Keeps `text` as the initialization text.")
        .def("terminate", guarded(&Host::terminate),
             "Calls every plug-in's unregistration function in order of registration and\n"
             "forgets the plug-ins. The runtimes stay listed, but must not be used afterwards.")
        .def("getNumberOfRuntimes", &Host::getNumberOfRuntimes, "How many runtimes are registered.")
        .def("getRuntimeAt", &Host::getRuntimeAt, py::arg("index"), py::return_value_policy::reference,
             "The runtime at `index` in order of name, or None when out of range.")
        .def("getRuntimeByName", &Host::getRuntimeByName, py::arg("name").none(false),
             py::return_value_policy::reference, "The runtime filed under exactly `name`, or None.")
        .def_property_readonly(
            "runtimes",
            [](const Host& host) {
                // Builds a new list on each read; a runtime registered later does not appear in a
                // list already obtained. As in the lookups, the entries do not own their runtimes.
                return indexedList(host.getNumberOfRuntimes(), [&](int index) {
                    return py::cast(host.getRuntimeAt(index), py::return_value_policy::reference);
                });
            },
            "The registered runtimes in order of name.");
    module.def("selfRegisterPlugin", &selfRegisterFromPython, py::arg("register"), py::arg("unregister") = py::none(),
               "Registers a plug-in: calls register(registrar, plugin) at once, in which the\n"
               "plug-in names itself and registers its runtimes, then keeps the plug-in so\n"
               "that Host.terminate calls unregister(plugin) (unless it is None).");
}

// Runtimes are not handled through AddRefWrapper: the Python object that created one owns it. That
// is why registerRuntime stores that object and registerContainer ties it to the container.
void bindRuntime(py::module_& module)
{
    declared<Runtime>(module, "Runtime")
        .def(py::init<>(), "A runtime without name, node library, data types or containers.")
        .def_property(
            "name", [](const Runtime& runtime) { return runtime.getName(); },
            [](Runtime& runtime, const char* name) { runtime.setName(name); },
            "The name; the registry files a runtime under the name it has when registered.")
        .def_property(
            "nodeLibrary", &Runtime::getNodeLibrary,
            [](Runtime& runtime, AddRefWrapper<NodeLibrary> library) { runtime.setNodeLibrary(library); },
            "The node library, None if none is set; setting None clears it.")
        .def("findLibrary", &Runtime::findLibrary, py::arg("name").none(false),
             "NodeLibrary.findLibrary on the node library; None without one.")
        .def("getNumberOfPortDataTypes", &Runtime::getNumberOfPortDataTypes, "How many data types the runtime has.")
        .def("getPortDataType", py::overload_cast<const char*>(&Runtime::getPortDataType), py::arg("name").none(false),
             "The first data type named exactly `name`, or None.")
        .def("getPortDataType", py::overload_cast<int>(&Runtime::getPortDataType), py::arg("index"),
             "The data type at `index` in order of creation, or None.")
        .def("createPortDataType", &Runtime::createPortDataType, py::arg("name").none(false),
             "The type that getPortDataType(name) finds, or a new one appended to the list.")
        .def_property_readonly(
            "portDataTypes",
            [](Runtime& runtime) {
                // The int argument selects the overload by position, not the one by name.
                return indexedList(runtime.getNumberOfPortDataTypes(),
                                   [&](int index) { return runtime.getPortDataType(index); });
            },
            "The data types in order of creation.")
        .def(
            "registerContainer",
            [](Runtime& runtime, Container* container) {
                // The library's set is changed first, then the pairing is noted with true. The
                // keep_alive below makes the container hold the runtime, so the runtime cannot go
                // before a container that may still have to unregister from it.
                runtime.registerContainer(container);
                rememberRuntimeOfContainer(container, &runtime, true);
            },
            py::arg("container"), py::keep_alive<2, 1>(),
            "Adds `container` to the set unless it is already there or None. A container\n"
            "implemented in Python unregisters itself when it goes.")
        .def(
            "unregisterContainer",
            [](Runtime& runtime, Container* container) {
                // The counterpart of registerContainer, noting the pairing with false. The
                // container's hold on the runtime is not released here; it lasts until the
                // container's Python object goes.
                runtime.unregisterContainer(container);
                rememberRuntimeOfContainer(container, &runtime, false);
            },
            py::arg("container"), "Removes `container` from the set if it is there.")
        .def("forceRebuildCompounds", guarded(&Runtime::forceRebuildCompounds),
             "Calls rebuildCompounds() once on every registered container.")
        .def("__repr__", [](py::handle self) { return describe(self, quoted(self.cast<const Runtime&>().getName())); });
}

// addNode has two overloads: a string selects the one that creates a definition, while None
// reaches the one taking a handle, because the name refuses None.
void bindNodeLibrary(py::module_& module)
{
    declared<NodeLibrary, AddRefWrapper<NodeLibrary>>(module, "NodeLibrary")
        .def(py::init([](const char* name) { return NodeLibrary::createNew(name); }), py::arg("name") = nullptr,
             "An empty library named `name` (None gives the empty name).")
        .def_static("createNew", &NodeLibrary::createNew, py::arg("name") = nullptr,
                    "A new empty library named `name`.")
        .def_property_readonly(
            "name", [](const NodeLibrary& library) { return library.getName(); }, "The library's name.")
        .def("addNode", py::overload_cast<AddRefWrapper<NodeDefinition>>(&NodeLibrary::addNode), py::arg("definition"),
             "Appends `definition`; None is ignored.")
        .def("addNode", py::overload_cast<const char*>(&NodeLibrary::addNode), py::arg("name").none(false),
             "Appends a new definition named `name`.")
        .def("addSubLibrary", &NodeLibrary::addSubLibrary, py::arg("library"),
             "Appends `library` to the sub-libraries. Ignores None, and a library that\n"
             "would make the tree cyclic.")
        .def("findLibrary", &NodeLibrary::findLibrary, py::arg("name").none(false),
             "This library if it is named `name`, else the first direct sub-library of that\n"
             "name, else the first match in each sub-library's subtree; None if none.")
        .def("getNodeAt", &NodeLibrary::getNodeAt, py::arg("index"), "The definition at `index`, or None.")
        .def("getNumberOfNodes", &NodeLibrary::getNumberOfNodes, "How many definitions the library has.")
        .def("getNumberOfSubLibraries", &NodeLibrary::getNumberOfSubLibraries, "How many sub-libraries it has.")
        .def("getSubLibraryAt", &NodeLibrary::getSubLibraryAt, py::arg("index"), "The sub-library at `index`, or None.")
        .def("removeSubLibraryAt", &NodeLibrary::removeSubLibraryAt, py::arg("index"),
             "Removes the sub-library at `index`; out of range does nothing.")
        .def("sort", &NodeLibrary::sort, "Sorts this library's definitions by name, bytes compared unsigned.")
        .def_property_readonly(
            "nodes",
            [](const NodeLibrary& library) {
                // A snapshot: changing the returned list does not change the library, though its
                // entries are the library's own definitions.
                return indexedList(library.getNumberOfNodes(), [&](int index) { return library.getNodeAt(index); });
            },
            "The definitions in order.")
        .def_property_readonly(
            "subLibraries",
            [](const NodeLibrary& library) {
                // Built like nodes, with direct sub-libraries only; deeper levels are reached
                // through each entry.
                return indexedList(library.getNumberOfSubLibraries(),
                                   [&](int index) { return library.getSubLibraryAt(index); });
            },
            "The sub-libraries in order.")
        .def_property_readonly("refCount", &refCountOf<NodeLibrary>, "The number of handles held, this one included.")
        .def("__repr__",
             [](py::handle self) { return describe(self, quoted(self.cast<const NodeLibrary&>().getName())); });
}

} // namespace

// Registers classes without members; bindRegistry fills them in and fails if a name is absent.
void declareRegistry(py::module_& module)
{
    py::class_<PluginInfo>(module, "PluginInfo",
                           "The record the library keeps of a plug-in; the plug-in names itself through\n"
                           "it while registering and reads the name back when it is unregistered. The\n"
                           "object handed to a plug-in function stands for the library's record during\n"
                           "the call only.");
    py::class_<PluginRegistrar>(module, "PluginRegistrar",
                                "What a plug-in's registration function registers its runtimes with. It has\n"
                                "no state: every registrar acts on the one process-wide registry.");
    // The base class must already be registered at this point, so PluginRegistrar has to stay
    // above Host.
    py::class_<Host, PluginRegistrar>(module, "Host",
                                      "The host application's view of the process-wide registry of plug-ins and\n"
                                      "runtimes. It has no state: any Host sees the same registry.");
    py::class_<Runtime>(module, "Runtime",
                        "What a plug-in registers with the host: a named holder of a node library,\n"
                        "the registry of port data types of its kind of network, and the set of\n"
                        "containers that use it.");
    // The one class here held through a counted handle, so Python and a runtime can share a
    // library and either may let go first.
    py::class_<NodeLibrary, AddRefWrapper<NodeLibrary>>(
        module, "NodeLibrary",
        "A named branch of a runtime's tree of node kinds: an ordered list of node\n"
        "definitions and an ordered list of sub-libraries.");
}

// Runs after the declare functions, because the signatures also name containers and node
// definitions. The order of the four calls is free.
void bindRegistry(py::module_& module)
{
    bindPluginInfo(module);
    bindHost(module);
    bindRuntime(module);
    bindNodeLibrary(module);
}

} // namespace QuorlPython
