// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FUZZ_EDITSESSION_H
#define QUORL_FUZZ_EDITSESSION_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace QuorlFuzz {

/// Kinds of step that a session can be told to leave out, one bit each, so
/// that a run can steer clear of a fault that is known and not yet mended.
enum SessionStep : std::uint32_t {
    kStepConnectCommand = 1u << 0,      ///< connect, disconnect and disconnect-all commands
    kStepCollapseCommand = 1u << 1,     ///< the create-compound command
    kStepCompoundPortCommand = 1u << 2, ///< the modify-compound-port command
    kStepKeepRemoved = 1u << 3,         ///< keeping handles to nodes and ports taken out
    kStepCrossLevel = 1u << 4,          ///< connections between ports of different compounds
    kStepRemoveConnectedPort = 1u << 5, ///< taking a connected port out of its list
    kStepReplaceCompound = 1u << 6,     ///< giving a node a new compound, releasing the old one
    kStepRefusals = 1u << 7,            ///< owner hooks that refuse
    kStepEditingHooks = 1u << 8,        ///< owner hooks that edit the network while they are asked
    kStepMetadata = 1u << 9,            ///< setting and removing metadata
    kStepExpandCommand = 1u << 10,      ///< the expand-compound command (ungroup)
    kStepClipboard = 1u << 11,          ///< copy, paste and duplicate
    kStepEditGroup = 1u << 12,          ///< steps inside an edit group, kept or cancelled
};

struct SessionOptions {
    std::uint32_t excluded = 0; ///< SessionStep bits left out
    bool trace = false;         ///< keep a line per step, for reporting a failure
    std::FILE* echo = nullptr;  ///< also write each step there as it starts, for a crash
};

struct SessionOutcome {
    std::uint64_t operations = 0; ///< steps carried out
    std::string failure;          ///< the first broken check, empty when none
    std::string trace;            ///< the steps, one a line, when asked for
};

/// Interprets `data` as an edit session on a fresh document: each step reads
/// its kind and arguments from the bytes (running out reads zeros and ends the
/// session). After every step checkNetwork must pass; every command must leave
/// the network as it was when refused, undo must give back the network from
/// before the command and redo the one after it (unless an owner hook edited
/// the network during the command: then only checkNetwork must pass). Every
/// session runs with an edit journal and every step is a journal step: after
/// each one, undoing every step must give back the network the session began
/// with and redoing them all the network it has now, the very same objects in
/// the same order (exactSnapshot); some steps walk the history back and forth.
SessionOutcome runEditSession(const std::uint8_t* data, std::size_t size, const SessionOptions& options);

} // namespace QuorlFuzz

#endif
