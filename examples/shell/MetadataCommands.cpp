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

// The node at arguments[0] or, when no node has that path, the port.
Quorl::StatusStr findMetadataOwner(Session& session, const Arguments& arguments, MetadataOwner& owner)
{
    const std::string& path = arguments[0];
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

// What the command and history call an edit of arguments[0]'s metadata
// arguments[1]: "set Root.sum ui:color".
std::string editText(const char* command, const Arguments& arguments)
{
    return std::string(command) + " " + arguments[0] + " " + arguments[1];
}

} // namespace

Quorl::StatusStr setMetadata(Session& session, const Arguments& arguments)
{
    MetadataOwner owner;
    Quorl::StatusStr status = findMetadataOwner(session, arguments, owner);
    if (!status)
        return status;
    const std::string& key = arguments[1];
    // A single quoted value word is a text as written; anything else reads as its kind.
    const bool quotedText = arguments.size() == 3 && arguments.quoted.size() == 3 && arguments.quoted[2];
    const std::optional<Quorl::MetadataValue> value =
        quotedText ? Quorl::MetadataValue::text(arguments[2].c_str()) : parseMetadataValue(valueWords(arguments));
    if (!Quorl::Metadata::isValidKey(key.c_str()))
        return error("a metadata key is a non-empty UTF-8 text, not " + key);
    if (!value || !value->isValid())
        return error("metadata holds no value " + valueWords(arguments) +
                     ": integers are 64 bits, numbers finite, texts UTF-8");
    const Quorl::MetadataValue* previous = owner.read().get(key.c_str());
    const std::string edit = editText("set", arguments);
    std::cout << edit << " " << formatMetadataValue(*value) << '\n';
    if (previous && *previous == *value)
        return {};
    const Quorl::EditJournal::Step step(session.history.journal(), edit.c_str());
    owner.write().set(key.c_str(), *value);
    return {};
}

Quorl::StatusStr unsetMetadata(Session& session, const Arguments& arguments)
{
    MetadataOwner owner;
    Quorl::StatusStr status = findMetadataOwner(session, arguments, owner);
    if (!status)
        return status;
    const std::string& key = arguments[1];
    if (!owner.read().get(key.c_str()))
        return error(arguments[0] + " has no metadata " + key);
    const std::string edit = editText("unset", arguments);
    const Quorl::EditJournal::Step step(session.history.journal(), edit.c_str());
    owner.write().remove(key.c_str());
    std::cout << edit << '\n';
    return {};
}

Quorl::StatusStr printMetadata(Session& session, const Arguments& arguments)
{
    MetadataOwner owner;
    Quorl::StatusStr status = findMetadataOwner(session, arguments, owner);
    if (!status)
        return status;
    const Quorl::Metadata& metadata = owner.read();
    for (const std::string& key : metadata.keys())
        std::cout << key << " " << formatMetadataValue(*metadata.get(key.c_str())) << '\n';
    return {};
}

} // namespace QuorlShell
