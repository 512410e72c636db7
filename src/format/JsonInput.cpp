// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/JsonInput.h"

#include "format/FormatError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

using Json = nlohmann::json;
using Kind = JsonDocument::Kind;
using Record = JsonDocument::Record;

// Builds the document from the parser's events, element by element, so that
// an error can name the element it happened in and so that nesting and
// repeated keys are refused as soon as they appear. (The parser's own
// builder with a callback rescans a container at the end of each child, which
// takes quadratic time on long arrays.) The elements of the open containers
// wait on one stack; a container that closes moves its own into the document
// side by side.
class DocumentBuilder : public nlohmann::json_sax<Json> {
public:
    explicit DocumentBuilder(int maxDepth) : m_maxDepth(maxDepth) {}

    JsonDocument takeDocument() { return std::move(m_document); }

    // The JSON pointer of the element being read: the last key or position
    // of each open object and array.
    std::string pointer() const
    {
        std::string text;
        for (const Open& open : m_open) {
            if (open.kind == Kind::Array && open.started > 0) {
                text += '/' + std::to_string(open.started - 1);
            } else if (open.kind == Kind::Object && open.hasKey) {
                text += '/';
                for (const char c : m_document.keyText(open.key))
                    text += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
            }
        }
        return text;
    }

    bool null() override { return add(Kind::Null, Record{}); }
    bool boolean(bool value) override
    {
        Record record{};
        record.boolean = value;
        return add(Kind::Boolean, record);
    }
    bool number_integer(number_integer_t value) override
    {
        Record record{};
        record.integer = value;
        return add(Kind::Integer, record);
    }
    bool number_unsigned(number_unsigned_t value) override
    {
        Record record{};
        record.unsignedInteger = value;
        return add(Kind::Unsigned, record);
    }
    bool number_float(number_float_t value, const string_t&) override
    {
        Record record{};
        record.real = value;
        return add(Kind::Float, record);
    }
    bool string(string_t& value) override
    {
        Record record{};
        record.count = counted(value.size(), "bytes in one string");
        record.text = m_document.storeText(value);
        return add(Kind::String, record);
    }
    bool binary(binary_t&) override { throw FormatError(pointer() + ": binary data is no JSON text"); }

    bool start_object(std::size_t) override { return open(Kind::Object); }
    bool start_array(std::size_t) override { return open(Kind::Array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& key) override
    {
        const std::optional<std::uint32_t> number = m_document.keyNumber(key);
        if (!number)
            throw FormatError(pointer() + ": more distinct keys than the reader can hold (" +
                              std::to_string(JsonDocument::kMaxKeys) + ")");
        Open& object = m_open.back();
        object.key = *number;
        object.hasKey = true;
        const auto first = m_pending.begin() + static_cast<std::ptrdiff_t>(object.firstPending);
        if (std::any_of(first, m_pending.end(), [&](const Record& member) { return member.key() == object.key; }))
            throw FormatError(pointer() + ": the key \"" + key + "\" appears twice in one object");
        if (m_pending.size() - object.firstPending >= kMaxObjectKeys)
            throw FormatError(pointer() + ": more keys than an object of a network file has (at most " +
                              std::to_string(kMaxObjectKeys) + ")");
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const Json::exception& error) override
    {
        std::string message = syntaxMessage(error);
        const std::string where = pointer();
        const std::size_t colon = message.find(": ");
        if (message.compare(0, 5, "line ") != 0) // a number too large has no line
            message = (where.empty() ? std::string("the top level") : where) + ": " + message;
        else if (!where.empty() && colon != std::string::npos)
            message.insert(colon, " (in " + where + ")");
        throw FormatError(message);
    }

private:
    struct Open {
        Kind kind;
        std::size_t firstPending; ///< where its elements start on the stack
        std::size_t started = 0;  ///< its elements so far, the one being read included
        std::uint32_t key = 0;    ///< in an object, the key of the value being read
        bool hasKey = false;
    };

    // The parser's message without its own prefix: "line 2, column 5: syntax error ...".
    static std::string syntaxMessage(const Json::exception& error)
    {
        std::string message = error.what();
        const std::string marker = "parse error at ";
        const std::size_t at = message.find(marker);
        if (at != std::string::npos)
            message.erase(0, at + marker.size());
        else if (const std::size_t bracket = message.find("] "); bracket != std::string::npos)
            message.erase(0, bracket + 2);
        shortenQuotedToken(message, "last read: '", "'; expected ");
        shortenQuotedToken(message, "parsing '", "'");
        return message;
    }

    // The parser quotes the token it stopped in, which may be a whole string
    // or number of the file; a few dozen bytes of it show the place well enough.
    static void shortenQuotedToken(std::string& message, const std::string& opening, const std::string& closing)
    {
        constexpr std::size_t kShownBytes = 40;
        const std::size_t at = message.find(opening);
        if (at == std::string::npos)
            return;
        const std::size_t start = at + opening.size();
        std::size_t end = message.find(closing, start);
        if (end == std::string::npos)
            end = message.rfind('\'');
        if (end == std::string::npos || end < start || end - start <= kShownBytes)
            return;
        std::size_t cut = start + kShownBytes;
        while (cut > start && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
        message.replace(cut, end - cut, "...");
    }

    std::uint32_t counted(std::size_t count, const char* what) const
    {
        if (count > JsonDocument::kMaxCount)
            throw FormatError(pointer() + ": more " + what + " than the reader can hold (" +
                              std::to_string(JsonDocument::kMaxCount) + ")");
        return static_cast<std::uint32_t>(count);
    }

    // Counts a new value in the container the parser stands in.
    void start()
    {
        if (!m_open.empty())
            ++m_open.back().started;
    }

    // Puts a finished value where the parser stands: on the stack with the
    // key it is read under, or as the whole document.
    void place(Kind kind, Record record)
    {
        const std::uint32_t key = !m_open.empty() && m_open.back().kind == Kind::Object ? m_open.back().key : 0;
        record.keyAndKind = key << 3 | static_cast<std::uint32_t>(kind);
        if (m_open.empty())
            m_document.setRoot(record);
        else
            m_pending.push_back(record);
    }

    bool add(Kind kind, const Record& record)
    {
        start();
        place(kind, record);
        return true;
    }

    bool open(Kind kind)
    {
        if (static_cast<int>(m_open.size()) >= m_maxDepth)
            throw FormatError(pointer() + ": the text nests deeper than " + std::to_string(m_maxDepth) +
                              " levels, more than a network file can need");
        start();
        m_open.push_back(Open{kind, m_pending.size()});
        return true;
    }

    bool close()
    {
        const Open closed = m_open.back();
        Record record{};
        record.count = counted(m_pending.size() - closed.firstPending, "elements in one array");
        record.elements = m_document.storeRecords(m_pending.data() + closed.firstPending, record.count);
        m_pending.resize(closed.firstPending);
        m_open.pop_back();
        place(closed.kind, record);
        return true;
    }

    int m_maxDepth;
    JsonDocument m_document;
    std::vector<Open> m_open;
    std::vector<Record> m_pending; ///< the finished elements of the open containers
};

} // namespace

JsonDocument parseJson(std::istream& in, int maxDepth)
{
    DocumentBuilder builder(maxDepth);
    Json::sax_parse(in, &builder);
    return builder.takeDocument();
}

} // namespace Quorl
