// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_SHELLOPTIONS_H
#define QUORL_SHELL_SHELLOPTIONS_H

#include <quorl/StatusStr.h>

#include <string>
#include <vector>

namespace QuorlShell {

/// What the command line asks of quorl-shell.
struct ShellOptions {
    std::vector<std::string> plugins; ///< --plugin FILE, in order; none: those beside the executable
    std::string runtime;              ///< --runtime NAME; empty: the first runtime by name
    std::string script;               ///< the script file; empty or "-": standard input
    std::string open;                 ///< --open FILE: start from the network saved in FILE
    bool demo = false;                ///< --demo: run the built-in demo script
    bool interactive = false;         ///< --interactive: as at a terminal, whatever stdin is
    bool verbose = false;             ///< --verbose: print the editor's callbacks from the start
    bool keepGoing = false;           ///< --keep-going: go on after a failed command in a script
    bool allowCycles = false;         ///< --allow-cycles: connect accepts a connection that closes a loop
    bool help = false;                ///< --help
    bool version = false;             ///< --version
};

/// Reads the command line with getopt_long: combined short flags (-vk),
/// --name=value or --name value, and -- before a script whose name starts
/// with a dash. A failure is one line saying what was wrong.
Quorl::StatusStr parseShellOptions(int argc, char** argv, ShellOptions& options);

/// The text that --help prints.
const char* shellUsage();

/// The line that --version prints.
std::string shellVersion();

} // namespace QuorlShell

#endif
