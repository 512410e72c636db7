// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "LineWords.h"

#include "ShellStatus.h"

namespace QuorlShell {

namespace {

// Splits a line in a single pass: the outer loop skips blanks and stops at a comment, the inner
// one gathers a word up to the next unquoted blank. A carriage return counts as blank, so a CRLF
// line leaves no stray character.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

Quorl::StatusStr splitWords(const std::string& line, std::vector<std::string>& words, std::vector<bool>* quoted)
{
    words.clear();
    if (quoted)
        quoted->clear();
    std::size_t at = 0;
    while (at < line.size()) {
        if (isBlank(line[at])) {
            ++at;
            continue;
        }
        // Tested only where a word starts, so a#b stays one word.
        if (line[at] == '#')
            break;
        std::string word;
        bool inQuotes = false;
        // Quoted and plain pieces join into one word: a"b c"d gives ab cd.
        while (at < line.size() && !isBlank(line[at])) {
            const char c = line[at++];
            if (c == '\\') {
                if (at == line.size())
                    return error("the line ends in a backslash, which escapes nothing");
                word += line[at++];
            } else if (c == '\'' || c == '"') {
                inQuotes = true;
                // `at` is already past the quote, so its index is one less; the message counts
                // columns from 1.
                const std::size_t opened = at - 1;
                while (at < line.size() && line[at] != c) {
                    // Inside double quotes a backslash escapes the quote and itself only.
                    if (c == '"' && line[at] == '\\' && at + 1 < line.size() &&
                        (line[at + 1] == '"' || line[at + 1] == '\\'))
                        ++at;
                    word += line[at++];
                }
                if (at == line.size())
                    return error(std::string("the quote ") + c + " at column " + std::to_string(opened + 1) +
                                 " is not closed");
                ++at;
            } else {
                word += c;
            }
        }
        words.push_back(word);
        if (quoted)
            quoted->push_back(inQuotes);
    }
    return {};
}

} // namespace QuorlShell
