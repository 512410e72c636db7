// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The terminal's line reader: GNU Readline when the build found it, else the
// plain prompt on standard input. At either, Ctrl-C cancels the line being
// typed and the shell stays, with its network and its history.

#include "LineReader.h"

#include "Completion.h"
#include "LineWords.h"
#include "Session.h"

#include <csignal>
#include <cstdio>
#include <iostream>

#ifdef QUORL_SHELL_HAVE_READLINE
#include <cstdlib>
#include <cstring>

#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace QuorlShell {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void noteInterrupt(int)
{
    interrupted = 1;
}

// While it lives, Ctrl-C (SIGINT) only sets `interrupted`. The handler does
// not restart the read it interrupts, so the reader hears of it at once.
class InterruptCancelsLine {
public:
    InterruptCancelsLine()
    {
        struct sigaction action = {};
        action.sa_handler = noteInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
    }
    ~InterruptCancelsLine() { sigaction(SIGINT, &m_previous, nullptr); }
    InterruptCancelsLine(const InterruptCancelsLine&) = delete;
    InterruptCancelsLine& operator=(const InterruptCancelsLine&) = delete;

private:
    struct sigaction m_previous;
};

#ifdef QUORL_SHELL_HAVE_READLINE

Session* completionSession = nullptr;
Completions pending; // the candidates of the word being completed

// Readline asks for one candidate at a time, `state` 0 starting a new word.
char* nextCandidate(const char*, int state)
{
    static std::size_t next;
    if (state == 0)
        next = 0;
    return next < pending.words.size() ? strdup(pending.words[next++].c_str()) : nullptr; // readline frees it
}

// Completes the word that starts at `start`, from the words before it.
char** completeWord(const char* text, int start, int)
{
    std::vector<std::string> before;
    if (!splitWords(std::string(rl_line_buffer, static_cast<std::size_t>(start)), before))
        return nullptr; // inside an open quote: no completion
    pending = completionsFor(*completionSession, before, text);
    if (pending.fileName)
        return nullptr; // readline's own file name completion
    rl_attempted_completion_over = 1;
    // A path goes on with a dot more often than it ends: no blank after it.
    rl_completion_append_character = before.empty() || pending.words.size() != 1 ? ' ' : '\0';
    return rl_completion_matches(text, nextCandidate);
}

// Called when a read of the terminal was interrupted by a signal: after
// Ctrl-C, drops what was typed and shows a fresh prompt in the same readline
// call, which goes on reading.
int cancelLineOnInterrupt()
{
    if (!interrupted)
        return 0;
    interrupted = 0;
    rl_free_line_state();
    rl_replace_line("", 0);
    rl_crlf();
    rl_on_new_line();
    rl_redisplay();
    return 0;
}

class ReadlineLineReader : public LineReader {
public:
    ReadlineLineReader(const char* prompt, Session& session) : m_prompt(prompt), m_historyFile(historyFilePath())
    {
        completionSession = &session;
        rl_readline_name = "quorl-shell";
        rl_attempted_completion_function = completeWord;
        rl_catch_signals = 0; // the shell's own handler, which cancels the line
        rl_signal_event_hook = cancelLineOnInterrupt;
        using_history();
        if (!m_historyFile.empty())
            read_history(m_historyFile.c_str()); // a missing file is a first session
    }

    ~ReadlineLineReader() override
    {
        completionSession = nullptr;
        // A history that cannot be written is no reason to fail the session.
        if (!m_historyFile.empty()) {
            write_history(m_historyFile.c_str());
            history_truncate_file(m_historyFile.c_str(), kKeptLines);
        }
    }

    bool readLine(std::string& line) override
    {
        interrupted = 0;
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
    InterruptCancelsLine m_interrupts;
    const char* m_prompt;
    std::string m_historyFile;
};

#else

// The plain prompt. The terminal drops the typed line itself on Ctrl-C; the
// read then fails, and the reader prompts again instead of ending.
class PromptLineReader : public LineReader {
public:
    explicit PromptLineReader(const char* prompt) : m_prompt(prompt) {}

    bool readLine(std::string& line) override
    {
        for (;;) {
            interrupted = 0;
            std::cout << m_prompt << std::flush;
            if (std::getline(std::cin, line))
                return true;
            if (!interrupted)
                return false;
            std::cin.clear();
            std::cout << '\n';
        }
    }

private:
    InterruptCancelsLine m_interrupts;
    const char* m_prompt;
};

#endif

} // namespace

#ifdef QUORL_SHELL_HAVE_READLINE

std::unique_ptr<LineReader> terminalLineReader(const char* prompt, Session& session)
{
    return std::make_unique<ReadlineLineReader>(prompt, session);
}

bool hasLineEditing()
{
    return true;
}

#else

std::unique_ptr<LineReader> terminalLineReader(const char* prompt, Session&)
{
    return std::make_unique<PromptLineReader>(prompt);
}

bool hasLineEditing()
{
    return false;
}

#endif

} // namespace QuorlShell
