// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "HookErrors.h"
#include "ListAccess.h"
#include "ListHandle.h"
#include "MetadataMapping.h"
#include "ParentObject.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

namespace QuorlPython {

using namespace Quorl;

// Gives Python its view of ports, port data types and port lists. declarePorts registers the
// classes and the direction enumeration, and bindPorts later fetches those classes by name and
// adds their members, so the declarations must run first. Operations that ask a parent for
// permission go through guarded or callLibrary, while plain getters are bound directly. Port lists
// come in two kinds, told apart by whether they have a parent, and add, addPort, remove and
// movePort work on owning lists alone. Parents reach Python through a conversion from the
// notification interface to the concrete node or compound.
py::object ownerObject(PortNotification* owner)
{
    // The handle has to be made for the concrete class, so the interface pointer is cast to it at
    // run time. A null owner passes through both casts as null and ends at None.
    if (auto* node = dynamic_cast<Node*>(owner))
        return py::cast(AddRefWrapper<Node>(node));
    // Tried after Node has failed. The wrapper is built from the bare pointer, so the Python
    // object holds a reference of its own to the compound.
    if (auto* compound = dynamic_cast<Compound*>(owner))
        return py::cast(AddRefWrapper<Compound>(compound));
    // Reached for a null owner, such as that of a connection list or an unattached port, and for
    // an owner that is neither a node nor a compound.
    return py::none();
}

namespace {

// Supplies the direction word at the end of a port's repr.
const char* directionName(PortIOType type)
{
    // Compares with kPortInput alone, so kPortOutput falls to the second word.
    return type == kPortInput ? "input" : "output";
}

// Equality and hash both rest on the name: two types created separately as "float" compare equal
// and hash alike, so they act as one dictionary key. A change to either operation has to keep them
// in agreement.
void bindDataType(py::module_& module)
{
    // The template arguments must repeat those of declarePorts exactly, holder included. The class
    // object is borrowed from the module without a check, so a mismatch would not be reported
    // here.
    declared<PortDataType, AddRefWrapper<PortDataType>>(module, "PortDataType")
        .def(py::init([](const char* name) { return PortDataType::createNew(name); }), py::arg("name"),
             "A data type named `name` (None gives the empty name).")
        .def_static("createNew", &PortDataType::createNew, py::arg("name"),
                    "A new data type named `name` (None gives the empty name).")
        .def_property_readonly(
            "name", [](const PortDataType& type) { return type.getName(); }, "The type's name.")
        .def_property_readonly("refCount", &refCountOf<PortDataType>, "The number of handles held, this one included.")
        .def("__eq__", [](const PortDataType& type, const PortDataType& other) { return type == other; })
        .def("__ne__", [](const PortDataType& type, const PortDataType& other) { return !(type == other); })
        .def("__hash__", [](const PortDataType& type) { return py::hash(py::str(type.getName())); })
        .def("__repr__",
             [](py::handle self) { return describe(self, quoted(self.cast<const PortDataType&>().getName())); });
}

// The setters of name and defaultValue, and the getter of defaultValue, may ask the parent and
// therefore run inside callLibrary; methods that ask it are wrapped in guarded. The hidden flag
// asks nobody and is set directly. Keep this split when adding a member: whatever can reach a
// parent's hook needs one of the two wrappers.
void bindPort(py::module_& module)
{
    declared<Port, AddRefWrapper<Port>>(module, "Port")
        .def(py::init([](const char* name, PortIOType type) { return Port::createNew(name, type); }), py::arg("name"),
             py::arg("type"), "An unconnected port without parent or data type.")
        .def_static("createNew", &Port::createNew, py::arg("name"), py::arg("type"), "A new port.")
        .def_property(
            "name", [](const Port& port) { return port.getName(); },
            [](Port& port, const char* name) { callLibrary([&] { port.setName(name); }); },
            "The name. Setting it asks the parent onPortSetName first and keeps the old\n"
            "name if it refuses.")
        .def_property_readonly("ioType", &Port::getPortIOType, "The direction given at construction.")
        .def_property_readonly(
            "parent", [](const Port& port) { return ownerObject(port.getParent()); },
            "The node or compound that owns the list holding the port, or None.")
        .def_property_readonly("parentNode", &Port::getParentNode,
                               "The parent node, or for an inner port the compound's owner node; None otherwise.")
        .def_property_readonly("parentCompound", &Port::getParentCompound, "The parent if it is a compound, else None.")
        .def("isCompoundInternalPort", &Port::isCompoundInternalPort,
             "True when the parent is a compound, i.e. this is one of its inner ports.")
        .def_property_readonly("dataType", &Port::getDataType, "The data type, None if none was set.")
        .def("setDataType", guarded(&Port::setDataType), py::arg("type"),
             "Stores `type`. Asks the parent onPortSetDataType first, even for the type\n"
             "already held; returns False and keeps the old type if it refuses.")
        .def_property(
            "defaultValue",
            [](Port& port) { return callLibrary([&] { return std::string(port.getPortDefaultValue()); }); },
            [](Port& port, const std::string& value) {
                // The setter receives a std::string, which may hold a NUL byte, whereas the
                // library reads a C string that ends at the first one; hence the pass through
                // checkedText. The checked text lives until the end of the full expression, so the
                // pointer stays valid for the whole call.
                callLibrary([&] { port.setPortDefaultValue(checkedText(value).c_str()); });
            },
            "The parent's onPortGetDefaultValue if that is not None, else the stored value.\n"
            "Setting it asks the parent onPortSetDefaultValue first; a refusal keeps the old value.")
        .def_property(
            "hidden", &Port::isPortHidden, [](Port& port, bool hide) { port.hidePort(hide); },
            "The hidden flag; nothing is asked.")
        .def("hidePort", &Port::hidePort, py::arg("hide"), "Stores the hidden flag and returns its previous value.")
        .def_property_readonly(
            "connectedTo", [](Port& port) { return &port.connectedTo(); },
            "The connection list: the peers, in the order they were connected.")
        .def("isConnected", &Port::isConnected, "True when the connection list has an entry.")
        .def("addConnection", guarded(&Port::addConnection), py::arg("other"),
             "Connects to `other`, recording each port in the other's list. Only the\n"
             "initiating end's parent is asked (onPortAddConnection); returns False with\n"
             "nothing changed when it refuses.")
        .def("removeConnection", guarded(&Port::removeConnection), py::arg("other"),
             "Removes the connection with `other`, every entry of it, from both lists.\n"
             "Asks the initiating end's parent onPortRemoveConnection; returns False with\n"
             "nothing changed when it refuses or there is no such connection.")
        .def("removeAllConnections", guarded(&Port::removeAllConnections),
             "Removes each connection in turn, last entry first; entries whose removal is refused stay.")
        .def_property_readonly(
            "fullPathName", [](const Port& port) { return callLibrary([&] { return text(port.getFullPathName()); }); },
            "The parent's path, '.', and the name; just the name without parent.")
        .def_property_readonly("refCount", &refCountOf<Port>, "The number of handles held, this one included.")
        .def_property_readonly(
            "metadata", [](const AddRefWrapper<Port>& port) { return MetadataMapping(port); },
            "The port's own metadata, a mapping (see Metadata); its changes are announced\n"
            "to the editors of the parent node.")
        .def("__repr__", [](py::handle self) {
            // Borrows the port from the Python object that is being shown; self stays a handle so
            // that describe can still read its Python class.
            const Port& port = self.cast<const Port&>();
            // Building the path involves the parent, so it runs inside callLibrary. It is turned
            // into a std::string there, which leaves no pointer into the temporary name value.
            const std::string path = callLibrary([&] { return text(port.getFullPathName()); });
            // An input named in, on a parent whose path is net.add, gets the label 'net.add.in'
            // input. The quotes enclose the path but not the direction.
            return describe(self, quoted(path) + " " + directionName(port.getPortIOType()));
        });
}

// A connection list holds its peers by plain pointer and must change only
// together with the peer's list, through the ports' connection operations: its
// own editing operations refuse (False, None) from Python.
bool ownsEntries(const PortList& list)
{
    // Having a parent is the whole test: a list with an owner to ask may be edited, and one
    // without is treated as a connection list. The parent is read at each call, so nothing is
    // cached.
    return list.getParent() != nullptr;
}

/// The editing operation `edit` as a Python method that runs as guarded does on
/// an owning list and refuses on a connection list.
template <class R, class... A>
auto ownedListEdit(R (PortList::*edit)(A...))
{
    // Wrapped once, when the method is bound, and then captured by value, so the returned callable
    // does not depend on this function's locals.
    const auto call = guarded(edit);
    // On a connection list the edit is never entered and nobody is asked. R() is the refusal:
    // false for add, remove and movePort, an empty handle for addPort. The explicit return type
    // gives both outcomes the type that the edit itself has.
    return [call](PortList& list, A... args) -> R { return ownsEntries(list) ? call(list, args...) : R(); };
}

// The four edits go through ownedListEdit. The lookups and setPortIOType are bound directly,
// because they leave the entries as they are and are therefore allowed on either kind of list.
void bindPortList(py::module_& module)
{
    // The holder is ListHandle, not the AddRefWrapper used for ports, because a Python list object
    // must also keep the list's owner alive. The class object is named because addSequenceAccess
    // extends it further below.
    auto cls = declared<PortList, ListHandle<PortList>>(module, "PortList");
    cls.def("add", ownedListEdit(&PortList::add), py::arg("port"),
            "Appends `port`. The port's parent becomes the list's owner, which is asked\n"
            "onPortListPortAdded; returns False and leaves the list unchanged if it refuses.")
        .def("addPort", ownedListEdit(&PortList::addPort), py::arg("name"), py::arg("type") = nullptr,
             "Creates a port named `name` with this list's direction and data type `type`,\n"
             "and adds it. Returns the new port even when the owner refused it.")
        .def("remove", ownedListEdit(&PortList::remove), py::arg("port"),
             "Erases every entry identical to `port`, asking the owner onPortListPortRemoved\n"
             "before each; a refusal returns False at once.")
        .def("movePort", ownedListEdit(&PortList::movePort), py::arg("from_"), py::arg("to"),
             "Moves the port at `from_` so that it ends at position `to`. Asks the owner\n"
             "onPortListPortMove first and tells it onPortListPortMoved after; returns False\n"
             "if refused or a position is out of range.")
        .def("findPort", &PortList::findPort, py::arg("port"),
             "Position of the first entry identical to `port`; -1 if none.")
        .def(
            "__contains__",
            [](const PortList& list, const AddRefWrapper<Port>& port) { return list.findPort(port) >= 0; },
            py::arg("port"))
        .def_property_readonly(
            "parent", [](const PortList& list) { return ownerObject(list.getParent()); },
            "The owner asked before changes; None for a connection list.")
        .def("setPortIOType", &PortList::setPortIOType, py::arg("type"),
             "Direction given to ports that addPort creates later; entries keep theirs.")
        .def_property_readonly("refCount", &refCountOf<PortList>, "The number of handles held, this one included.")
        .def("__repr__", [](py::handle self) {
            // A list of three ports gets the label "of 3 ports". The count is taken when the repr
            // is made.
            return describe(self, "of " + std::to_string(self.cast<const PortList&>().size()) + " ports");
        });
    addSequenceAccess<PortList>(cls, "port");
}

} // namespace

// Has to run before bindPorts, whose lookups read these names as attributes of the module; a name
// that is absent there raises an error. It is separate from the member definitions because ports,
// lists and owners mention one another in their signatures.
void declarePorts(py::module_& module)
{
    py::class_<PortDataType, AddRefWrapper<PortDataType>>(
        module, "PortDataType",
        "A named type that ports refer to by handle. Runtimes create and keep them;\n"
        "two types are equal when their names are.");
    py::class_<Port, AddRefWrapper<Port>>(module, "Port",
                                          "One named input or output of a node, or an inner port of a compound. The\n"
                                          "owner of the list that holds it is its parent, which it asks before every\n"
                                          "change. Connections are symmetric and do not keep the peers alive.");
    py::class_<PortList, ListHandle<PortList>>(
        module, "PortList",
        "An ordered sequence of ports. An owning list (a node's inputs, a compound's\n"
        "inner outputs, ...) holds its ports, makes its owner their parent and asks\n"
        "it before every change; a Python object of it keeps the owner alive. A\n"
        "connection list (Port.connectedTo) lists the peers and changes only through\n"
        "the ports' addConnection and removeConnection: its add, addPort, remove and\n"
        "movePort refuse.");
    // Complete at once, so bindPorts has nothing to add to it. export_values also puts both values
    // on the module itself, where they can be used without the enumeration's name.
    py::enum_<PortIOType>(module, "PortIOType",
                          "Direction of a port. A compound's inner inputs are kPortOutput (they feed\n"
                          "inner nodes) and its inner outputs kPortInput (inner nodes feed them).")
        .value("kPortInput", kPortInput)
        .value("kPortOutput", kPortOutput)
        .export_values();
}

// Expects declarePorts to have run. The three calls do not depend on their order, since the
// classes they mention are registered by then.
void bindPorts(py::module_& module)
{
    bindDataType(module);
    bindPort(module);
    bindPortList(module);
}

} // namespace QuorlPython
