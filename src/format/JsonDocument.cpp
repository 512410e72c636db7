// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Quorl {

// Keeps the strings and records of a parsed JSON text in blocks and reads them back through light
// views. Both go through store(), which copies a run into the current block or one of its own, at
// an address that holds even when the document is moved. Keys are numbered in order of first
// appearance, so a number is also the index of its text. string() and member() do not check the
// kind, so the caller must know it.
template <class Item>
Item* JsonDocument::Blocks<Item>::store(const Item* items, std::size_t count)
{
    if (count == 0)
        return nullptr;
    Item* run = nullptr;
    // For 16-byte records a block holds 4096, so a run of 1025 gets its own block.
    if (count > kBlockItems / 4) {
        // A block of its own; the current block keeps its free end.
        m_blocks.emplace_back(new Item[count]);
        run = m_blocks.back().get();
    } else {
        if (count > m_left) {
            m_blocks.emplace_back(new Item[kBlockItems]);
            m_free = m_blocks.back().get();
            m_left = kBlockItems;
        }
        run = m_free;
        m_free += count;
        m_left -= count;
    }
    std::copy(items, items + count, run);
    return run;
}

// The records are most of the memory of a parsed file.
static_assert(sizeof(JsonDocument::Record) == 16, "a value takes 16 bytes");

JsonValue JsonDocument::root() const
{
    return JsonValue(*this, m_root);
}

std::optional<std::uint32_t> JsonDocument::keyNumber(const std::string& key)
{
    const auto found = m_keyNumbers.find(key);
    if (found != m_keyNumbers.end())
        return found->second;
    if (m_keys.size() >= kMaxKeys)
        return std::nullopt;
    // The map's key is a view, so it must point at the stored copy, not at the caller's string.
    const std::string_view stored(storeText(key), key.size());
    const auto number = static_cast<std::uint32_t>(m_keys.size());
    m_keys.push_back(stored);
    m_keyNumbers.emplace(stored, number);
    return number;
}

const char* JsonDocument::storeText(const std::string& text)
{
    return m_texts.store(text.data(), text.size());
}

const JsonDocument::Record* JsonDocument::storeRecords(const Record* records, std::size_t count)
{
    return m_records.store(records, count);
}

std::string_view JsonValue::string() const
{
    // An empty string has a null text pointer, because store() returns null for a count of 0.
    return m_record->count == 0 ? std::string_view() : std::string_view(m_record->text, m_record->count);
}

std::string JsonValue::numberText() const
{
    switch (kind()) {
    case Kind::Integer:
        return std::to_string(m_record->integer);
    case Kind::Unsigned:
        return std::to_string(m_record->unsignedInteger);
    default:
        break;
    }
    return nlohmann::json(m_record->real).dump();
}

std::optional<JsonValue> JsonValue::member(std::string_view key) const
{
    for (std::size_t index = 0; index < size(); ++index) {
        if (this->key(index) == key)
            return element(index);
    }
    return std::nullopt;
}

} // namespace Quorl
