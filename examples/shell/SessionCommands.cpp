// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Commands about the session itself: the undo history, verbose output, help.

#include "Commands.h"

#include "Document.h"
#include "ShellStatus.h"
#include "VerboseEditor.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace QuorlShell {

namespace {

// An empty list is told on the title's own line, so the reader can tell it from output that was
// cut short.
void printEntries(const char* title, const std::vector<std::string>& edits)
{
    std::cout << title << (edits.empty() ? " nothing\n" : "\n");
    for (const std::string& edit : edits)
        std::cout << "  " << edit << '\n';
}

// `text` broken into lines of at most 80 columns, each starting with `indent`.
std::string wrapped(const std::string& text, const std::string& indent)
{
    constexpr std::size_t kWidth = 80;
    std::string result;
    std::string line = indent;
    std::istringstream words(text);
    std::string word;
    // Reading by words turns line breaks and runs of blanks in `text` into single gaps.
    while (words >> word) {
        // The first test asks whether the line holds a word yet, so a word too long for the width
        // gets a line to itself instead of leaving an empty one before it. The 1 counts the
        // joining blank: a line of 75 takes a word of 4, making 80, but not one of 5.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > kWidth) {
            result += line + '\n';
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
    }
    // The last line is still pending when the words run out. Empty text yields one line holding
    // just the indent.
    return result + line + '\n';
}

} // namespace

Quorl::StatusStr undoEdit(Session& session, const Arguments&)
{
    std::string edit;
    // ShellHistory::undo fills in `edit` before it tries the step, so on failure an empty text
    // means there was nothing to undo, and any other names the edit that would not go back.
    if (!session.history.undo(edit))
        return error(edit.empty() ? "nothing to undo" : "could not undo " + edit + ", which stays next to undo");
    std::cout << "undid " << edit << '\n';
    return {};
}

Quorl::StatusStr redoEdit(Session& session, const Arguments&)
{
    std::string edit;
    // Failure is told apart as in undoEdit: redo sets the label before it replays.
    if (!session.history.redo(edit))
        return error(edit.empty() ? "nothing to redo" : "could not redo " + edit + ", which stays next to redo");
    std::cout << "redid " << edit << '\n';
    return {};
}

Quorl::StatusStr printHistory(Session& session, const Arguments&)
{
    // Both lists start with the edit that the next undo or redo would take, and the titles depend
    // on that order.
    printEntries("undo, newest first:", session.history.undoable());
    printEntries("redo, next first:", session.history.redoable());
    return {};
}

Quorl::StatusStr setVerbose(Session& session, const Arguments& arguments)
{
    // Anything but the two exact words is refused, since the comparison below would otherwise read
    // "On" or a typing slip as off.
    if (arguments[0] != "on" && arguments[0] != "off")
        return error("write verbose on or verbose off, not verbose " + arguments[0]);
    session.editor.setVerbose(arguments[0] == "on");
    return {};
}

Quorl::StatusStr echoText(Session&, const Arguments& arguments)
{
    // Words are joined by one blank each, so wider gaps survive only inside a quoted word, which
    // arrives as one argument.
    for (std::size_t i = 0; i < arguments.size(); ++i)
        std::cout << (i ? " " : "") << arguments[i];
    std::cout << '\n';
    return {};
}

Quorl::StatusStr printHelp(Session&, const Arguments& arguments)
{
    if (!arguments.empty()) {
        const CommandSpec* command = findCommand(arguments[0]);
        if (!command)
            return error("there is no command " + arguments[0]);
        std::cout << "usage: " << usageOf(*command) << '\n'
                  << wrapped(command->details, "    ") << "    example: " << command->example << '\n';
        return {};
    }
    const std::vector<CommandSpec>& commands = commandTable();
    // The widest usage is found first, so that the summaries line up in one column.
    std::size_t width = 0;
    for (const CommandSpec& command : commands)
        width = std::max(width, usageOf(command).size());
    // `width` is the maximum over this same table, so the unsigned subtraction cannot wrap. With a
    // widest usage of 17, a usage of 4 is followed by 15 blanks and the widest by 2.
    for (const CommandSpec& command : commands)
        std::cout << usageOf(command) << std::string(width + 2 - usageOf(command).size(), ' ') << command.summary
                  << '\n';
    std::cout << "Paths are dotted from the root node, e.g. Root.Group.add1.sum; # starts a comment.\n"
              << "Every edit can be undone and redone.\n";
    return {};
}

Quorl::StatusStr quitShell(Session& session, const Arguments&)
{
    // Only a flag: runLines finishes this line as usual and sees it before reading the next. The
    // run's result still counts commands that failed earlier.
    session.quitRequested = true;
    return {};
}

} // namespace QuorlShell
