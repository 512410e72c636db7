// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/JsonInput.h"

#include "format/FormatError.h"
#include "format/LineCountingBuffer.h"
#include "format/QuotedText.h"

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
    DocumentBuilder(int maxDepth, const LineCountingBuffer& input) : m_maxDepth(maxDepth), m_input(input) {}

    JsonDocument takeDocument() { return std::move(m_document); }

    // The JSON pointer of the element being read: in each open array the
    // element begun last, or the next one while none is being read; in each
    // open object the value of the last key, or the object itself between its
    // values. Keys are shown as messages show texts.
    std::string pointer() const
    {
        std::string text;
        for (const Open& open : m_open) {
            if (open.kind == Kind::Array && (open.started > 0 || open.between)) {
                text += '/' + std::to_string(open.between ? open.started : open.started - 1);
            } else if (open.kind == Kind::Object && !open.between) {
                text += '/';
                for (const char c : QuotedText::shown(m_document.keyText(open.key)))
                    text += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
            }
        }
        return text;
    }

    // Where the parser stands, for a message: "line 3, column 7 (in /root/name)",
    // or only the line and column at the top level.
    std::string place() const { return placeAt(m_input.consumed()); }
    std::string placeAt(std::size_t offset) const
    {
        const std::string where = pointer();
        return m_input.placeAfter(offset) + (where.empty() ? "" : " (in " + where + ")");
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
    bool binary(binary_t&) override { throw FormatError(place() + ": binary data is no JSON text"); }

    bool start_object(std::size_t) override { return open(Kind::Object); }
    bool start_array(std::size_t) override { return open(Kind::Array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& key) override
    {
        const std::optional<std::uint32_t> number = m_document.keyNumber(key);
        if (!number)
            throw FormatError(place() + ": more distinct keys than the reader can hold (" +
                              std::to_string(JsonDocument::kMaxKeys) + ")");
        Open& object = m_open.back();
        object.key = *number;
        object.between = false;
        const auto first = m_pending.begin() + static_cast<std::ptrdiff_t>(object.firstPending);
        if (std::any_of(first, m_pending.end(), [&](const Record& member) { return member.key() == object.key; }))
            throw FormatError(place() + ": the key " + QuotedText::quoted(key) + " appears twice in one object");
        if (m_pending.size() - object.firstPending >= kMaxObjectKeys)
            throw FormatError(place() + ": more keys than an object of a network file has (at most " +
                              std::to_string(kMaxObjectKeys) + ")");
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const Json::exception& error) override
    {
        // The parser gives a syntax error its line and column; a number out
        // of range gets them here, from where the parser stopped.
        std::string message = syntaxMessage(error);
        const std::size_t colon = message.find(": ");
        if (message.compare(0, 5, "line ") != 0 || colon == std::string::npos)
            throw FormatError(placeAt(position) + ": " + message);
        const std::string where = pointer();
        if (!where.empty())
            message.insert(colon, " (in " + where + ")");
        throw FormatError(message);
    }

private:
    struct Open {
        Kind kind;
        std::size_t firstPending; ///< where its elements start on the stack
        std::size_t started = 0;  ///< its elements so far, the one being read included
        std::uint32_t key = 0;    ///< in an object, the key of the value being read
        bool between = true;      ///< no element is being read: before the first, or after one ended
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
    // or number of the file: it is cut as every quoted text is.
    static void shortenQuotedToken(std::string& message, const std::string& opening, const std::string& closing)
    {
        const std::size_t at = message.find(opening);
        if (at == std::string::npos)
            return;
        const std::size_t start = at + opening.size();
        std::size_t end = message.find(closing, start);
        if (end == std::string::npos)
            end = message.rfind('\'');
        if (end == std::string::npos || end < start)
            return;
        const std::string token = QuotedText::shown(std::string_view(message).substr(start, end - start));
        message.replace(start, end - start, token);
    }

    std::uint32_t counted(std::size_t count, const char* what) const
    {
        if (count > JsonDocument::kMaxCount)
            throw FormatError(place() + ": more " + what + " than the reader can hold (" +
                              std::to_string(JsonDocument::kMaxCount) + ")");
        return static_cast<std::uint32_t>(count);
    }

    // Counts a new value in the container the parser stands in.
    void start()
    {
        if (m_open.empty())
            return;
        ++m_open.back().started;
        m_open.back().between = false;
    }

    // Puts a finished value where the parser stands: on the stack with the
    // key it is read under, or as the whole document.
    void place(Kind kind, Record record)
    {
        const std::uint32_t key = !m_open.empty() && m_open.back().kind == Kind::Object ? m_open.back().key : 0;
        record.keyAndKind = key << 3 | static_cast<std::uint32_t>(kind);
        if (m_open.empty()) {
            m_document.setRoot(record);
            return;
        }
        m_pending.push_back(record);
        m_open.back().between = true;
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
            throw FormatError(place() + ": the text nests deeper than " + std::to_string(m_maxDepth) +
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
    const LineCountingBuffer& m_input;
    JsonDocument m_document;
    std::vector<Open> m_open;
    std::vector<Record> m_pending; ///< the finished elements of the open containers
};

} // namespace

JsonDocument parseJson(std::istream& in, int maxDepth)
{
    // The parser reads through a buffer that counts lines, so that every error
    // can say where it is.
    LineCountingBuffer counting(*in.rdbuf());
    std::istream counted(&counting);
    DocumentBuilder builder(maxDepth, counting);
    Json::sax_parse(counted, &builder);
    return builder.takeDocument();
}

} // namespace Quorl
