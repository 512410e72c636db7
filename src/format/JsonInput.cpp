// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/JsonInput.h"

#include "format/FormatError.h"

#include <cstddef>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

using Json = JsonDocument;

// Builds the document from the parser's events, element by element, so that
// an error can name the element it happened in and so that nesting and
// repeated keys are refused as soon as they appear. (The parser's own
// builder with a callback rescans a container at the end of each child, which
// takes quadratic time on long arrays.)
class DocumentBuilder : public nlohmann::json_sax<Json> {
public:
    explicit DocumentBuilder(int maxDepth) : m_maxDepth(maxDepth) {}

    Json takeDocument() { return std::move(m_document); }

    // The JSON pointer of the element being read: the last key or position
    // of each open object and array.
    std::string pointer() const
    {
        std::string text;
        for (const Open& open : m_open) {
            if (open.container->is_array() && !open.container->empty()) {
                text += '/' + std::to_string(open.container->size() - 1);
            } else if (open.container->is_object() && open.hasKey) {
                text += '/';
                for (const char c : open.key)
                    text += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
            }
        }
        return text;
    }

    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool value) override { return add(Json(value)); }
    bool number_integer(number_integer_t value) override { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return add(Json(value)); }
    bool string(string_t& value) override { return add(Json(std::move(value))); }
    bool binary(binary_t&) override { throw FormatError(pointer() + ": binary data is no JSON text"); }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& key) override
    {
        Open& object = m_open.back();
        object.key = std::move(key);
        object.hasKey = true;
        if (object.container->contains(object.key))
            throw FormatError(pointer() + ": the key \"" + object.key + "\" appears twice in one object");
        if (object.container->size() >= kMaxObjectKeys)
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
        Json* container;
        std::string key; ///< in an object, the key of the value being read
        bool hasKey;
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

    // Puts `value` where the parser stands and returns where it went. A
    // container keeps its place while it is open: its parent grows only after
    // it is closed.
    Json* place(Json&& value)
    {
        if (m_open.empty()) {
            m_document = std::move(value);
            return &m_document;
        }
        Json& parent = *m_open.back().container;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        return &(parent[m_open.back().key] = std::move(value));
    }

    bool add(Json&& value)
    {
        place(std::move(value));
        return true;
    }

    bool open(Json&& container)
    {
        if (static_cast<int>(m_open.size()) >= m_maxDepth)
            throw FormatError(pointer() + ": the text nests deeper than " + std::to_string(m_maxDepth) +
                              " levels, more than a network file can need");
        Json* placed = place(std::move(container));
        m_open.push_back(Open{placed, {}, false});
        return true;
    }

    bool close()
    {
        m_open.pop_back();
        return true;
    }

    int m_maxDepth;
    Json m_document;
    std::vector<Open> m_open;
};

} // namespace

JsonDocument parseJson(std::istream& in, int maxDepth)
{
    DocumentBuilder builder(maxDepth);
    Json::sax_parse(in, &builder);
    return builder.takeDocument();
}

} // namespace Quorl
