// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_HISTORYEDITS_H
#define QUORL_SHELL_HISTORYEDITS_H

#include "LocalState.h"
#include "UndoStack.h"

#include <quorl/AddRefWrapper.h>
#include <quorl/ConnectCommand.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include <optional>
#include <string>
#include <vector>

namespace QuorlShell {

class Document;

// The undo history's entries, one class per way of taking an edit back. Each
// tells the editors what its undo and redo change, as the edit did.

/// An edit that moves nodes and connections: add, remove and collapse. It
/// keeps the pieces of the network it changed as they were before and after
/// (LocalState), and undo and redo make those pieces match one of them again.
class NetworkEdit : public UndoableEdit {
public:
    NetworkEdit(LocalState before, LocalState after, std::string description);
    const std::string& description() const override;
    UndoResult undo(Quorl::Container& document) override;
    UndoResult redo(Quorl::Container& document) override;

private:
    LocalState m_before;
    LocalState m_after;
    std::string m_description;
};

/// A rename of a node.
class RenameEdit : public UndoableEdit {
public:
    RenameEdit(const Quorl::AddRefWrapper<Quorl::Node>& node, std::string oldName, std::string description);
    const std::string& description() const override;
    UndoResult undo(Quorl::Container& document) override;
    UndoResult redo(Quorl::Container& document) override;

private:
    UndoResult rename(const std::string& name);

    Quorl::AddRefWrapper<Quorl::Node> m_node;
    std::string m_oldName;
    std::string m_newName;
    std::string m_description;
};

/// A node or a port, whose metadata the shell edits.
struct MetadataOwner {
    Quorl::AddRefWrapper<Quorl::Node> node;
    Quorl::AddRefWrapper<Quorl::Port> port;

    /// Reads without making a map for an object that has none.
    const Quorl::Metadata& read() const;
    Quorl::Metadata& write() const;
};

/// A set or unset of one metadata key: undo and redo put back the value the
/// key had before and after (none when it was absent).
class MetadataEdit : public UndoableEdit {
public:
    MetadataEdit(MetadataOwner owner, std::string key, std::optional<Quorl::MetadataValue> before,
                 std::optional<Quorl::MetadataValue> after, std::string description);
    const std::string& description() const override;
    UndoResult undo(Quorl::Container& document) override;
    UndoResult redo(Quorl::Container& document) override;

private:
    UndoResult give(const std::optional<Quorl::MetadataValue>& value);

    MetadataOwner m_owner;
    std::string m_key;
    std::optional<Quorl::MetadataValue> m_before;
    std::optional<Quorl::MetadataValue> m_after;
    std::string m_description;
};

/// A plain node made a compound node. Undo takes the (then empty) compound
/// away from the node and keeps it, and redo gives it back.
class MakeCompoundEdit : public UndoableEdit {
public:
    MakeCompoundEdit(const Quorl::AddRefWrapper<Quorl::Node>& node, std::string description);
    const std::string& description() const override;
    UndoResult undo(Quorl::Container& document) override;
    UndoResult redo(Quorl::Container& document) override;

private:
    Quorl::AddRefWrapper<Quorl::Node> m_node;
    Quorl::AddRefWrapper<Quorl::Compound> m_compound;
    std::string m_description;
};

/// A connect, disconnect or disconnect-all through the library's connect
/// command, which keeps port paths and looks the ports up again on undo and
/// redo. The command makes a connection again at the end of each port's
/// list, so the edit also keeps the connection lists it changed and puts them
/// back in their old order.
class ConnectionEdit : public UndoableEdit {
public:
    ConnectionEdit(const Quorl::ConnectCommand& command, LocalState before, LocalState after, std::string description);
    const std::string& description() const override;
    UndoResult undo(Quorl::Container& document) override;
    UndoResult redo(Quorl::Container& document) override;

private:
    Quorl::ConnectCommand m_command;
    LocalState m_before;
    LocalState m_after;
    std::string m_description;
};

/// A load of a network file in place of the document's network. It keeps the
/// network that was replaced whole, so undo gives it back, every node and
/// port the same objects, and the records of the edits before the load find
/// them again.
class LoadEdit : public UndoableEdit {
public:
    LoadEdit(Document& document, const Quorl::AddRefWrapper<Quorl::Node>& replacedRoot, std::string description);
    const std::string& description() const override;
    UndoResult undo(Quorl::Container& document) override;
    UndoResult redo(Quorl::Container& document) override;

private:
    Document& m_document;
    Quorl::AddRefWrapper<Quorl::Node> m_replacedRoot;
    Quorl::AddRefWrapper<Quorl::Node> m_loadedRoot;
    std::string m_description;
};

/// The compound port pairs of a compound at one moment, each side in order:
/// the two port objects of each pair and its name.
struct CompoundPairs {
    struct Pair {
        Quorl::AddRefWrapper<Quorl::Port> inner;
        Quorl::AddRefWrapper<Quorl::Port> outer;
        std::string name;
    };
    std::vector<Pair> inputs;
    std::vector<Pair> outputs;

    static CompoundPairs read(Quorl::Compound& compound);
};

/// One step of compound port changes, made by the library's modify-compound-port
/// command. Its undo would put a deleted pair back as new port objects, which
/// earlier edits on the history no longer know; so the edit keeps the pairs
/// themselves, before and after, and takes the step back and makes it again
/// with the very same ports: pairs that go are disconnected and deleted, names
/// are set, pairs that come are put back at their positions, and their
/// connections are made again in their old order.
class CompoundPortEdit : public UndoableEdit {
public:
    CompoundPortEdit(const Quorl::AddRefWrapper<Quorl::Compound>& compound, CompoundPairs before, CompoundPairs after,
                     LocalState connectionsBefore, LocalState connectionsAfter, std::string description);
    const std::string& description() const override;
    UndoResult undo(Quorl::Container& document) override;
    UndoResult redo(Quorl::Container& document) override;

private:
    Quorl::AddRefWrapper<Quorl::Compound> m_compound;
    CompoundPairs m_before;
    CompoundPairs m_after;
    LocalState m_connectionsBefore;
    LocalState m_connectionsAfter;
    std::string m_description;
};

/// Announces the compound port pairs of `compound` that went from `before` to
/// `after`, then those renamed, then those that came.
void announceCompoundPortChanges(const Quorl::AddRefWrapper<Quorl::Compound>& compound, const CompoundPairs& before,
                                 const CompoundPairs& after);

/// Records the connections of every port of `compound`'s pairs (inner and
/// outer) and of their peers, for CompoundPortEdit.
LocalState recordCompoundPortConnections(Quorl::Compound& compound);

} // namespace QuorlShell

#endif
