// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_LINEREADER_H
#define QUORL_SHELL_LINEREADER_H

#include <iosfwd>
#include <memory>
#include <string>

namespace QuorlShell {

/// Where the script runner gets its lines from.
class LineReader {
public:
    virtual ~LineReader() = default;
    /// The next line, without its line end; false at the end of the input.
    virtual bool readLine(std::string& line) = 0;
};

/// Lines of `input`; with a non-null `prompt`, printed before each line.
std::unique_ptr<LineReader> streamLineReader(std::istream& input, const char* prompt);

struct Session;

/// Lines typed at the terminal. Ctrl-C cancels the line being typed. With GNU
/// Readline lines can be edited, earlier lines come back with the arrow keys
/// (and from the history file, see historyFilePath), and Tab completes command
/// words, node kinds and the paths of `session`'s nodes and ports; without it
/// lines are read plainly from standard input.
std::unique_ptr<LineReader> terminalLineReader(const char* prompt, Session& session);

/// True when the shell was built with GNU Readline.
bool hasLineEditing();

/// The file that keeps the lines typed at the terminal: $QUORL_SHELL_HISTORY,
/// else .quorl_shell_history in the home directory. Empty (no history file)
/// when QUORL_SHELL_HISTORY is set but empty, or there is no home directory.
std::string historyFilePath();

} // namespace QuorlShell

#endif
