// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// quorl-shell: an example host application of libQuorl. It loads plug-ins,
// creates a document that uses one of their runtimes, and edits its network
// with a line-oriented command language read from a script or typed at a prompt.

#include "DemoScript.h"
#include "Document.h"
#include "LineReader.h"
#include "NetworkFile.h"
#include "PluginLoading.h"
#include "ScriptRunner.h"
#include "Session.h"
#include "ShellOptions.h"
#include "VerboseEditor.h"

#include <quorl/Host.h>
#include <quorl/Runtime.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using namespace QuorlShell;

constexpr int kCommandFailed = 1;
constexpr int kCannotStart = 2;

bool loadPlugins(const ShellOptions& options, const char* argv0)
{
    std::vector<std::string> plugins = options.plugins.empty() ? findPluginsBesideExecutable(argv0) : options.plugins;
    if (plugins.empty()) {
        std::cerr << "quorl-shell: no plug-in beside the executable; give one with --plugin FILE\n";
        return false;
    }
    for (const std::string& plugin : plugins) {
        Quorl::StatusStr status = loadPlugin(plugin);
        if (!status) {
            std::cerr << "quorl-shell: " << status.getErrorString() << '\n';
            return false;
        }
    }
    return true;
}

Quorl::Runtime* chooseRuntime(const ShellOptions& options)
{
    Quorl::Host host;
    Quorl::Runtime* runtime =
        options.runtime.empty() ? host.getRuntimeAt(0) : host.getRuntimeByName(options.runtime.c_str());
    if (!runtime)
        std::cerr << "quorl-shell: "
                  << (options.runtime.empty() ? "the plug-ins registered no runtime"
                                              : "no plug-in registered a runtime named " + options.runtime)
                  << '\n';
    return runtime;
}

// Opens the script, or says why it cannot be read. A directory opens as a
// stream that reads nothing, which would pass for an empty script.
std::string openScript(const std::string& path, std::ifstream& file)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        return std::strerror(EISDIR);
    file.open(path);
    return file ? std::string() : std::strerror(errno);
}

// A full disk or a closed pipe loses what the shell printed; that is a
// failure too, not a run to report as successful.
int checkOutputWritten(int exitStatus)
{
    std::cout.flush();
    std::fflush(stdout);
    if (std::cout && !std::ferror(stdout))
        return exitStatus;
    std::cerr << "quorl-shell: cannot write standard output\n";
    return exitStatus == 0 ? kCommandFailed : exitStatus;
}

// Runs the script, the demo or the interactive session on a new document.
int runSession(const ShellOptions& options, Quorl::Runtime& runtime)
{
    std::ifstream file;
    std::istringstream demo(kDemoScript);
    ScriptOptions scriptOptions;
    scriptOptions.keepGoing = options.keepGoing;
    std::istream* input = &std::cin;
    if (options.demo) {
        input = &demo;
        scriptOptions.sourceName = kDemoScriptName;
    } else if (!options.script.empty() && options.script != "-") {
        std::string problem = openScript(options.script, file);
        if (!problem.empty()) {
            std::cerr << "quorl-shell: cannot open " << options.script << ": " << problem << '\n';
            return kCannotStart;
        }
        input = &file;
        scriptOptions.sourceName = options.script;
    } else {
        scriptOptions.sourceName = "stdin";
        scriptOptions.interactive = options.interactive || isatty(STDIN_FILENO);
    }

    Document document(runtime);
    VerboseEditor editor;
    editor.setVerbose(options.verbose);
    if (!options.open.empty()) {
        const Quorl::StatusStr opened = loadNetworkFile(document, options.open, options.allowCycles);
        if (!opened) {
            std::cerr << "quorl-shell: cannot open " << opened.getErrorString() << '\n';
            return kCannotStart;
        }
    }
    Session session{document, runtime, editor, ShellHistory(document)};
    session.allowCycles = options.allowCycles;
    if (scriptOptions.interactive)
        std::cout << "quorl-shell with the runtime " << runtime.getName()
                  << ": type help for the commands, quit to leave\n";
    bool succeeded = false;
    if (scriptOptions.interactive && input == &std::cin && isatty(STDIN_FILENO)) {
        std::unique_ptr<LineReader> terminal = terminalLineReader(kPrompt, session);
        succeeded = runLines(session, *terminal, scriptOptions);
    } else {
        succeeded = runScript(session, *input, scriptOptions);
    }
    return succeeded || scriptOptions.interactive ? 0 : kCommandFailed;
}

} // namespace

int main(int argc, char** argv)
{
    ShellOptions options;
    Quorl::StatusStr status = parseShellOptions(argc, argv, options);
    if (!status) {
        std::cerr << "quorl-shell: " << status.getErrorString() << " (quorl-shell --help lists the options)\n";
        return kCannotStart;
    }
    if (options.help || options.version) {
        std::cout << (options.help ? shellUsage() : shellVersion() + "\n");
        return checkOutputWritten(0);
    }

    Quorl::Host host;
    host.initialize("quorl-shell");
    int exitStatus = kCannotStart;
    if (loadPlugins(options, argv[0])) {
        if (Quorl::Runtime* runtime = chooseRuntime(options))
            exitStatus = runSession(options, *runtime);
    }
    // The document is gone by now, so the plug-ins may destroy their runtimes.
    host.terminate();
    return checkOutputWritten(exitStatus);
}
