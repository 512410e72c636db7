// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "shell/ShellScript.h"

#include "Document.h"
#include "PluginLoading.h"
#include "ScriptRunner.h"
#include "Session.h"
#include "VerboseEditor.h"

#include <quorl/Host.h>
#include <quorl/NetworkCheck.h>
#include <quorl/Node.h>
#include <quorl/Runtime.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <streambuf>

namespace QuorlFuzz {

namespace {

// Takes every character and keeps none.
class NullBuffer : public std::streambuf {
protected:
    // Returning EOF would tell the stream that the write failed, so a flush with EOF answers 0 and
    // any other character is handed back as accepted.
    int overflow(int character) override { return character == EOF ? 0 : character; }
};

// Set by prepareShellScripts and dereferenced by runShellScript, so it must be non-null before the
// first script runs.
Quorl::Runtime* g_runtime = nullptr;
std::string g_directory;

// The line with the file of a file command moved into the file directory;
// empty when the line names a file elsewhere.
std::string confined(const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    std::string file;
    words >> command >> file;
    const bool fileCommand = command == "save" || command == "load" || command == "dot";
    if (!fileCommand || file.empty() || file[0] == '#')
        return line;
    // The whole line is searched, so a slash in a later argument drops the command too.
    if (line.find('/') != std::string::npos)
        return "";
    // The remainder keeps its leading blank: with directory "/tmp/f", "save a b" becomes "save
    // /tmp/f/a b".
    std::string rest;
    std::getline(words, rest);
    return command + " " + g_directory + "/" + file + rest;
}

} // namespace

std::string prepareShellScripts(const char* pluginPath, const std::string& fileDirectory)
{
    g_directory = fileDirectory;
    const Quorl::StatusStr loaded = QuorlShell::loadPlugin(pluginPath);
    if (!loaded)
        return loaded.getErrorString();
    g_runtime = Quorl::Host().getRuntimeAt(0);
    return g_runtime ? "" : "the plug-in registered no runtime";
}

std::string runShellScript(const std::uint8_t* data, std::size_t size, std::uint64_t& lines)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::string script;
    // A dropped command still leaves a blank line, so later lines keep their numbers. The count is
    // added to the caller's value, not reset.
    for (std::string line; std::getline(input, line); ++lines)
        script += confined(line) + "\n";

    // The shell's messages and listings are of no interest here.
    NullBuffer discarded;
    std::streambuf* const out = std::cout.rdbuf(&discarded);
    std::streambuf* const err = std::cerr.rdbuf(&discarded);
    std::string failure;
    {
        // The inner scope destroys session, editor and document while the streams are still
        // redirected, so output from their destructors is discarded too.
        QuorlShell::Document document(*g_runtime);
        QuorlShell::VerboseEditor editor;
        QuorlShell::Session session{document, *g_runtime, editor, QuorlShell::ShellHistory(document)};
        QuorlShell::ScriptOptions options;
        options.sourceName = "fuzz";
        options.keepGoing = true;
        std::istringstream lineStream(script);
        QuorlShell::runScript(session, lineStream, options);
        // Failed commands don't count as a failure; only a broken network does. The text is copied
        // out before the document goes.
        const Quorl::StatusStr status = Quorl::checkNetwork(*document.getRootNode());
        if (!status)
            failure = status.getErrorString();
    }
    // The streams must get their own buffers back before `discarded` goes out of scope, or they
    // would write through a dangling pointer.
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    return failure;
}

} // namespace QuorlFuzz
