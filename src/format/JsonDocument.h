// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_JSONDOCUMENT_H
#define QUORL_FORMAT_JSONDOCUMENT_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quorl {

class JsonValue;

/// A parsed JSON text, read-only and compact, as the reader holds a network
/// file while it builds. Every value is one record of 16 bytes; the elements
/// of an array and the members of an object lie side by side in blocks that
/// never move; strings lie in blocks of text; an object member names its key
/// by a number, and each distinct key is kept once. A network file of a
/// million nodes (550 MB of text) takes about 640 MB this way, where a tree of
/// separately allocated values took almost 3 GB.
class JsonDocument {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    /// One value; the parser fills it in.
    struct Record {
        union {
            bool boolean;
            std::int64_t integer;          ///< negative whole numbers
            std::uint64_t unsignedInteger; ///< whole numbers from 0
            double real;
            const char* text;       ///< strings
            const Record* elements; ///< arrays and objects
        };
        std::uint32_t count;      ///< strings: bytes; arrays and objects: elements
        std::uint32_t keyAndKind; ///< the key number above the kind's three bits

        Kind kind() const { return static_cast<Kind>(keyAndKind & 7u); }
        std::uint32_t key() const { return keyAndKind >> 3; }
    };

    /// The most bytes of a string, and elements of an array, that a record can count.
    static constexpr std::size_t kMaxCount = std::numeric_limits<std::uint32_t>::max();
    /// The most distinct keys a document can number.
    static constexpr std::size_t kMaxKeys = kMaxCount >> 3;

    /// The top-level value.
    JsonValue root() const;
    /// The text of key number `key`.
    std::string_view keyText(std::uint32_t key) const { return m_keys[key]; }

    // Building, for the parser.

    /// The number of `key`, the same for every occurrence of the same text;
    /// none for a new key when the document numbers kMaxKeys keys already.
    std::optional<std::uint32_t> keyNumber(const std::string& key);
    /// A copy of `text` (at most kMaxCount bytes) that stays where it is.
    const char* storeText(const std::string& text);
    /// A copy of `count` records (at most kMaxCount), side by side, that stays where it is.
    const Record* storeRecords(const Record* records, std::size_t count);
    void setRoot(const Record& record) { m_root = record; }

private:
    // Hands out runs of items that never move, from blocks of a fixed size; a
    // run of more than a quarter block gets a block of its own, so that little
    // is left unused at the ends of the blocks.
    template <class Item>
    class Blocks {
    public:
        Item* store(const Item* items, std::size_t count);

    private:
        static constexpr std::size_t kBlockBytes = 64 * 1024;
        static constexpr std::size_t kBlockItems = kBlockBytes / sizeof(Item);
        std::vector<std::unique_ptr<Item[]>> m_blocks;
        Item* m_free = nullptr;
        std::size_t m_left = 0;
    };

    Blocks<char> m_texts;
    Blocks<Record> m_records;
    std::vector<std::string_view> m_keys; ///< into m_texts
    std::unordered_map<std::string_view, std::uint32_t> m_keyNumbers;
    Record m_root{};
};

/// A view of one value of a JsonDocument, valid while the document lives.
class JsonValue {
public:
    using Kind = JsonDocument::Kind;

    JsonValue(const JsonDocument& document, const JsonDocument::Record& record)
        : m_document(&document),
          m_record(&record)
    {
    }

    Kind kind() const { return m_record->kind(); }
    /// A whole number, signed or not.
    bool isWholeNumber() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }

    bool boolean() const { return m_record->boolean; }
    std::int64_t integer() const { return m_record->integer; }
    std::uint64_t unsignedInteger() const { return m_record->unsignedInteger; }
    std::string_view string() const;
    /// A number as JSON text, in the form the writer of JSON values gives it
    /// ("7", "-1", "1.5").
    std::string numberText() const;

    /// The elements of an array, or the members of an object.
    std::size_t size() const { return m_record->count; }
    /// The element at `index` of an array, or the value of the member at `index` of an object.
    JsonValue element(std::size_t index) const { return JsonValue(*m_document, m_record->elements[index]); }
    /// The key of the member at `index` of an object.
    std::string_view key(std::size_t index) const { return m_document->keyText(m_record->elements[index].key()); }
    /// The value of the member `key` of an object, if it has one.
    std::optional<JsonValue> member(std::string_view key) const;

private:
    const JsonDocument* m_document;
    const JsonDocument::Record* m_record;
};

} // namespace Quorl

#endif
