// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "HookErrors.h"
#include "ListHandle.h"
#include "MetadataMapping.h"
#include "PortOwnerHooks.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/PortDataType.h>
#include <quorl/StatusStr.h>

#include <cstdio>
#include <string>

namespace QuorlPython {

using namespace Quorl;

namespace {

/// A Compound made for a Python subclass: the owner hooks and the creation
/// hooks go to the subclass's overrides. A hook that raises refuses (False,
/// None or -1).
class PythonCompound : public PortOwnerHooks<Compound> {
public:
    using PortOwnerHooks<Compound>::PortOwnerHooks;

    // The overrides in this class follow one pattern. askOverride gets the object, the Python
    // method's name, the answer to give when the hook raises, a lambda with the C++ default, and
    // then the hook's arguments. The raise answer is chosen to mean refusal, which differs from
    // the default here: without an override the node may join, but an override that raises keeps
    // it out.
    bool onNodeAdd(const AddRefWrapper<Node>& node) override
    {
        // The default is called with its class name in front, which switches off virtual dispatch.
        // A plain onNodeAdd(node) would come straight back to this override and recurse without
        // end.
        return askOverride(
            self(), "onNodeAdd", false, [&] { return Compound::onNodeAdd(node); }, node);
    }

    // A raising hook answers false here as well, so the node stays in the list rather than leaving
    // on an unclear answer.
    bool onNodeRemove(const AddRefWrapper<Node>& node) override
    {
        return askOverride(
            self(), "onNodeRemove", false, [&] { return Compound::onNodeRemove(node); }, node);
    }

    // An empty handle is both the answer for a raising hook and what Python sees as None, so the
    // caller of this hook cannot tell a failed preset from an unknown one by the result alone.
    AddRefWrapper<Node> createNodeFromPreset(const char* preset) override
    {
        return askOverride(
            self(), "createNodeFromPreset", AddRefWrapper<Node>(),
            [&] { return Compound::createNodeFromPreset(preset); }, preset);
    }

    // CreateCompoundCommand's doit depends on this hook. When it gives an empty handle, because
    // the override returned None or raised, the collapse returns False and changes nothing.
    AddRefWrapper<Compound> createNewCompound(const char* name) override
    {
        return askOverride(
            self(), "createNewCompound", AddRefWrapper<Compound>(), [&] { return Compound::createNewCompound(name); },
            name);
    }

    bool saveAs(const char* target) override
    {
        return askOverride(
            self(), "saveAs", false, [&] { return Compound::saveAs(target); }, target);
    }

    // The result is a position, counted from 0, so refusal has to be -1: a 0 for a raising hook
    // would read as a port made in first place. Unlike the creation hooks above, the C++ default
    // does real work, so an override that wants the ports made has to call it.
    int createCompoundPort(PortIOType type, const char* name, const AddRefWrapper<PortDataType>& dataType) override
    {
        return askOverride(
            self(), "createCompoundPort", -1, [&] { return Compound::createCompoundPort(type, name, dataType); }, type,
            name, dataType);
    }

    // The handle comes by value, so the port stays alive until the hook has returned, even when
    // the removal drops the handles the two port lists held.
    int deleteCompoundPort(AddRefWrapper<Port> innerPort) override
    {
        return askOverride(
            self(), "deleteCompoundPort", -1, [&] { return Compound::deleteCompoundPort(innerPort); }, innerPort);
    }

    bool createLinkedPort(const char* first, const char* second, const AddRefWrapper<PortDataType>& dataType) override
    {
        return askOverride(
            self(), "createLinkedPort", false, [&] { return Compound::createLinkedPort(first, second, dataType); },
            first, second, dataType);
    }

    // The library wants a plain C string while the override returns a Python string that is
    // released on return. The answer is therefore copied into m_typeName first, and the C++
    // default is copied in the same way so that both cases share one type.
    const char* getSpecializedCompoundTypeName() override
    {
        // The answer must outlive the Python string it came from.
        m_typeName = askOverride(self(), "getSpecializedCompoundTypeName", std::string("Compound"),
                                 [&] { return std::string(Compound::getSpecializedCompoundTypeName()); });
        // The pointer stays valid until the next call of this method, which assigns the string
        // anew, or until the compound is destroyed. A caller that needs the name for longer has to
        // copy it.
        return m_typeName.c_str();
    }

private:
    // Backs the pointer that getSpecializedCompoundTypeName returns. It is a member, not a local,
    // because a local would be gone before the caller reads the text.
    std::string m_typeName;
};

// Instantiated twice for py::init: with Compound for direct construction and with PythonCompound
// for a Python subclass. Only the second has the overrides that forward to Python, so a plain
// Compound pays nothing for the hook lookup.
template <class CompoundClass>
CompoundClass* namedCompound(const AddRefWrapper<Node>& owner, const char* name)
{
    auto* compound = new CompoundClass(owner);
    // A null pointer, Python's None, leaves the owner's name as it is. An empty string is not null
    // and so is passed on to setName.
    if (name)
        compound->setName(name);
    // The raw pointer goes to pybind11, which puts it into the AddRefWrapper holder the class was
    // declared with. The count lies with the object, so this holder and the owner node's own
    // handle can stand side by side.
    return compound;
}

// Gives an empty string for a compound whose owner is missing or destroyed, so fullPathName and
// __repr__ still work on a compound that Python has kept longer than its node.
std::string pathOf(const Compound& compound)
{
    // Kept in a local handle so that the node lives until its path has been copied into the
    // returned string.
    const AddRefWrapper<Node> owner = compound.getAsNode();
    return owner ? text(owner->getFullPathName()) : std::string();
}

void addCompoundHooks(py::class_<Compound, AddRefWrapper<Compound>, PythonCompound>& cls)
{
    // These are pointers to virtual methods, so calling a hook from Python on a PythonCompound
    // passes through its C++ override. createCompoundPort and deleteCompoundPort are wrapped in
    // guarded because their defaults go on to ask other hooks, whose errors have to surface from
    // this call. The default of nullptr for `dataType` shows as None in Python and arrives as an
    // empty handle.
    cls.def("onNodeAdd", &Compound::onNodeAdd, py::arg("node"),
            "Asked by the node list before `node` joins; False refuses. Default: True.")
        .def("onNodeRemove", &Compound::onNodeRemove, py::arg("node"),
             "Asked by the node list before `node` leaves; False refuses. Default: True.")
        .def("createNodeFromPreset", &Compound::createNodeFromPreset, py::arg("preset"),
             "A node made from a host-defined preset. Default: None.")
        .def("createNewCompound", &Compound::createNewCompound, py::arg("name"),
             "A new compound whose owner node stands in this compound's node list; the\n"
             "create-compound command needs it. Default: None.")
        .def("saveAs", &Compound::saveAs, py::arg("target"),
             "Saves the compound to a host-defined target. Default: False.")
        .def("createCompoundPort", guarded(&Compound::createCompoundPort), py::arg("type"), py::arg("name"),
             py::arg("dataType") = nullptr,
             "Adds a port `name` to the owner's inputs (kPortInput) or outputs, then its\n"
             "inner counterpart; each list asks its owner. Returns the new inner port's\n"
             "position, or -1 with both sides unchanged if either is refused.")
        .def("deleteCompoundPort", guarded(&Compound::deleteCompoundPort), py::arg("innerPort"),
             "Removes `innerPort` and the owner's port at the same position and takes both\n"
             "out of their peers' connection lists; returns the inner port's former\n"
             "position, or -1 with nothing changed for a port that is not inner or a refusal.")
        .def("createLinkedPort", &Compound::createLinkedPort, py::arg("first"), py::arg("second"),
             py::arg("dataType") = nullptr, "Links two host-defined ports. Default: False.")
        .def("getSpecializedCompoundTypeName", &Compound::getSpecializedCompoundTypeName,
             "The name of this kind of compound. Default: 'Compound'.");
}

} // namespace

void declareCompound(py::module_& module)
{
    // The holder and PythonCompound named here must be repeated unchanged wherever the class is
    // fetched again, as bindCompound and addCompoundHooks do. The custom type setup belongs in
    // this call because pybind11 applies it while the Python type is being created; it cannot be
    // added later.
    py::class_<Compound, AddRefWrapper<Compound>, PythonCompound>(
        module, "Compound",
        "The sub-network inside its owner node: a node list and two inner port lists\n"
        "that mirror the owner's inputs and outputs position by position. Inner inputs\n"
        "report kPortOutput (they feed inner nodes) and inner outputs kPortInput. The\n"
        "name and path are the owner node's. Derive from it and override the hooks,\n"
        "whose defaults allow every change and create nothing.",
        py::custom_type_setup(&keepSubclassInstances<Compound>));
}

void bindCompound(py::module_& module)
{
    auto cls = declared<Compound, AddRefWrapper<Compound>, PythonCompound>(module, "Compound");
    // py::init takes two factories: pybind11 uses the first when Python creates Compound itself
    // and the second when it creates an instance of a subclass. With the first one alone, a
    // subclass's overrides would not be reached from C++.
    cls.def(py::init(&namedCompound<Compound>, &namedCompound<PythonCompound>), py::arg("owner"),
            py::arg("name") = nullptr,
            "Becomes the compound of `owner`, which holds it and releases the compound it\n"
            "had before, and renames the owner to `name` unless it is None.")
        .def_static("createNew", &Compound::createNew, py::arg("owner"), py::arg("name") = nullptr,
                    "A new compound for `owner`, renaming the owner to `name` unless it is None.")
        .def_property(
            "name", [](const Compound& compound) { return compound.getName(); },
            [](Compound& compound, const char* name) { compound.setName(name); },
            "The owner node's name; setting it renames the owner node.")
        .def_property_readonly(
            "nodes", [](Compound& compound) { return &compound.nodes(); }, "The node list.")
        .def_property_readonly(
            "innerInputs", [](Compound& compound) { return &compound.innerInputs(); },
            "The inner inputs (direction kPortOutput), paired by position with the owner's inputs.")
        .def_property_readonly(
            "innerOutputs", [](Compound& compound) { return &compound.innerOutputs(); },
            "The inner outputs (direction kPortInput), paired by position with the owner's outputs.")
        .def_property_readonly("owner", &Compound::getAsNode,
                               "The owner node, None if there is none or it has been destroyed.")
        .def("getAsNode", &Compound::getAsNode, "The owner node, None if there is none or it has been destroyed.")
        .def_property_readonly("fullPathName", &pathOf, "The owner node's path.")
        .def_property_readonly(
            "metadata", [](const AddRefWrapper<Compound>& compound) { return MetadataMapping(compound); },
            "The compound's own metadata (not its owner node's), a mapping (see Metadata);\n"
            "its changes are announced to the owner node's editors.")
        .def("getReversePort", &Compound::getReversePort, py::arg("port"),
             "Maps an inner port to the owner's port at the same position and back; None\n"
             "for a port of neither list or a position the other side lacks.")
        .def("removeNode", guarded(&Compound::removeNode), py::arg("name"),
             "Removes the first node named `name` through the node list (which asks\n"
             "onNodeRemove) and returns it; None if there is none or it is refused.")
        .def("makeConnection", guarded(&Compound::makeConnection), py::arg("first"), py::arg("firstPort"),
             py::arg("second"), py::arg("secondPort"),
             "Connects `first`'s output `firstPort` to `second`'s input `secondPort`; the\n"
             "owner node stands for the inner inputs (as `first`) and inner outputs (as\n"
             "`second`). Returns a StatusStr that names what was missing or refused.")
        .def(
            "debugPrint",
            [](Compound& compound) {
                // debugPrint can run a diagnostic handler written in Python. callLibrary raises
                // here what that handler raised, instead of letting it pass through the library's
                // own code.
                callLibrary([&] { compound.debugPrint(); });
                // The C library buffers stdout apart from Python's sys.stdout. Without the flush
                // the text could appear long after lines that Python printed later.
                std::fflush(stdout);
            },
            "Prints the compound, its ports, its nodes with their connections and every\n"
            "nested compound, depth first, to the process's standard output.")
        .def(
            "dump",
            [](Compound& compound) {
                // captureDiagnostics puts its own handler in place while debugPrint runs and then
                // restores the former one, so a handler set through setDiagnosticHandler does not
                // see these lines. Using the same debugPrint keeps the returned text equal to the
                // printed one.
                return callLibrary([&] { return captureDiagnostics([&] { compound.debugPrint(); }); });
            },
            "The text debugPrint prints, returned instead of printed.")
        .def_property_readonly("refCount", &refCountOf<Compound>, "The number of handles held, this one included.")
        .def("__repr__", [](py::handle self) { return describe(self, quoted(pathOf(self.cast<const Compound&>()))); });
    addCompoundHooks(cls);
    addPortOwnerDefaults<Compound>(cls);
}

} // namespace QuorlPython
