// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "ShellOptions.h"

#include "ShellStatus.h"

namespace QuorlShell {

Quorl::StatusStr parseShellOptions(int argc, const char* const* argv, ShellOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool takesValue = argument == "--plugin" || argument == "--runtime";
        if (takesValue && i + 1 == argc)
            return error(argument + " needs a value");
        if (argument == "--plugin")
            options.plugins.push_back(argv[++i]);
        else if (argument == "--runtime")
            options.runtime = argv[++i];
        else if (argument == "--demo")
            options.demo = true;
        else if (argument == "-i" || argument == "--interactive")
            options.interactive = true;
        else if (argument == "-v" || argument == "--verbose")
            options.verbose = true;
        else if (argument == "-k" || argument == "--keep-going")
            options.keepGoing = true;
        else if (argument == "-h" || argument == "--help")
            options.help = true;
        else if (argument.size() > 1 && argument[0] == '-')
            return error("unknown option " + argument);
        else if (!options.script.empty())
            return error("one script at a time, not " + options.script + " and " + argument);
        else
            options.script = argument;
    }
    if (options.demo && !options.script.empty())
        return error("--demo runs the built-in script, so give no script with it");
    if (options.interactive && (options.demo || !options.script.empty()))
        return error("--interactive reads standard input, so give no script with it");
    return {};
}

const char* shellUsage()
{
    return "usage: quorl-shell [options] [SCRIPT]\n"
           "Edits a node network with the commands of SCRIPT, or of standard input\n"
           "(with a prompt when it is a terminal). Type help in the shell for the commands.\n"
           "\n"
           "  --plugin FILE     load this plug-in (repeatable); without it, the\n"
           "                    quorl-plugin-*.so files beside the executable are loaded\n"
           "  --runtime NAME    the runtime the document uses (default: the first by name)\n"
           "  --demo            run the built-in demo script\n"
           "  -i, --interactive prompt and go on after a failed command even when\n"
           "                    standard input is not a terminal\n"
           "  -v, --verbose     print a line for every editor callback\n"
           "  -k, --keep-going  in a script, go on after a failed command (the exit\n"
           "                    status is still 1)\n"
           "  -h, --help        print this text\n"
           "\n"
           "Exit status: 0 when every command succeeded, 1 when one failed or the output\n"
           "could not be written, 2 when the shell could not start.\n";
}

} // namespace QuorlShell
