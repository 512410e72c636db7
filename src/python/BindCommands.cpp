// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "HookErrors.h"

#include <quorl/ConnectCommand.h>
#include <quorl/Container.h>
#include <quorl/CreateCompoundCommand.h>
#include <quorl/ModifyCompoundPortCommand.h>
#include <quorl/Port.h>

namespace QuorlPython {

using namespace Quorl;

namespace {

// A command remembers the container it last acted on, so it keeps the
// container's Python object alive.
const py::keep_alive<1, 2> keepsContainer;

void bindConnectCommand(py::module_& module)
{
    py::class_<ConnectCommand>(
        module, "ConnectCommand",
        "Connects two ports, disconnects them, or disconnects all of one port, as an\n"
        "undoable edit. It holds no model handles: its record keeps the full paths of\n"
        "the ports, and undo and redo look them up again in the container. Use one\n"
        "command per edit: disconnect and disconnectAll set a mode that stays.")
        .def(py::init<>(), "No container, empty record, connect mode.")
        .def("__copy__", [](const ConnectCommand& command) { return ConnectCommand(command); })
        .def(
            "connect",
            [](ConnectCommand& command, Container* container, AddRefWrapper<Port> first, AddRefWrapper<Port> second) {
                return callLibrary([&] { return command.connect(container, first, second); });
            },
            py::arg("container"), py::arg("first"), py::arg("second"), keepsContainer,
            "Performs the edit of the current mode (ports in either order). Connecting\n"
            "replaces the input's earlier sources and puts them back if the new connection\n"
            "is refused. False, with nothing changed, for a None container or port. Undoable.")
        .def(
            "disconnect",
            [](ConnectCommand& command, Container* container, AddRefWrapper<Port> first, AddRefWrapper<Port> second) {
                return callLibrary([&] { return command.disconnect(container, first, second); });
            },
            py::arg("container"), py::arg("first"), py::arg("second"), keepsContainer,
            "Sets disconnect mode, which stays, then removes the connection. Undoable.")
        .def(
            "disconnectAll",
            [](ConnectCommand& command, Container* container, AddRefWrapper<Port> port) {
                return callLibrary([&] { return command.disconnectAll(container, port); });
            },
            py::arg("container"), py::arg("port"), keepsContainer,
            "Sets disconnect-all mode, which stays, then removes every connection of\n"
            "`port`. False, with nothing changed, for a port its path does not lead back\n"
            "to (a compound's inner port, or an input named like an output of its node).")
        .def("undo", guarded(&ConnectCommand::undo), py::arg("container"), keepsContainer,
             "Reverses the recorded edit. False, with nothing changed, when there is no\n"
             "container, no record or a path no longer resolves.")
        .def("redo", guarded(&ConnectCommand::redo), py::arg("container"), keepsContainer,
             "Performs the recorded edit again. False as undo is.");
}

void bindCreateCompoundCommand(py::module_& module)
{
    py::class_<CreateCompoundCommand>(
        module, "CreateCompoundCommand",
        "Collapses chosen nodes of a compound into a new compound node made by that\n"
        "compound's createNewCompound; every connection that crosses the selection is\n"
        "rerouted through a new compound port pair of its own. The collapse itself is\n"
        "not undoable: undo and redo only report whether the command is configured.")
        .def(py::init<>())
        .def("setParentCompound", guarded(&CreateCompoundCommand::setParentCompound), py::arg("container"),
             py::arg("parentPath").none(false), keepsContainer,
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
        .def("undo", guarded(&CreateCompoundCommand::undo), py::arg("container"), keepsContainer,
             "Chooses the parent compound again from the stored path; changes no network.")
        .def("redo", guarded(&CreateCompoundCommand::redo), py::arg("container"),
             "True when configured; changes no network.");
}

void bindModifyCompoundPortCommand(py::module_& module)
{
    py::class_<ModifyCompoundPortCommand>(
        module, "ModifyCompoundPortCommand",
        "Creates, deletes and renames compound port pairs of one compound as one\n"
        "undoable edit. Operations are queued, then applied in a fixed order:\n"
        "renames, creations, deletions; undo takes them back in reverse.")
        .def(py::init<>())
        .def("setParentCompound", guarded(&ModifyCompoundPortCommand::setParentCompound), py::arg("container"),
             py::arg("parentPath").none(false), keepsContainer,
             "Chooses the compound of the node at `parentPath`. False for a None container\n"
             "or a node without compound.")
        .def("createPort", guarded(&ModifyCompoundPortCommand::createPort), py::arg("type"), py::arg("name"),
             py::arg("dataTypeName"),
             "Queues a new pair with the data type the container's runtime has under\n"
             "`dataTypeName`. False, queuing nothing, without compound, runtime or such a type.")
        .def("deletePort", guarded(&ModifyCompoundPortCommand::deletePort), py::arg("name"),
             "Queues the deletion of the pair named `name`. False without such a pair.")
        .def("renamePort", guarded(&ModifyCompoundPortCommand::renamePort), py::arg("oldName"),
             py::arg("newName"), "Queues renaming the pair `oldName`. False without such a pair.")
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

void bindCommands(py::module_& module)
{
    bindConnectCommand(module);
    bindCreateCompoundCommand(module);
    bindModifyCompoundPortCommand(module);
}

} // namespace QuorlPython
