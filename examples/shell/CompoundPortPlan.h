// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_COMPOUNDPORTPLAN_H
#define QUORL_SHELL_COMPOUNDPORTPLAN_H

#include <quorl/StatusStr.h>

#include <string>
#include <vector>

namespace Quorl {
class Compound;
}

namespace QuorlShell {

/// The names of a compound's ports, inputs and outputs, in position order.
struct CompoundPortNames {
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;

    bool operator==(const CompoundPortNames& other) const;
    bool operator!=(const CompoundPortNames& other) const { return !(*this == other); }
};

CompoundPortNames readCompoundPortNames(Quorl::Compound& compound);

/// One change of a `ports` command, in the words the shell reads it from.
struct CompoundPortChange {
    enum Kind { kAddInput, kAddOutput, kRename, kDelete };
    Kind kind;
    std::string name;   ///< the port added, renamed or deleted
    std::string detail; ///< the data type of an added port, the new name of a renamed one
};

/// Reads changes ("add-input NAME TYPE", "add-output NAME TYPE", "rename OLD NEW",
/// "delete NAME") from `words`, starting at `first`.
Quorl::StatusStr parseCompoundPortChanges(const std::vector<std::string>& words, std::size_t first,
                                          std::vector<CompoundPortChange>& changes);

/// The compound port names that `changes` lead to when applied to `now` the way
/// the modify-compound-port command applies one step: all renames, then all
/// additions, then all deletions, each kind in the order given. Fails, naming the
/// change, where the command would skip it silently (a port that is not there
/// when the change is queued or applied) or where a name would be taken twice.
Quorl::StatusStr predictCompoundPortNames(const CompoundPortNames& now, const std::vector<CompoundPortChange>& changes,
                                          CompoundPortNames& result);

} // namespace QuorlShell

#endif
