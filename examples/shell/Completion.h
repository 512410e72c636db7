// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_COMPLETION_H
#define QUORL_SHELL_COMPLETION_H

#include <string>
#include <vector>

namespace QuorlShell {

struct Session;

/// What Tab offers for the word being typed.
struct Completions {
    /// The words that complete `partial`, in order.
    std::vector<std::string> words;
    /// True where the word is a file name, which the line editor completes itself.
    bool fileName = false;
};

/// The completions of `partial`, the word being typed after the words `before`:
/// command names for the first word (and the word after help), node kinds
/// (LIBRARY/KIND) for the kind of add, file names for the files of save, load
/// and dot, and else the paths of the document's nodes and ports, one name
/// further down than `partial` reaches.
Completions completionsFor(Session& session, const std::vector<std::string>& before, const std::string& partial);

} // namespace QuorlShell

#endif
