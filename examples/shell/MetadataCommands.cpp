// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Metadata of nodes and ports: set, unset and list. The library announces each
// change to the shell's editor itself; set and unset are steps of the edit journal.

#include "Commands.h"

#include "Document.h"
#include "MetadataText.h"
#include "PathLookup.h"
#include "ShellStatus.h"

#include <quorl/Container.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include <iostream>
#include <memory>
#include <optional>
#include <utility>

namespace QuorlShell {

namespace {

// A node or a port, whose metadata the shell edits.
struct MetadataOwner {
    Quorl::AddRefWrapper<Quorl::Node> node;
    Quorl::AddRefWrapper<Quorl::Port> port;

    // Reads without making a map for an object that has none.
    const Quorl::Metadata& read() const
    {
        return node ? std::as_const(*node).metadata() : std::as_const(*port).metadata();
    }
    Quorl::Metadata& write() const { return node ? node->metadata() : port->metadata(); }
};

// The node at `path` or, when no node has that path, the port.
Quorl::StatusStr findMetadataOwner(Session& session, const std::string& path, MetadataOwner& owner)
{
    Quorl::StatusStr status = checkPathNames(path);
    if (!status)
        return status;
    if (const Quorl::AddRefWrapper<Quorl::Node> node = session.document.findNodeFromPath(path.c_str())) {
        owner.node = node;
        return {};
    }
    const Quorl::StatusStr portStatus = findPort(session.document, path, owner.port);
    return !portStatus ? error(path + " names no node, and " + portStatus.getErrorString()) : portStatus;
}

// The words after the key, joined by single blanks, as echo prints them.
std::string valueWords(const Arguments& arguments)
{
    std::string text = arguments[2];
    for (std::size_t index = 3; index < arguments.size(); ++index)
        text += " " + arguments[index];
    return text;
}

std::optional<Quorl::MetadataValue> valueOf(const MetadataOwner& owner, const std::string& key)
{
    const Quorl::MetadataValue* value = owner.read().get(key.c_str());
    return value ? std::optional<Quorl::MetadataValue>(*value) : std::nullopt;
}

} // namespace

Quorl::StatusStr setMetadata(Session& session, const Arguments& arguments)
{
    MetadataOwner owner;
    Quorl::StatusStr status = findMetadataOwner(session, arguments[0], owner);
    if (!status)
        return status;
    const std::string& key = arguments[1];
    // A single quoted value word is a text as written; anything else reads as its kind.
    const bool quotedText = arguments.size() == 3 && arguments.quoted.size() == 3 && arguments.quoted[2];
    const Quorl::MetadataValue value =
        quotedText ? Quorl::MetadataValue::text(arguments[2].c_str()) : parseMetadataValue(valueWords(arguments));
    if (!Quorl::Metadata::isValidKey(key.c_str()))
        return error("a metadata key is a non-empty UTF-8 text, not " + key);
    if (!value.isValid())
        return error("metadata holds no value " + valueWords(arguments) + ": numbers are finite, texts UTF-8");
    std::optional<Quorl::MetadataValue> previous = valueOf(owner, key);
    std::cout << "set " << arguments[0] << " " << key << " " << formatMetadataValue(value) << '\n';
    if (previous && *previous == value)
        return {};
    const std::string description = "set " + arguments[0] + " " + key;
    const Quorl::EditJournal::Step step(session.history.journal(), description.c_str());
    owner.write().set(key.c_str(), value);
    return {};
}

Quorl::StatusStr unsetMetadata(Session& session, const Arguments& arguments)
{
    MetadataOwner owner;
    Quorl::StatusStr status = findMetadataOwner(session, arguments[0], owner);
    if (!status)
        return status;
    const std::string& key = arguments[1];
    std::optional<Quorl::MetadataValue> previous = valueOf(owner, key);
    if (!previous)
        return error(arguments[0] + " has no metadata " + key);
    const std::string description = "unset " + arguments[0] + " " + key;
    const Quorl::EditJournal::Step step(session.history.journal(), description.c_str());
    owner.write().remove(key.c_str());
    std::cout << "unset " << arguments[0] << " " << key << '\n';
    return {};
}

Quorl::StatusStr printMetadata(Session& session, const Arguments& arguments)
{
    MetadataOwner owner;
    Quorl::StatusStr status = findMetadataOwner(session, arguments[0], owner);
    if (!status)
        return status;
    const Quorl::Metadata& metadata = owner.read();
    for (const std::string& key : metadata.keys())
        std::cout << key << " " << formatMetadataValue(*metadata.get(key.c_str())) << '\n';
    return {};
}

} // namespace QuorlShell
