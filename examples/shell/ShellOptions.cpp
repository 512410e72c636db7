// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "ShellOptions.h"

#include "ShellStatus.h"

#include <quorl/Version.h>

#include <getopt.h>

namespace QuorlShell {

namespace {

// Long options without a short form get codes above any character.
enum LongOnly { kPlugin = 256, kRuntime, kDemo, kAllowCycles, kVersion, kOpen };

// With a null third field, getopt_long returns the fourth. Options that have a short form use its
// letter there, so one case in the switch serves both spellings. The row of nulls at the end stops
// getopt_long as well as the loop in refusedOption.
const option kOptions[] = {
    {"plugin", required_argument, nullptr, kPlugin}, {"runtime", required_argument, nullptr, kRuntime},
    {"demo", no_argument, nullptr, kDemo},           {"allow-cycles", no_argument, nullptr, kAllowCycles},
    {"interactive", no_argument, nullptr, 'i'},      {"verbose", no_argument, nullptr, 'v'},
    {"keep-going", no_argument, nullptr, 'k'},       {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},     {"open", required_argument, nullptr, kOpen},
    {nullptr, 0, nullptr, 0},
};

// The option getopt_long stopped at, as the user wrote it.
std::string offendingOption(char** argv, int index)
{
    // argv ends with a null pointer, which must not be turned into a string.
    return argv[index] ? argv[index] : "";
}

// Why getopt_long refused an option. A long one may be abbreviated, and it
// also lands here when it was given a value it takes none of (--help=x).
std::string refusedOption(char** argv, int index)
{
    std::string written = offendingOption(argv, index);
    // For a short option getopt leaves the refused letter in optopt, so "-x" is reported as
    // "unknown option -x".
    if (written.compare(0, 2, "--") != 0)
        return std::string("unknown option -") + static_cast<char>(optopt);
    std::size_t equals = written.find('=');
    // Takes what lies between the dashes and the equals sign: in "--help=x" the sign is at 6, so 4
    // characters from position 2 give "help". Without a sign the rest of the word is the name.
    std::string name = written.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const option* match = nullptr;
    int prefixMatches = 0;
    for (const option* known = kOptions; known->name; ++known) {
        // An exact name settles the matter even if it also begins a longer name, so the count is
        // set back to 1 and the search ends.
        if (name == known->name) {
            match = known;
            prefixMatches = 1;
            break;
        }
        // An empty name, as in "--=x", would count as the beginning of every option, so it is left
        // out and ends up as unknown.
        if (!name.empty() && std::string(known->name).compare(0, name.size(), name) == 0) {
            match = known;
            ++prefixMatches;
        }
    }
    // Has to come before the next test, because `match` then holds merely the last candidate.
    // "--ver=1" fits verbose and version and is called ambiguous, not blamed on --version.
    if (prefixMatches > 1)
        return "option " + written + " is ambiguous";
    // The message gives the full name from the table, so "--he=x" is answered with "option --help
    // takes no value".
    if (match && match->has_arg == no_argument && equals != std::string::npos)
        return std::string("option --") + match->name + " takes no value";
    return "unknown option " + written;
}

} // namespace

Quorl::StatusStr parseShellOptions(int argc, char** argv, ShellOptions& options)
{
    // The shell prints its own one-line messages; the leading ':' tells a
    // missing value apart from an unknown option. Options may follow the script.
    opterr = 0;
    // getopt keeps its position in a global variable; this starts the scan at the first word after
    // the program's name, whatever ran before.
    optind = 1;
    int code;
    // No letter here is followed by a colon, so the short options take no value; only long ones
    // such as --plugin do. A new option needs its row in kOptions, a case below and a line in
    // shellUsage.
    while ((code = getopt_long(argc, argv, ":ivkh", kOptions, nullptr)) != -1) {
        switch (code) {
        case kPlugin:
            // Each --plugin adds to the list, while a repeated --runtime or --open replaces the
            // value given before.
            options.plugins.push_back(optarg);
            break;
        case kRuntime:
            options.runtime = optarg;
            break;
        case kDemo:
            options.demo = true;
            break;
        case kOpen:
            options.open = optarg;
            break;
        case kAllowCycles:
            options.allowCycles = true;
            break;
        case kVersion:
            options.version = true;
            break;
        case 'i':
            options.interactive = true;
            break;
        case 'v':
            options.verbose = true;
            break;
        case 'k':
            options.keepGoing = true;
            break;
        case 'h':
            options.help = true;
            break;
        case ':':
            // A value can be missing only when the option is the last word, and optind has already
            // moved past it, hence the step back by one.
            return error("option " + offendingOption(argv, optind - 1) + " needs a value");
        default:
            return error(refusedOption(argv, optind - 1));
        }
    }
    // What is left from optind on are the words that are not options, including those after "--".
    // `options.script` has to be empty on entry, since a name already there would count as a first
    // script.
    for (int i = optind; i < argc; ++i) {
        if (!options.script.empty())
            return error("one script at a time, not " + options.script + " and " + argv[i]);
        options.script = argv[i];
    }
    // Conflicts are looked for only after all words are read, so the order in which they were
    // written does not matter. On any error the fields set so far keep their new values, so
    // `options` should not be used then.
    if (options.demo && !options.script.empty())
        return error("--demo runs the built-in script, so give no script with it");
    // Also turns down --interactive together with --demo, as both decide where the commands come
    // from.
    if (options.interactive && (options.demo || !options.script.empty()))
        return error("--interactive reads standard input, so give no script with it");
    return {};
}

const char* shellUsage()
{
    return "usage: quorl-shell [options] [--] [SCRIPT]\n"
           "Edits a node network with the commands of SCRIPT, or of standard input\n"
           "(with a prompt when it is a terminal). Type help in the shell for the commands.\n"
           "\n"
           "      --plugin=FILE   load this plug-in (repeatable); without it, the\n"
           "                      quorl-plugin-*.so files beside the executable are loaded\n"
           "      --runtime=NAME  the runtime the document uses (default: the first by name)\n"
           "      --open=FILE     start from the network saved in FILE (see save and load)\n"
           "      --demo          run the built-in demo script\n"
           "      --allow-cycles  let connect close a loop of data flow\n"
           "  -i, --interactive   prompt and go on after a failed command even when\n"
           "                      standard input is not a terminal\n"
           "  -v, --verbose       print a line for every editor callback\n"
           "  -k, --keep-going    in a script, go on after a failed command (the exit\n"
           "                      status is still 1)\n"
           "  -h, --help          print this text\n"
           "      --version       print the versions of the shell and the library\n"
           "\n"
           "Exit status: 0 when every command succeeded, 1 when one failed or the output\n"
           "could not be written, 2 when the shell could not start.\n";
}

std::string shellVersion()
{
    // The first version is the constant the shell was built with and the second is asked of the
    // library at run time, so the two can differ when the library is shared. Starting from a
    // std::string is needed because two character pointers cannot be added.
    return std::string("quorl-shell ") + QUORL_VERSION_STRING + " (libQuorl " + Quorl::getVersionString() + ")";
}

} // namespace QuorlShell
