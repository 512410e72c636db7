// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Commands.h"

namespace QuorlShell {

const std::vector<CommandSpec>& commandTable()
{
    static const std::vector<CommandSpec> commands = {
        {"runtimes", "", "list the runtimes the plug-ins registered", 0, 0, false, listRuntimes},
        {"libraries", "", "show the node library of the document's runtime with each kind's ports", 0, 0, false,
         listLibraries},
        {"types", "", "list the port data types of the document's runtime", 0, 0, false, listDataTypes},
        {"tree", "[NODE]", "list the nodes below NODE (default: the root node) by path", 0, 1, false, printTree},
        {"dump", "[NODE]", "print the library's dump of the compound of NODE (default: the root node)", 0, 1, false,
         printDump},
        {"dot", "[FILE]", "write the network as Graphviz DOT to FILE, or to standard output", 0, 1, false, exportDot},
        {"add", "COMPOUND.NAME LIBRARY/KIND", "add a node of a library's kind, e.g. add Root.sum1 Math/add", 2, 2, true,
         addNode},
        {"rename", "NODE NAME", "rename a node (clears the undo history)", 2, 2, true, renameNode},
        {"remove", "NODE", "remove a node and its connections (clears the undo history)", 1, 1, true, removeNode},
        {"make-compound", "NODE", "give a node a compound whose ports mirror the node's own", 1, 1, true, makeCompound},
        {"connect", "PORT PORT", "connect an output to an input, replacing what fed the input (undoable)", 2, 2, true,
         connectPorts},
        {"disconnect", "PORT PORT", "remove the connection between two ports (undoable)", 2, 2, true, disconnectPorts},
        {"disconnect-all", "PORT", "remove every connection of a port (undoable)", 1, 1, true, disconnectAll},
        {"collapse", "NODE... into NAME", "move sibling nodes into a new compound node NAME (cannot be undone)", 3, -1,
         true, collapseNodes},
        {"ports", "COMPOUND CHANGE...",
         "change compound ports in one undoable step; a CHANGE is add-input NAME TYPE, add-output NAME TYPE, "
         "rename OLD NEW or delete NAME",
         2, -1, true, changeCompoundPorts},
        {"undo", "", "take back the newest edit", 0, 0, true, undoEdit},
        {"redo", "", "perform the newest undone edit again", 0, 0, true, redoEdit},
        {"history", "", "list the edits that undo and redo would reach", 0, 0, false, printHistory},
        {"verbose", "on|off", "print a line for every editor callback, or stop", 1, 1, false, setVerbose},
        {"echo", "TEXT...", "print TEXT", 0, -1, false, echoText},
        {"help", "[COMMAND]", "list the commands, or describe one", 0, 1, false, printHelp},
        {"quit", "", "leave the shell", 0, 0, false, quitShell},
    };
    return commands;
}

const CommandSpec* findCommand(const std::string& name)
{
    for (const CommandSpec& command : commandTable()) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

std::string usageOf(const CommandSpec& command)
{
    return std::string(command.name) + (*command.arguments ? " " : "") + command.arguments;
}

} // namespace QuorlShell
