// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "LineReader.h"

#include <cstdlib>
#include <iostream>

namespace QuorlShell {

namespace {

// Reads lines from a stream and finds the history file's path; the stream and the prompt text stay
// the caller's and must outlive the reader.
class StreamLineReader : public LineReader {
public:
    StreamLineReader(std::istream& input, const char* prompt) : m_input(input), m_prompt(prompt) {}

    bool readLine(std::string& line) override
    {
        // Flushed so that the prompt shows before the read waits.
        if (m_prompt)
            std::cout << m_prompt << std::flush;
        // A last line without a line end still counts as read.
        return static_cast<bool>(std::getline(m_input, line));
    }

private:
    std::istream& m_input;
    const char* m_prompt;
};

} // namespace

std::unique_ptr<LineReader> streamLineReader(std::istream& input, const char* prompt)
{
    return std::make_unique<StreamLineReader>(input, prompt);
}

std::string historyFilePath()
{
    if (const char* chosen = std::getenv("QUORL_SHELL_HISTORY"))
        return chosen;
    const char* home = std::getenv("HOME");
    // An empty HOME counts as none.
    return home && *home ? std::string(home) + "/.quorl_shell_history" : std::string();
}

} // namespace QuorlShell
