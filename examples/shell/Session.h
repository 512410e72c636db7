// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_SESSION_H
#define QUORL_SHELL_SESSION_H

#include "ShellHistory.h"

#include <quorl/StatusStr.h>

#include <string>
#include <vector>

namespace Quorl {
class Runtime;
}

namespace QuorlShell {

class Document;
class VerboseEditor;

/// Everything the shell's commands work on: the document, its runtime, the
/// editor and the undo history.
struct Session {
    Document& document;
    Quorl::Runtime& runtime;
    VerboseEditor& editor;
    ShellHistory history;
    bool allowCycles = false;   ///< connect accepts a connection that closes a loop of data flow
    std::string clipboard = ""; ///< the nodes copy took, as NetworkClipboard text
    bool quitRequested = false; ///< set by quit; the shell stops reading
};

/// The words of a command line after the command's name, each as the line
/// gives it once its quotes and backslashes are taken away.
struct Arguments : std::vector<std::string> {
    using std::vector<std::string>::vector;
    /// For each word, whether it was written in quotes: "42" is then the text
    /// 42, where a bare 42 may read as a number.
    std::vector<bool> quoted;
};

/// Carries out one command; success, or an error saying what was wrong. A
/// command that fails leaves the document as it was.
using CommandHandler = Quorl::StatusStr (*)(Session& session, const Arguments& arguments);

/// One command of the shell's language.
struct CommandSpec {
    const char* name;
    const char* arguments; ///< e.g. "PORT PORT", for messages and help
    const char* summary;   ///< one line for the list that help prints
    const char* details;   ///< what help COMMAND adds: what the command does, in full
    const char* example;   ///< a line of a script that uses the command
    int minArguments;
    int maxArguments; ///< -1 when there is no upper limit
    CommandHandler run;
};

/// Every command, in the order help lists them.
const std::vector<CommandSpec>& commandTable();

/// The command named `name`, or null.
const CommandSpec* findCommand(const std::string& name);

/// The command's name and arguments, e.g. "connect PORT PORT".
std::string usageOf(const CommandSpec& command);

} // namespace QuorlShell

#endif
