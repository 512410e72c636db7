// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/JsonInput.h"

#include "format/FormatError.h"

#include <cstddef>
#include <istream>
#include <string>
#include <unordered_set>
#include <vector>

namespace Quorl {

namespace {

// Follows the parser from event to event, so that an error can name the
// element it happened in and so that nesting and repeated keys are refused
// as soon as they appear.
class ParseTracker {
public:
    explicit ParseTracker(int maxDepth) : m_maxDepth(maxDepth) {}

    bool onEvent(nlohmann::json::parse_event_t event, const nlohmann::json& parsed)
    {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            enterElement();
            if (static_cast<int>(m_open.size()) >= m_maxDepth)
                throw FormatError(pointer() + ": the text nests deeper than " + std::to_string(m_maxDepth) +
                                  " levels, more than a network file can need");
            m_open.push_back(Open{event == Event::array_start, 0, {}, {}});
            break;
        case Event::key: {
            Open& object = m_open.back();
            object.key = parsed.get<std::string>();
            if (!object.keys.insert(object.key).second)
                throw FormatError(pointer() + ": the key \"" + object.key + "\" appears twice in one object");
            break;
        }
        case Event::value:
            enterElement();
            break;
        case Event::object_end:
        case Event::array_end:
            m_open.pop_back();
            break;
        }
        return true;
    }

    // The JSON pointer of the element being read: the last key or position
    // of each open object and array.
    std::string pointer() const
    {
        std::string text;
        for (const Open& open : m_open) {
            if (open.isArray && open.elements > 0) {
                text += '/' + std::to_string(open.elements - 1);
            } else if (!open.isArray && !open.keys.empty()) {
                text += '/';
                for (const char c : open.key)
                    text += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
            }
        }
        return text;
    }

private:
    struct Open {
        bool isArray;
        std::size_t elements;
        std::string key;
        std::unordered_set<std::string> keys;
    };

    void enterElement()
    {
        if (!m_open.empty() && m_open.back().isArray)
            ++m_open.back().elements;
    }

    int m_maxDepth;
    std::vector<Open> m_open;
};

// The parser's message without its own prefix: "line 2, column 5: syntax error ...".
std::string syntaxMessage(const nlohmann::json::exception& error)
{
    std::string message = error.what();
    const std::string marker = "parse error at ";
    const std::size_t at = message.find(marker);
    if (at != std::string::npos)
        return message.substr(at + marker.size());
    const std::size_t bracket = message.find("] ");
    return bracket == std::string::npos ? message : message.substr(bracket + 2);
}

} // namespace

nlohmann::json parseJson(std::istream& in, int maxDepth)
{
    ParseTracker tracker(maxDepth);
    try {
        return nlohmann::json::parse(in, [&tracker](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            return tracker.onEvent(event, parsed);
        });
    } catch (const nlohmann::json::exception& error) {
        std::string message = syntaxMessage(error);
        const std::string where = tracker.pointer();
        const std::size_t colon = message.find(": ");
        if (!where.empty() && colon != std::string::npos && message.compare(0, 5, "line ") == 0)
            message.insert(colon, " (in " + where + ")");
        throw FormatError(message);
    }
}

} // namespace Quorl
