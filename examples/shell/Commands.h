// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_COMMANDS_H
#define QUORL_SHELL_COMMANDS_H

#include "Session.h"

// The handlers of the shell's commands, by group; commandTable() lists them.

namespace QuorlShell {

// Views (ViewCommands.cpp)
Quorl::StatusStr listRuntimes(Session& session, const Arguments& arguments);
Quorl::StatusStr listLibraries(Session& session, const Arguments& arguments);
Quorl::StatusStr listDataTypes(Session& session, const Arguments& arguments);
Quorl::StatusStr printTree(Session& session, const Arguments& arguments);
Quorl::StatusStr printDump(Session& session, const Arguments& arguments);
Quorl::StatusStr exportDot(Session& session, const Arguments& arguments);

// Direct edits of nodes (NodeCommands.cpp)
Quorl::StatusStr addNode(Session& session, const Arguments& arguments);
Quorl::StatusStr renameNode(Session& session, const Arguments& arguments);
Quorl::StatusStr removeNode(Session& session, const Arguments& arguments);
Quorl::StatusStr makeCompound(Session& session, const Arguments& arguments);

// Undoable edits through the library's commands (ConnectionCommands.cpp, CompoundCommands.cpp)
Quorl::StatusStr connectPorts(Session& session, const Arguments& arguments);
Quorl::StatusStr disconnectPorts(Session& session, const Arguments& arguments);
Quorl::StatusStr disconnectAll(Session& session, const Arguments& arguments);
// Expects the word into just before the last argument. It makes the collapse through the library,
// takes it back, and makes it again step by step for the editors.
Quorl::StatusStr collapseNodes(Session& session, const Arguments& arguments);
// Needs a compound node that itself stands in a compound, so the root node is refused.
Quorl::StatusStr ungroupNode(Session& session, const Arguments& arguments);
// Fills the session's clipboard and opens no journal step. If the copy fails, what was copied
// earlier is kept.
Quorl::StatusStr copyNodes(Session& session, const Arguments& arguments);
// Does not clear the clipboard, so one copy can be pasted several times.
Quorl::StatusStr pasteNodes(Session& session, const Arguments& arguments);
// Leaves the clipboard alone, so nodes copied earlier can still be pasted afterwards.
Quorl::StatusStr duplicateNodes(Session& session, const Arguments& arguments);
// Checks the names, the data types and the resulting port names before the library's command runs.
// If the command then fails in part, the whole step is cancelled, so the changes are meant to land
// together or not at all.
Quorl::StatusStr changeCompoundPorts(Session& session, const Arguments& arguments);

// Metadata of nodes and ports (MetadataCommands.cpp)
Quorl::StatusStr setMetadata(Session& session, const Arguments& arguments);
Quorl::StatusStr unsetMetadata(Session& session, const Arguments& arguments);
Quorl::StatusStr printMetadata(Session& session, const Arguments& arguments);

// Network files (FileCommands.cpp)
Quorl::StatusStr saveDocument(Session& session, const Arguments& arguments);
Quorl::StatusStr loadDocument(Session& session, const Arguments& arguments);

// The history and the session (SessionCommands.cpp)
Quorl::StatusStr undoEdit(Session& session, const Arguments& arguments);
Quorl::StatusStr redoEdit(Session& session, const Arguments& arguments);
Quorl::StatusStr printHistory(Session& session, const Arguments& arguments);
Quorl::StatusStr setVerbose(Session& session, const Arguments& arguments);
Quorl::StatusStr echoText(Session& session, const Arguments& arguments);
Quorl::StatusStr printHelp(Session& session, const Arguments& arguments);
Quorl::StatusStr quitShell(Session& session, const Arguments& arguments);

} // namespace QuorlShell

#endif
