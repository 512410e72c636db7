// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "ScriptRunner.h"

#include "Document.h"
#include "EditorNotices.h"
#include "LineReader.h"
#include "LineWords.h"
#include "Session.h"
#include "ShellStatus.h"
#include "VerboseEditor.h"

#include <quorl/Node.h>

#include <iostream>

namespace QuorlShell {

namespace {

// Zero takes the plural too: "0 arguments", "1 argument", "2 arguments".
std::string countText(int count)
{
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

// What a command's argument count may be, e.g. "2 arguments", "at most 1
// argument" or "at least 3 arguments".
std::string expectedCount(const CommandSpec& command)
{
    // A negative maximum means no upper limit, so it has to be handled before the maximum is
    // compared or printed as a number.
    if (command.maxArguments < 0)
        return "at least " + countText(command.minArguments);
    if (command.minArguments == command.maxArguments)
        return countText(command.minArguments);
    // With limits 0 and 1 this gives "at most 1 argument", with 1 and 3 "1 to 3 arguments".
    std::string least = command.minArguments == 0 ? "at most " : std::to_string(command.minArguments) + " to ";
    return least + countText(command.maxArguments);
}

// Handlers index their arguments without looking at the size, as addNode does with arguments[1],
// so they rely on this check and on the limits in their CommandSpec.
Quorl::StatusStr checkArgumentCount(const CommandSpec& command, int given)
{
    if (given >= command.minArguments && (command.maxArguments < 0 || given <= command.maxArguments))
        return {};
    return error("expects " + expectedCount(command) + " (" + usageOf(command) + "), got " + std::to_string(given));
}

Quorl::StatusStr runLine(Session& session, const std::vector<std::string>& words, const std::vector<bool>& quoted)
{
    // Names reach the library as C strings, which end at a NUL byte: a word
    // holding one would name another node or port than the one written.
    for (const std::string& word : words) {
        if (word.find('\0') != std::string::npos)
            return error("the line holds a NUL byte, which no name or path may hold");
    }
    // There is a first word: splitAndRun returns before this call when the line gave none.
    const CommandSpec* command = findCommand(words[0]);
    if (!command)
        return error("unknown command (help lists the commands)");
    // Both lists drop the command's name, so quoted[i] still speaks of arguments[i].
    Arguments arguments(words.begin() + 1, words.end());
    arguments.quoted.assign(quoted.begin() + 1, quoted.end());
    Quorl::StatusStr status = checkArgumentCount(*command, static_cast<int>(arguments.size()));
    if (!status)
        return status;
    return command->run(session, arguments);
}

// Splits `line` into `words` and runs them; a line of blanks or a comment succeeds.
Quorl::StatusStr splitAndRun(Session& session, const std::string& line, std::vector<std::string>& words)
{
    std::vector<bool> quoted;
    // `words` belongs to the caller, which names the command from it when reporting an error. A
    // blank or comment line returns the successful status of the split.
    Quorl::StatusStr status = splitWords(line, words, &quoted);
    if (!status || words.empty())
        return status;
    return runLine(session, words, quoted);
}

} // namespace

bool runScript(Session& session, std::istream& input, const ScriptOptions& options)
{
    // A null prompt makes a script read silently. The reader lives here until runLines has
    // returned.
    std::unique_ptr<LineReader> reader = streamLineReader(input, options.interactive ? kPrompt : nullptr);
    return runLines(session, *reader, options);
}

bool runLines(Session& session, LineReader& reader, const ScriptOptions& options)
{
    // Reaches the nodes that stand in the network now; a node made later gets the editor from its
    // command, as in addNode.
    registerWithEveryNode(*session.document.getRootNode(), session.editor);
    bool allSucceeded = true;
    std::string line;
    // Each line read is counted, blank ones and comments included, so the number in a message
    // matches the source. The quit flag is tested before reading, so no further prompt or line
    // follows a quit.
    for (int lineNumber = 1; !session.quitRequested; ++lineNumber) {
        if (!reader.readLine(line))
            break;
        std::vector<std::string> words;
        Quorl::StatusStr status = splitAndRun(session, line, words);
        if (!status) {
            // Never set back to true: one failed command makes the whole run report failure, even
            // if later ones succeed.
            allSucceeded = false;
            // Standard output is buffered apart from standard error; flushing it first keeps
            // earlier results ahead of this message.
            std::cout.flush();
            // When the split failed before yielding a word, there is no command to name and "line"
            // takes its place.
            std::cerr << options.sourceName << ':' << lineNumber << ": " << (words.empty() ? "line" : words[0].c_str())
                      << ": " << status.getErrorString() << '\n';
            if (!options.interactive && !options.keepGoing)
                break;
        }
    }
    // An interactive run ends without quit only when the input does, which leaves the cursor
    // behind the prompt; this ends that line.
    if (options.interactive && !session.quitRequested)
        std::cout << '\n';
    return allSucceeded;
}

} // namespace QuorlShell
