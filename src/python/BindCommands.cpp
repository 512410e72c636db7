// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "HookErrors.h"

#include <quorl/Compound.h>
#include <quorl/ConnectCommand.h>
#include <quorl/Container.h>
#include <quorl/CreateCompoundCommand.h>
#include <quorl/ExpandCompoundCommand.h>
#include <quorl/ModifyCompoundPortCommand.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/UniqueNodeName.h>

namespace QuorlPython {

using namespace Quorl;

namespace {

// A command keeps a plain pointer to the container it acts on, so its Python
// object holds each container it was given, once: in its own attributes, where
// the garbage collector sees the reference (a document may hold its undo stack
// of commands), and without a new reference per call (an undo stack calls undo
// and redo many times).
template <class Command>
void keepContainer(Command& self, Container* container)
{
    // None from Python arrives here as a null pointer. There is nothing to hold then, and the
    // bound method still runs afterwards with the null pointer and gives its own answer.
    if (!container)
        return;
    // Casting a pointer by reference makes pybind11 look up the Python object already registered
    // for this address, so the attribute below lands on the very object the caller holds and no
    // second owner of the command is made.
    const py::object command = py::cast(&self, py::return_value_policy::reference);
    // Finds the container's own Python object in the same way. A strong reference to that object
    // keeps the C++ container inside it alive, and with it the plain pointer the command stores.
    const py::object kept = py::cast(container, py::return_value_policy::reference);
    // The default of None covers the first call, when the attribute does not exist yet. Reading
    // and setting it works because declareCommands gives the command classes py::dynamic_attr;
    // without that the objects have no attribute dictionary and setattr would raise.
    py::object containers = py::getattr(command, "_containers", py::none());
    if (containers.is_none()) {
        containers = py::list();
        py::setattr(command, "_containers", containers);
    }
    // Compares by identity, not with ==, so an __eq__ defined by a Python container plays no part.
    // For example connect(c), undo(c), redo(c) leave one entry, and a later undo(d) makes it two.
    // Entries are not taken out again here, so a container stays held as long as the command's
    // list does.
    for (const py::handle entry : containers)
        if (entry.is(kept))
            return;
    // The cast gives another reference to the same list object, so the append changes the list
    // stored on the command and the attribute need not be set again.
    containers.cast<py::list>().append(kept);
}

/// `method` as a Python method that runs in a hook error scope and keeps the container it is given.
template <class Command, class R, class... A>
auto keepingContainer(R (Command::*method)(Container*, A...))
{
    // The argument types after the container come from the method's signature, so Python sees the
    // same parameters as the C++ method has. The result type is spelled out on both lambdas
    // because a deduced one would drop a reference. An overloaded method has no single address to
    // deduce from, which is why callers choose one with py::overload_cast first.
    return [method](Command& command, Container* container, A... args) -> R {
        // Held before the call, because the method may store the pointer while it runs. The
        // container is therefore kept even when the method then returns False or an error is
        // raised.
        keepContainer(command, container);
        // The inner lambda takes the arguments by reference. They are parameters of the outer
        // lambda and so outlive the call.
        return callLibrary([&]() -> R { return (command.*method)(container, args...); });
    };
}

// Adds the methods to the class that declareCommands has put on the module, so declareCommands has
// to run first. Every method here that takes a container goes through keepingContainer, since undo
// and redo may be given another container than the edit was.
void bindConnectCommand(py::module_& module)
{
    // The forms that take the ports by const handle: Python gets no handles back.
    using PortHandle = AddRefWrapper<Port>;
    // connect, disconnect and disconnectAll are named with their full parameter lists, because a
    // bare member pointer would be ambiguous among the overloads. A new method of this class that
    // takes a container should be bound through keepingContainer as well, or nothing here would
    // hold the object behind the pointer.
    declared<ConnectCommand>(module, "ConnectCommand")
        .def(py::init<>(), "No container, empty record, connect mode.")
        .def("__copy__", [](const ConnectCommand& command) { return ConnectCommand(command); })
        .def("connect",
             keepingContainer(
                 py::overload_cast<Container*, const PortHandle&, const PortHandle&>(&ConnectCommand::connect)),
             py::arg("container"), py::arg("first"), py::arg("second"),
             "Performs the edit of the current mode (ports in either order). Connecting\n"
             "replaces the input's earlier sources and puts them back if the new connection\n"
             "is refused. False, with nothing changed, for a None container or port. Undoable.")
        .def("disconnect",
             keepingContainer(
                 py::overload_cast<Container*, const PortHandle&, const PortHandle&>(&ConnectCommand::disconnect)),
             py::arg("container"), py::arg("first"), py::arg("second"),
             "Sets disconnect mode, which stays, then removes the connection. Undoable.")
        .def("disconnectAll",
             keepingContainer(py::overload_cast<Container*, const PortHandle&>(&ConnectCommand::disconnectAll)),
             py::arg("container"), py::arg("port"),
             "Sets disconnect-all mode, which stays, then removes every connection of\n"
             "`port`. False, with nothing changed, for a port its path does not lead back\n"
             "to (a compound's inner port, or an input named like an output of its node).")
        .def("undo", keepingContainer(&ConnectCommand::undo), py::arg("container"),
             "Reverses the recorded edit. False, with nothing changed, when there is no\n"
             "container, no record or a path no longer resolves.")
        .def("redo", keepingContainer(&ConnectCommand::redo), py::arg("container"),
             "Performs the recorded edit again. False as undo is.");
}

// The expected order of calls is setParentCompound, then addNodeToMove for the chosen nodes, then
// doit. addNodeToMove and doit get no container of their own: they rely on the one
// setParentCompound was given, which keepContainer holds on the Python object.
void bindCreateCompoundCommand(py::module_& module)
{
    // With none(false) on `parentPath`, pybind11 answers None with a TypeError before the C++
    // method is entered, so the method gets no null path from Python. redo takes a container too
    // but is bound with guarded, so what it is given is not added to the kept list.
    declared<CreateCompoundCommand>(module, "CreateCompoundCommand")
        .def(py::init<>(), "No container, no parent compound, no chosen nodes, new name 'Compound'.")
        .def("setParentCompound", keepingContainer(&CreateCompoundCommand::setParentCompound), py::arg("container"),
             py::arg("parentPath").none(false),
             "Chooses the compound of the node at `parentPath`. False for a None container\n"
             "or a node without compound.")
        .def("setNewCompoundName", &CreateCompoundCommand::setNewCompoundName, py::arg("name"),
             "The name handed to createNewCompound.")
        .def("addNodeToMove", guarded(&CreateCompoundCommand::addNodeToMove), py::arg("nodeName"),
             "Chooses the parent compound's node named `nodeName`, once per name. False\n"
             "when not configured or there is no such node.")
        .def("doit", guarded(&CreateCompoundCommand::doit),
             "Performs the collapse. False, with nothing changed, when not configured or\n"
             "createNewCompound gives None. Not undoable.")
        .def("getCreatedCompoundPath", &CreateCompoundCommand::getCreatedCompoundPath,
             "Full path of the new compound node; '' until a doit succeeded.")
        .def("undo", keepingContainer(&CreateCompoundCommand::undo), py::arg("container"),
             "Chooses the parent compound again from the stored path; changes no network.")
        .def("redo", guarded(&CreateCompoundCommand::redo), py::arg("container"),
             "True when configured; changes no network.");
}

// doit takes no argument and works on what setCompoundNode chose before. undo and redo are handed
// a container and go through keepingContainer, as the path form of setCompoundNode does.
void bindExpandCompoundCommand(py::module_& module)
{
    // The two setCompoundNode forms share one Python name and pybind11 tells them apart by the
    // arguments: (container, nodePath) reaches the first, (node) the second. The second has no
    // container to keep and takes a counted handle instead, so it uses guarded.
    declared<ExpandCompoundCommand>(module, "ExpandCompoundCommand")
        .def(py::init<>(), "Not configured.")
        .def("setCompoundNode",
             keepingContainer(py::overload_cast<Container*, const char*>(&ExpandCompoundCommand::setCompoundNode)),
             py::arg("container"), py::arg("nodePath").none(false),
             "Chooses the compound node at `nodePath`. False for a None container, a path\n"
             "naming no node, a node without compound, or the root node.")
        .def("setCompoundNode",
             guarded(py::overload_cast<const AddRefWrapper<Node>&>(&ExpandCompoundCommand::setCompoundNode)),
             py::arg("node"),
             "Chooses the compound node `node` itself, which a path cannot name when an\n"
             "earlier node of its compound has its name. False for None, a node without\n"
             "compound, or one that stands in no compound.")
        .def("doit", guarded(&ExpandCompoundCommand::doit),
             "Ungroups: the compound's nodes move to the compound node's place in its\n"
             "parent, connections through its pairs become direct, the compound node goes.\n"
             "False, with nothing changed, when an owner refuses. Undoable.")
        .def("undo", keepingContainer(&ExpandCompoundCommand::undo), py::arg("container"),
             "Takes the expansion back exactly, asking nobody. False, changing nothing,\n"
             "when not done or the network changed since.")
        .def("redo", keepingContainer(&ExpandCompoundCommand::redo), py::arg("container"),
             "Performs the expansion again, asking nobody.")
        .def("getRenames", &ExpandCompoundCommand::getRenames,
             "The moved nodes that got a new name, as (old name, new name) pairs.")
        .def("getDroppedConnectionCount", &ExpandCompoundCommand::getDroppedConnectionCount,
             "How many connections went because their pair had nothing on the other side.");
}

// Calls build on each other: setParentCompound chooses the compound, createPort, deletePort and
// renamePort fill the queue, and doit applies it. Because doit returns True even when single
// operations could not be carried out, a caller that needs to know has to look at getFailedCount
// afterwards.
void bindModifyCompoundPortCommand(py::module_& module)
{
    // The container of undo and redo defaults to None, so Python can call them without an
    // argument. They are bound with guarded, which leaves setParentCompound as the one method here
    // that puts a container into the kept list.
    declared<ModifyCompoundPortCommand>(module, "ModifyCompoundPortCommand")
        .def(py::init<>(), "Empty queues, no container, no compound.")
        .def("setParentCompound", keepingContainer(&ModifyCompoundPortCommand::setParentCompound), py::arg("container"),
             py::arg("parentPath").none(false),
             "Chooses the compound of the node at `parentPath`. False for a None container\n"
             "or a node without compound.")
        .def("createPort", guarded(&ModifyCompoundPortCommand::createPort), py::arg("type"), py::arg("name"),
             py::arg("dataTypeName"),
             "Queues a new pair with the data type the container's runtime has under\n"
             "`dataTypeName`. False, queuing nothing, without compound, runtime or such a type.")
        .def("deletePort", guarded(&ModifyCompoundPortCommand::deletePort), py::arg("name"),
             "Queues the deletion of the pair named `name`. False without such a pair.")
        .def("renamePort", guarded(&ModifyCompoundPortCommand::renamePort), py::arg("oldName"), py::arg("newName"),
             "Queues renaming the pair `oldName`. False without such a pair.")
        .def("doit", guarded(&ModifyCompoundPortCommand::doit), "Applies the queue; returns True. Undoable.")
        .def("undo", guarded(&ModifyCompoundPortCommand::undo), py::arg("container") = nullptr,
             "Takes back what the last apply did.")
        .def("redo", guarded(&ModifyCompoundPortCommand::redo), py::arg("container") = nullptr,
             "Applies the queue again.")
        .def("getFailedCount", &ModifyCompoundPortCommand::getFailedCount,
             "How many queued operations the last doit, undo or redo could not carry out;\n"
             "0 when all were, and before the first.");
}

} // namespace

// Registers the classes without their methods. bindCommands fills them in later, so that a method
// signature can refer to a class whatever order the classes are declared in.
void declareCommands(py::module_& module)
{
    // py::dynamic_attr gives the Python object an attribute dictionary, which keepContainer needs
    // for `_containers`. It also makes pybind11 enrol the type with the garbage collector, so a
    // cycle such as container, undo stack, command, container can be found and freed. A further
    // command class bound through keepingContainer needs the same flag.
    py::class_<ConnectCommand>(module, "ConnectCommand", py::dynamic_attr(),
                               "Connects two ports, disconnects them, or disconnects all of one port, as an\n"
                               "undoable edit. It holds no model handles: its record keeps the full paths of\n"
                               "the ports, and undo and redo look them up again in the container. Use one\n"
                               "command per edit: disconnect and disconnectAll set a mode that stays.");
    py::class_<CreateCompoundCommand>(module, "CreateCompoundCommand", py::dynamic_attr(),
                                      "Collapses chosen nodes of a compound into a new compound node made by that\n"
                                      "compound's createNewCompound; every connection that crosses the selection is\n"
                                      "rerouted through a new compound port pair of its own. The collapse itself is\n"
                                      "not undoable: undo and redo only report whether the command is configured.");
    py::class_<ExpandCompoundCommand>(module, "ExpandCompoundCommand", py::dynamic_attr(),
                                      "Ungroups a compound node, the inverse of CreateCompoundCommand: its nodes\n"
                                      "move to its place in the parent, connections through its pairs become direct,\n"
                                      "and it goes. Undoable, exactly, through undo and redo or an EditJournal.");
    py::class_<ModifyCompoundPortCommand>(module, "ModifyCompoundPortCommand", py::dynamic_attr(),
                                          "Creates, deletes and renames compound port pairs of one compound as one\n"
                                          "undoable edit. Operations are queued, then applied in a fixed order:\n"
                                          "renames, creations, deletions; undo takes them back in reverse.");
}

// Runs after declareCommands, because each helper below extends a class that must already be on
// the module. Among themselves the helpers do not depend on order.
void bindCommands(py::module_& module)
{
    bindConnectCommand(module);
    bindCreateCompoundCommand(module);
    bindExpandCompoundCommand(module);
    bindModifyCompoundPortCommand(module);
    // A free function of the module, not a method. Taking the compound by reference makes pybind11
    // refuse None with a TypeError. The text behind c_str() stays valid during the call, since a
    // temporary lives until the end of the full expression.
    module.def(
        "uniqueNodeName",
        [](Compound& compound, const std::string& name) { return uniqueNodeName(compound, checkedText(name).c_str()); },
        py::arg("compound"), py::arg("name"),
        "`name` when no node of `compound` has it, else `name` with the first free\n"
        "number from 1 appended ('Blur1', 'Blur2', ...): the names that ungroup and\n"
        "paste give the nodes they bring in.");
}

} // namespace QuorlPython
