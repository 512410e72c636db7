// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkChange.h>

#include "diff/ChangeRecord.h"
#include "diff/ChangeText.h"
#include "format/TextEncoding.h"

namespace Quorl {

namespace {

using ChangeText::escaped;
using ChangeText::quoted;

// Turns a recorded change between two networks into text: describe() gives a line for people and
// toJson() one JSON object. Both read the ChangeRecord kept in the object's Impl, but lineOf()
// picks its wording by the record's kind, while toJson() mostly goes by which fields are filled.
// The text getters return pointers into that same record, so these last no longer than the object
// and may dangle once it is assigned to.
const char* kindName(NetworkChange::EKind kind)
{
    switch (kind) {
    case NetworkChange::kNodeAdded:
        return "nodeAdded";
    case NetworkChange::kNodeRemoved:
        return "nodeRemoved";
    case NetworkChange::kNodeRenamed:
        return "nodeRenamed";
    case NetworkChange::kNodeMoved:
        return "nodeMoved";
    case NetworkChange::kNodeTypeChanged:
        return "nodeTypeChanged";
    case NetworkChange::kNodeIdChanged:
        return "nodeIdChanged";
    case NetworkChange::kCompoundAdded:
        return "compoundAdded";
    case NetworkChange::kCompoundRemoved:
        return "compoundRemoved";
    case NetworkChange::kPortAdded:
        return "portAdded";
    case NetworkChange::kPortRemoved:
        return "portRemoved";
    case NetworkChange::kPortRenamed:
        return "portRenamed";
    case NetworkChange::kPortMoved:
        return "portMoved";
    case NetworkChange::kPortRetyped:
        return "portRetyped";
    case NetworkChange::kPortDefaultChanged:
        return "portDefaultChanged";
    case NetworkChange::kPortHiddenChanged:
        return "portHiddenChanged";
    case NetworkChange::kMetadataChanged:
        return "metadataChanged";
    case NetworkChange::kConnectionAdded:
        return "connectionAdded";
    case NetworkChange::kConnectionRemoved:
        break;
    }
    // kConnectionRemoved leaves the switch to end here, so the function returns a string on every
    // path. With no default label, a compiler can still warn about an enumerator that has no case.
    return "connectionRemoved";
}

// An absent type reads (none) without quotes, so gaining or losing a type can be written with the
// same arrow as a change between two types.
std::string dataTypeText(const std::optional<std::string>& type)
{
    return type ? escaped(*type) : "(none)";
}

// "node PATH [ID]", "compound PATH [ID]" or "input PATH [ID]": what a metadata change belongs to.
std::string metadataOwner(const ChangeRecord& r)
{
    // "port" alone would not tell which list the port is in, so the word for its list takes its
    // place; other owners are printed as they stand.
    const std::string what = r.keyOwner == "port" ? ChangeText::portWord(r.list) : r.keyOwner;
    return what + ' ' + escaped(r.newPath) + " [" + r.nodeId + ']';
}

// The kinds that print "old -> new" values dereference both optionals, so the record must have
// them set; only data types and metadata may lack one. A hidden change needs just newValue.
std::string lineOf(const ChangeRecord& r)
{
    const std::string id = " [" + r.nodeId + ']';
    // Built before the switch, so portWord() runs for node changes too, whatever their list holds.
    const std::string port = ChangeText::portWord(r.list) + ' ';
    switch (r.kind) {
    case NetworkChange::kNodeAdded:
        return "added node " + escaped(r.newPath) + id;
    case NetworkChange::kNodeRemoved:
        return "removed node " + escaped(r.path) + id;
    case NetworkChange::kNodeRenamed:
        return "renamed node " + escaped(r.path) + " -> " + escaped(r.newPath) + id;
    case NetworkChange::kNodeMoved:
        // A reorder under the same parent can leave both paths equal; then only the positions,
        // stored as text, show what changed.
        return "moved node " + escaped(r.path) + " -> " + escaped(r.newPath) + id + " (position " + *r.oldValue +
               " -> " + *r.newValue + ')';
    case NetworkChange::kNodeTypeChanged:
        return "changed type of node " + escaped(r.newPath) + id + ": " + quoted(*r.oldValue) + " -> " +
               quoted(*r.newValue);
    // The id is itself what changed, so both ids are written out and the usual bracketed one is
    // left off.
    case NetworkChange::kNodeIdChanged:
        return "changed id of root node " + escaped(r.newPath) + ": " + *r.oldValue + " -> " + *r.newValue;
    case NetworkChange::kCompoundAdded:
        return "made node " + escaped(r.newPath) + id + " a compound node";
    case NetworkChange::kCompoundRemoved:
        return "made node " + escaped(r.newPath) + id + " a plain node";
    case NetworkChange::kPortAdded:
        return "added " + port + escaped(r.newPath) + id;
    case NetworkChange::kPortRemoved:
        return "removed " + port + escaped(r.path) + id;
    case NetworkChange::kPortRenamed:
        return "renamed " + port + escaped(r.path) + " -> " + escaped(r.newPath) + id;
    case NetworkChange::kPortMoved:
        return "moved " + port + escaped(r.newPath) + id + " (position " + *r.oldValue + " -> " + *r.newValue + ')';
    case NetworkChange::kPortRetyped:
        return "changed data type of " + port + escaped(r.newPath) + id + ": " + dataTypeText(r.oldValue) + " -> " +
               dataTypeText(r.newValue);
    case NetworkChange::kPortDefaultChanged:
        return "changed default of " + port + escaped(r.newPath) + id + ": " + quoted(*r.oldValue) + " -> " +
               quoted(*r.newValue);
    case NetworkChange::kPortHiddenChanged:
        // Only the exact text "true" reads as hid; oldValue is not looked at.
        return (*r.newValue == "true" ? "hid " : "showed ") + port + escaped(r.newPath) + id;
    case NetworkChange::kMetadataChanged:
        // Metadata values are JSON literals, escaped already: "text", 1.5, [0, 1].
        if (!r.oldValue)
            return "set metadata " + quoted(r.key) + " of " + metadataOwner(r) + ": " + *r.newValue;
        // Past the first test oldValue is set, so a missing newValue means removal. For example,
        // none to 1.5 is "set", 1.5 to none is "removed" with "(was 1.5)", and 1.5 to 2 is
        // "changed".
        if (!r.newValue)
            return "removed metadata " + quoted(r.key) + " of " + metadataOwner(r) + " (was " + *r.oldValue + ')';
        return "changed metadata " + quoted(r.key) + " of " + metadataOwner(r) + ": " + *r.oldValue + " -> " +
               *r.newValue;
    case NetworkChange::kConnectionAdded:
    case NetworkChange::kConnectionRemoved:
        break;
    }
    // Both connection kinds share this line and differ in the verb only. The record's own list,
    // path and node id give the left end, the other* fields the right end.
    return std::string(r.kind == NetworkChange::kConnectionAdded ? "connected " : "disconnected ") +
           ChangeText::portEnd(r.list, r.path, r.nodeId) + " -> " +
           ChangeText::portEnd(r.otherList, r.otherPath, r.otherNodeId);
}

// Writes the comma first, so the object must already hold a member; toJson() ensures this by
// writing "kind" itself.
void appendField(std::string& out, const char* key, const std::string& value)
{
    out += ", ";
    TextEncoding::appendJsonString(out, key);
    out += ": ";
    TextEncoding::appendText(out, value.c_str());
}

} // namespace

NetworkChange::NetworkChange() : m_impl(new Impl) {}

// Copies the record into an Impl of its own, as each object deletes its Impl when destroyed.
NetworkChange::NetworkChange(const NetworkChange& other) : m_impl(new Impl(*other.m_impl)) {}

// Overwrites the record inside the existing Impl, so no ownership changes hands and
// self-assignment frees nothing.
NetworkChange& NetworkChange::operator=(const NetworkChange& other)
{
    *m_impl = *other.m_impl;
    return *this;
}

NetworkChange::~NetworkChange()
{
    delete m_impl;
}

NetworkChange::EKind NetworkChange::getKind() const
{
    return m_impl->record.kind;
}

const char* NetworkChange::getNodeId() const
{
    return m_impl->record.nodeId.c_str();
}

const char* NetworkChange::getPath() const
{
    return m_impl->record.path.c_str();
}

const char* NetworkChange::getNewPath() const
{
    return m_impl->record.newPath.c_str();
}

const char* NetworkChange::getList() const
{
    return m_impl->record.list.c_str();
}

const char* NetworkChange::getKey() const
{
    return m_impl->record.key.c_str();
}

const char* NetworkChange::getKeyOwner() const
{
    return m_impl->record.keyOwner.c_str();
}

// Null means the change has no old value, which differs from a pointer to an empty string.
const char* NetworkChange::getOldValue() const
{
    return m_impl->record.oldValue ? m_impl->record.oldValue->c_str() : nullptr;
}

const char* NetworkChange::getNewValue() const
{
    return m_impl->record.newValue ? m_impl->record.newValue->c_str() : nullptr;
}

const char* NetworkChange::getOtherNodeId() const
{
    return m_impl->record.otherNodeId.c_str();
}

const char* NetworkChange::getOtherPath() const
{
    return m_impl->record.otherPath.c_str();
}

const char* NetworkChange::getOtherList() const
{
    return m_impl->record.otherList.c_str();
}

// The line is built anew on each call and belongs to the caller, unlike the pointers from the
// getters.
std::string NetworkChange::describe() const
{
    return lineOf(m_impl->record);
}

std::string NetworkChange::toJson() const
{
    const ChangeRecord& r = m_impl->record;
    std::string out = "{\"kind\": ";
    TextEncoding::appendJsonString(out, kindName(r.kind));
    // The id and both paths are written for every kind, even when empty, so a reader can count on
    // these keys.
    appendField(out, "nodeId", r.nodeId);
    appendField(out, "path", r.path);
    appendField(out, "newPath", r.newPath);
    if (!r.list.empty())
        appendField(out, "list", r.list);
    // keyOwner decides for both fields: a key without an owner is not written.
    if (!r.keyOwner.empty()) {
        appendField(out, "keyOwner", r.keyOwner);
        appendField(out, "key", r.key);
    }
    // Tests presence, not emptiness: a value that was set but empty still gets its "old" field,
    // whereas an empty list name is left out above.
    if (r.oldValue)
        appendField(out, "old", *r.oldValue);
    if (r.newValue)
        appendField(out, "new", *r.newValue);
    // The other end's node id stands for the whole end: with it, path and list are written even if
    // empty; without it, none of the three.
    if (!r.otherNodeId.empty()) {
        appendField(out, "otherNodeId", r.otherNodeId);
        appendField(out, "otherPath", r.otherPath);
        appendField(out, "otherList", r.otherList);
    }
    out += '}';
    return out;
}

} // namespace Quorl
