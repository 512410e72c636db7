// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The terminal's line reader: GNU Readline when the build found it, else the
// plain prompt on standard input.

#include "LineReader.h"

#include "Session.h"

#include <iostream>

#ifdef QUORL_SHELL_HAVE_READLINE
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace QuorlShell {

#ifdef QUORL_SHELL_HAVE_READLINE

namespace {

// Readline asks for one candidate at a time, `state` 0 starting a new word.
char* nextCommandName(const char* text, int state)
{
    static std::size_t next;
    if (state == 0)
        next = 0;
    const std::vector<CommandSpec>& commands = commandTable();
    while (next < commands.size()) {
        const char* name = commands[next++].name;
        if (std::strncmp(name, text, std::strlen(text)) == 0)
            return strdup(name); // readline frees it
    }
    return nullptr;
}

// Command words complete the first word of a line and the word after help;
// other words complete as file names, which dot and the plug-in's paths use.
char** completeWord(const char* text, int start, int)
{
    std::string before(rl_line_buffer, static_cast<std::size_t>(start));
    std::size_t first = before.find_first_not_of(" \t");
    bool firstWord = first == std::string::npos;
    bool helpTopic = !firstWord && before.compare(first, 5, "help ") == 0 &&
                     before.find_first_not_of(" \t", first + 5) == std::string::npos;
    if (!firstWord && !helpTopic)
        return nullptr;
    rl_attempted_completion_over = 1;
    return rl_completion_matches(text, nextCommandName);
}

class ReadlineLineReader : public LineReader {
public:
    explicit ReadlineLineReader(const char* prompt) : m_prompt(prompt), m_historyFile(historyFilePath())
    {
        rl_readline_name = "quorl-shell";
        rl_attempted_completion_function = completeWord;
        using_history();
        if (!m_historyFile.empty())
            read_history(m_historyFile.c_str()); // a missing file is a first session
    }

    ~ReadlineLineReader() override
    {
        // A history that cannot be written is no reason to fail the session.
        if (!m_historyFile.empty()) {
            write_history(m_historyFile.c_str());
            history_truncate_file(m_historyFile.c_str(), kKeptLines);
        }
    }

    bool readLine(std::string& line) override
    {
        char* text = readline(m_prompt);
        if (!text)
            return false;
        line = text;
        if (line.find_first_not_of(" \t") != std::string::npos)
            add_history(text);
        std::free(text);
        return true;
    }

private:
    static constexpr int kKeptLines = 1000;
    const char* m_prompt;
    std::string m_historyFile;
};

} // namespace

std::unique_ptr<LineReader> terminalLineReader(const char* prompt)
{
    return std::make_unique<ReadlineLineReader>(prompt);
}

bool hasLineEditing()
{
    return true;
}

#else

std::unique_ptr<LineReader> terminalLineReader(const char* prompt)
{
    return streamLineReader(std::cin, prompt);
}

bool hasLineEditing()
{
    return false;
}

#endif

} // namespace QuorlShell
