// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_SCRIPTRUNNER_H
#define QUORL_SHELL_SCRIPTRUNNER_H

#include <iosfwd>
#include <string>

namespace QuorlShell {

class LineReader;
struct Session;

/// The prompt before each line in interactive mode.
inline constexpr const char* kPrompt = "quorl> ";

/// How a script is read and what a failed command means for the rest of it.
struct ScriptOptions {
    std::string sourceName;   ///< cited in messages: the script's file name, or "stdin"
    bool interactive = false; ///< prompt before each line, and go on after a failed command
    bool keepGoing = false;   ///< go on after a failed command in a script too
};

/// Runs the commands of `input`, one a line; words are separated by blanks and
/// a word that starts with # begins a comment. A failed command is reported on
/// standard error as "SOURCE:LINE: COMMAND: what was wrong" and, in a script,
/// stops the run unless `keepGoing` is set. Every edit tells the editors what it
/// changed; the session's editor is registered with every node first. Returns
/// true when no command failed.
bool runScript(Session& session, std::istream& input, const ScriptOptions& options);

/// runScript on the lines of `reader`, which prompts by itself.
bool runLines(Session& session, LineReader& reader, const ScriptOptions& options);

} // namespace QuorlShell

#endif
