// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "ContainerRegistry.h"
#include "HookErrors.h"

#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/Runtime.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace QuorlPython {

using namespace Quorl;

namespace {

/// A Container implemented in Python. It forgets itself where the library
/// keeps plain pointers to it (the UUID registry, the runtimes it registered
/// with through Python) when it goes, so that none of them dangles.
class PythonContainer : public Container {
public:
    // Enters the address in the set that livePythonContainer consults. The constructor and
    // destructor are the two places that change the set, so an address is in it exactly while its
    // container exists.
    PythonContainer() { liveContainers().insert(this); }

    ~PythonContainer() override
    {
        // An entry is cleared only if it still points here. If a and then b were registered under
        // the same UUID, a still remembers it, but the lookup gives b, and removing that entry
        // would lose a container that is in use.
        for (const std::string& uuid : m_uuids)
            if (Container::getFromUUID(uuid.c_str()) == this)
                Container::registerWithUUID(uuid.c_str(), nullptr);
        // Holds the runtimes this container is still registered with; forgetRuntime has already
        // taken out those it was unregistered from.
        for (Runtime* runtime : m_runtimes)
            runtime->unregisterContainer(this);
        liveContainers().erase(this);
    }

    // Shared by all Python containers. The set holds addresses and no references, so being in it
    // does not keep a container alive.
    static std::set<const Container*>& liveContainers()
    {
        static std::set<const Container*> containers;
        return containers;
    }

    AddRefWrapper<Node> getRootNode() override
    {
        // Both the answer for a raising hook and the default are an empty handle, which makes path
        // lookups fail. The template argument is written out because the type could not be deduced
        // from nullptr.
        return askOverride<AddRefWrapper<Node>>(self(), "getRootNode", nullptr, [] { return AddRefWrapper<Node>(); });
    }

    void rebuildCompounds() override
    {
        tellOverride(self(), "rebuildCompounds", [] {});
    }

    Runtime* getRuntime() override
    {
        // The library uses the answer after the Python object that gave it is
        // released, so the container keeps the last one.
        m_runtime = askOverride<py::object>(self(), "getRuntime", py::none(), [] { return py::object(py::none()); });
        // The answer is taken as a bare py::object, so its type has not been checked yet. An
        // override that returns, say, a string has the mistake recorded as an error, and the
        // library gets a null runtime instead of a failed cast in the middle of its work.
        if (!m_runtime.is_none() && !py::isinstance<Runtime>(m_runtime)) {
            recordWrongAnswer(py::get_override(self(), "getRuntime"), m_runtime, "a Runtime or None");
            m_runtime = py::none();
        }
        // The pointer is valid as long as m_runtime holds the Python object, that is until the
        // next getRuntime call replaces it or the container goes.
        return m_runtime.is_none() ? nullptr : m_runtime.cast<Runtime*>();
    }

    void rememberUUID(const char* uuid)
    {
        // Registering twice under one UUID leaves a single entry. The comparison is by text, since
        // the vector holds its own copies.
        if (std::find(m_uuids.begin(), m_uuids.end(), uuid) == m_uuids.end())
            m_uuids.emplace_back(uuid);
    }

    void rememberRuntime(Runtime* runtime)
    {
        if (std::find(m_runtimes.begin(), m_runtimes.end(), runtime) == m_runtimes.end())
            m_runtimes.push_back(runtime);
    }

    void forgetRuntime(Runtime* runtime)
    {
        // Does nothing when the runtime is not in the list, so unregistering twice is harmless
        // here.
        m_runtimes.erase(std::remove(m_runtimes.begin(), m_runtimes.end(), runtime), m_runtimes.end());
    }

private:
    // Gives the override lookup a pointer of type Container, the class Python knows, rather than
    // of this helper class.
    const Container* self() const { return this; }

    py::object m_runtime = py::none();
    std::vector<std::string> m_uuids;
    std::vector<Runtime*> m_runtimes;
};

py::object foundPorts(Container& container, const char* first, const char* second)
{
    // Declared outside the lambda so that the handles the library fills in survive the call. On
    // success they go into the tuple as (source, sink), and the ports stay alive as long as Python
    // holds them.
    AddRefWrapper<Port> source;
    AddRefWrapper<Port> sink;
    if (!callLibrary([&] { return container.findPortsForConnection(first, second, &source, &sink); }))
        return py::none();
    return py::make_tuple(source, sink);
}

} // namespace

py::object livePythonContainer(Container* container)
{
    // Looks the address up without following the pointer, so the question can be asked about a
    // container that may be gone. A container that was not made through Python is not in the set
    // and gives None too.
    if (!container || !PythonContainer::liveContainers().count(container))
        return py::none();
    return py::cast(container, py::return_value_policy::reference);
}

void rememberRuntimeOfContainer(Container* container, Runtime* runtime, bool registered)
{
    // The cast gives null for a null pointer and for containers not implemented in Python, which
    // need no bookkeeping here. PythonContainer is local to this file, so code that registers
    // runtimes reaches it through this function.
    auto* pythonContainer = dynamic_cast<PythonContainer*>(container);
    if (!pythonContainer)
        return;
    if (registered)
        pythonContainer->rememberRuntime(runtime);
    else
        pythonContainer->forgetRuntime(runtime);
}

void declareContainer(py::module_& module)
{
    py::class_<Container, PythonContainer>(
        module, "Container",
        "The root of one network document, implemented in Python by deriving from\n"
        "this class and overriding getRootNode (and, where needed, rebuildCompounds\n"
        "and getRuntime). Dotted paths are resolved against it: the first name is the\n"
        "root node's, each further one a node in the compound of the one before, and\n"
        "in a port path the last one is a port. Keep the container alive as long as\n"
        "it is in use: nodes made for it then report it as their container.");
    // Nested in the class, so Container must have been declared just before. It has to be
    // registered before bindContainer runs, because pybind11 converts the default of
    // findPortFromPath's `mode` to a Python object while defining the method.
    py::enum_<Container::ESearchMode>(module.attr("Container"), "ESearchMode", "Where findPortFromPath looks.")
        .value("eNodePortsOnly", Container::eNodePortsOnly, "The named node's own port list only.")
        .value("eIncludeInnerPorts", Container::eIncludeInnerPorts,
               "Then the matching inner list of the node's compound.")
        .export_values();
}

void bindContainer(py::module_& module)
{
    auto cls = declared<Container, PythonContainer>(module, "Container");
    // The three hooks are bound to lambdas with fixed answers, not to the virtual methods. An
    // override that calls super().getRootNode() thus gets None directly, without going through
    // PythonContainer and the override lookup again.
    cls.def(py::init<>(), "A container with no root node until getRootNode is overridden.")
        .def(
            "getRootNode", [](Container&) { return AddRefWrapper<Node>(); },
            "The document's root node; None means every path lookup fails. Default: None.")
        .def(
            "rebuildCompounds", [](Container&) {},
            "Rebuilds the document's compounds; Runtime.forceRebuildCompounds calls it. Default: nothing.")
        .def(
            "getRuntime", [](Container&) { return py::none(); },
            "The runtime whose port data types the document uses, or None. Default: None.")
        .def("findNodeFromPath", guarded(&Container::findNodeFromPath), py::arg("path").none(false),
             "The node that `path` names, or None (also for the empty path).")
        .def("findPortFromPath", guarded(&Container::findPortFromPath), py::arg("path").none(false), py::arg("type"),
             py::arg("mode") = Container::eNodePortsOnly,
             "The port that `path` names among the node's inputs (kPortInput) or outputs;\n"
             "with eIncludeInnerPorts, if there is none, among the inner outputs or inner\n"
             "inputs of the node's compound. None if not found.")
        .def("findPortsForConnection", &foundPorts, py::arg("first").none(false), py::arg("second").none(false),
             "Finds both ports (an output preferred to an input of the same name) and\n"
             "returns (source, sink), the delivering end first, whatever order they were\n"
             "given in; None when the paths do not name a pair that can be connected.")
        .def_static(
            "getFromUUID", [](const char* uuid) { return livePythonContainer(Container::getFromUUID(uuid)); },
            py::arg("uuid").none(false), "The container last registered under `uuid`, or None.")
        .def_static(
            "registerWithUUID",
            [](const char* uuid, Container* container) {
                // The registry is updated first, then the UUID is noted for the destructor. With
                // None the cast gives null and nothing is noted; the container that held the UUID
                // before keeps its note, which its destructor checks against the registry.
                Container::registerWithUUID(uuid, container);
                if (auto* pythonContainer = dynamic_cast<PythonContainer*>(container))
                    pythonContainer->rememberUUID(uuid);
            },
            py::arg("uuid").none(false), py::arg("container"),
            "Records `container` (None allowed) under `uuid`, replacing an earlier entry.\n"
            "A container that goes takes itself out of the registry.");
}

} // namespace QuorlPython
