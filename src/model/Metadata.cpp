// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/HostEditorNotifier.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include "foundation/RecordPool.h"
#include "foundation/Utf8.h"
#include "model/MetadataChange.h"
#include "model/MetadataTable.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quorl {

namespace {

struct Entry {
    std::string key;
    MetadataValue value;
};

bool keyBefore(const Entry& entry, const char* key)
{
    return std::strcmp(entry.key.c_str(), key) < 0;
}

} // namespace

using Entries = std::vector<Entry, PoolAllocator<Entry>>;

struct Metadata::Impl {
    // Sorted by key, byte-wise; each key once.
    Entries entries;
    // The object this map belongs to: at most one is set, none for a copy.
    Node* node = nullptr;
    Port* port = nullptr;
    Compound* compound = nullptr;

    Entries::iterator find(const char* key)
    {
        const auto at = std::lower_bound(entries.begin(), entries.end(), key, keyBefore);
        return at != entries.end() && at->key == key ? at : entries.end();
    }
};

namespace {

// The node whose editors hear of changes to `metadata`, null when it has none
// (a copy, a port in no node's list).
AddRefWrapper<Node> announcingNode(const Metadata& metadata)
{
    if (AddRefWrapper<Node> node = metadata.getNode())
        return node;
    if (AddRefWrapper<Port> port = metadata.getPort())
        return port->getParentNode();
    if (AddRefWrapper<Compound> compound = metadata.getCompound())
        return compound->getAsNode();
    return AddRefWrapper<Node>();
}

void announce(const Metadata& metadata, EMetadataChangeType type, const char* key)
{
    // Our handles keep the owner and its node alive for the whole delivery.
    const AddRefWrapper<Port> port = metadata.getPort();
    const AddRefWrapper<Compound> compound = metadata.getCompound();
    if (const AddRefWrapper<Node> node = announcingNode(metadata)) {
        // The key may be the one being removed: the editors get a copy.
        const std::string announced = key;
        node->notifyMetadataChange(type, metadata, announced.c_str());
    }
}

} // namespace

Metadata::Metadata() : m_impl(newRecord<Impl>()) {}

Metadata::Metadata(const Metadata& other) : m_impl(newRecord<Impl>())
{
    m_impl->entries = other.m_impl->entries;
}

Metadata::~Metadata()
{
    deleteRecord(m_impl);
}

Metadata& Metadata::operator=(const Metadata& other)
{
    if (this == &other)
        return *this;
    for (const std::string& key : keys()) {
        if (!other.get(key.c_str()))
            remove(key.c_str());
    }
    for (const Entry& entry : other.m_impl->entries)
        set(entry.key.c_str(), entry.value);
    return *this;
}

bool Metadata::set(const char* key, const MetadataValue& value)
{
    if (!isValidKey(key) || !value.isValid())
        return false;
    Entries& entries = m_impl->entries;
    const auto at = std::lower_bound(entries.begin(), entries.end(), key, keyBefore);
    const bool found = at != entries.end() && at->key == key;
    if (found && at->value == value)
        return true;
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Set metadata");
    std::optional<MetadataValue> before;
    if (found) {
        if (recorder)
            before = at->value;
        at->value = value;
    } else {
        entries.insert(at, Entry{key, value});
    }
    if (recorder)
        recorder->record(metadataChange(*this, key, std::move(before)));
    announce(*this, kMetadataSet, key);
    return true;
}

const MetadataValue* Metadata::get(const char* key) const
{
    if (!key)
        return nullptr;
    const auto at = m_impl->find(key);
    return at != m_impl->entries.end() ? &at->value : nullptr;
}

bool Metadata::remove(const char* key)
{
    if (!key)
        return false;
    const auto at = m_impl->find(key);
    if (at == m_impl->entries.end())
        return false;
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Remove metadata");
    // Announced after the entry went, with the key kept until then.
    const std::string removed = std::move(at->key);
    std::optional<MetadataValue> before;
    if (recorder)
        before = std::move(at->value);
    m_impl->entries.erase(at);
    if (recorder)
        recorder->record(metadataChange(*this, removed.c_str(), std::move(before)));
    announce(*this, kMetadataRemoved, removed.c_str());
    return true;
}

std::vector<std::string> Metadata::keys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_impl->entries.size());
    for (const Entry& entry : m_impl->entries)
        keys.push_back(entry.key);
    return keys;
}

int Metadata::size() const
{
    return static_cast<int>(m_impl->entries.size());
}

bool Metadata::operator==(const Metadata& other) const
{
    const Entries& mine = m_impl->entries;
    const Entries& theirs = other.m_impl->entries;
    return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                      [](const Entry& a, const Entry& b) { return a.key == b.key && a.value == b.value; });
}

bool Metadata::operator!=(const Metadata& other) const
{
    return !(*this == other);
}

bool Metadata::isValidKey(const char* key)
{
    return key && *key && Utf8::isWellFormed(key);
}

AddRefWrapper<Node> Metadata::getNode() const
{
    return AddRefWrapper<Node>(m_impl->node);
}

AddRefWrapper<Port> Metadata::getPort() const
{
    return AddRefWrapper<Port>(m_impl->port);
}

AddRefWrapper<Compound> Metadata::getCompound() const
{
    return AddRefWrapper<Compound>(m_impl->compound);
}

namespace {

// Owners and their metadata, held in the table's own entries (which stay where
// they are as the table grows), in pooled memory like the records.
using Table = std::unordered_map<const void*, Metadata, std::hash<const void*>, std::equal_to<const void*>,
                                 PoolAllocator<std::pair<const void* const, Metadata>>>;

// Never destroyed: objects may be released by static destructors of the host
// that run after the library's own.
Table& table()
{
    static auto* const owners = new Table;
    return *owners;
}

} // namespace

// The one way to a bound map: the table's functions below.
struct MetadataBinding {
    static Metadata& make(const void* owner, Node* node, Port* port, Compound* compound);
};

Metadata& MetadataBinding::make(const void* owner, Node* node, Port* port, Compound* compound)
{
    const auto [entry, made] = table().try_emplace(owner);
    Metadata& metadata = entry->second;
    if (made) {
        metadata.m_impl->node = node;
        metadata.m_impl->port = port;
        metadata.m_impl->compound = compound;
    }
    return metadata;
}

namespace MetadataTable {

Metadata& of(Node& owner)
{
    return MetadataBinding::make(&owner, &owner, nullptr, nullptr);
}

Metadata& of(Port& owner)
{
    return MetadataBinding::make(&owner, nullptr, &owner, nullptr);
}

Metadata& of(Compound& owner)
{
    return MetadataBinding::make(&owner, nullptr, nullptr, &owner);
}

const Metadata& peek(const void* owner)
{
    static const Metadata empty;
    const Table& owners = table();
    if (owners.empty())
        return empty;
    const auto found = owners.find(owner);
    return found != owners.end() ? found->second : empty;
}

void release(const void* owner)
{
    Table& owners = table();
    if (owners.empty())
        return;
    owners.erase(owner);
}

} // namespace MetadataTable

} // namespace Quorl
