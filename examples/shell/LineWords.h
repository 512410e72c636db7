// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_LINEWORDS_H
#define QUORL_SHELL_LINEWORDS_H

#include <quorl/StatusStr.h>

#include <string>
#include <vector>

namespace QuorlShell {

/// Splits a command line into words, as a POSIX shell does for plain words:
/// blanks separate words; "a b" and 'a b' are one word (inside double quotes a
/// backslash escapes " and \, inside single quotes nothing is special); a
/// backslash outside quotes takes the next character as it is; a word that
/// starts with an unquoted # begins a comment, which runs to the end of the
/// line. Fails, naming the problem, for an unterminated quote or a backslash
/// at the end of the line. `quoted`, when given, tells for each word whether
/// any of it was in quotes.
Quorl::StatusStr splitWords(const std::string& line, std::vector<std::string>& words,
                            std::vector<bool>* quoted = nullptr);

} // namespace QuorlShell

#endif
