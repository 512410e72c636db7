// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/ElementLocation.h"

#include "format/JsonStream.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace Quorl {

namespace {

// Messages of the second reading are never shown: it only looks for a place.
class NoPlace : public ElementPlace {
public:
    std::string pointer() const override { return std::string(); }
};

// After '{' or ',' in an object: reads the member's key and its ':'.
std::string_view memberKey(JsonStream& json)
{
    const std::string_view key = json.string();
    json.expect(':', "':'");
    return key;
}

// Reads past one value of any kind and depth; containers are tracked on a
// stack of their closing characters rather than by recursion, so that a deep
// text costs no stack.
void skipValue(JsonStream& json)
{
    std::vector<char> closers;
    while (true) {
        const char next = json.peek();
        if (next == '{' || next == '[') {
            json.expect(next, "a value");
            const char closer = next == '{' ? '}' : ']';
            if (!json.consume(closer)) {
                closers.push_back(closer);
                if (closer == '}')
                    memberKey(json);
                continue;
            }
        } else if (next == '"') {
            json.string();
        } else if (next == 't' || next == 'f') {
            json.boolean();
        } else if (next == 'n') {
            json.null();
        } else {
            json.number();
        }
        // A value ended: close what ends with it, or go on to the next member.
        while (true) {
            if (closers.empty())
                return;
            if (!json.consume(closers.back()))
                break;
            closers.pop_back();
        }
        json.expect(',', "','");
        if (closers.back() == '}')
            memberKey(json);
    }
}

// Follows `path` from the top of the text; true when the reader stands at the
// start of the element it leads to or, for an element that never began (a
// port with no name), at the end of the array or object where it was to come.
bool follow(JsonStream& json, const std::vector<ElementError::Step>& path)
{
    for (const ElementError::Step& step : path) {
        const bool last = &step == &path.back();
        if (step.isKey) {
            json.expect('{', "an object");
            for (bool first = true;; first = false) {
                if (json.peek() == '}')
                    return last;
                if (!first)
                    json.expect(',', "','");
                // A key is kept as a C string on the way: up to a NUL it holds.
                const std::string_view key = memberKey(json);
                if (key.substr(0, key.find('\0')) == step.key)
                    break;
                skipValue(json);
            }
        } else {
            json.expect('[', "an array");
            for (std::size_t position = 0; position < step.position; ++position) {
                if (json.peek() == ']')
                    return last;
                skipValue(json);
                json.expect(',', "','");
            }
            if (json.peek() == ']')
                return last;
        }
    }
    return true;
}

// The place of the element `path` leads to, reading `text` again from `start`.
std::optional<std::string> placeOf(const std::vector<ElementError::Step>& path, std::streambuf& text,
                                   std::streampos start)
{
    if (start == std::streampos(-1) || text.pubseekpos(start, std::ios::in) != start)
        return std::nullopt;
    // The reader of version 1 files passes over a byte order mark.
    char opening[3] = {};
    if (text.sgetn(opening, 3) != 3 || std::memcmp(opening, "\xEF\xBB\xBF", 3) != 0)
        text.pubseekpos(start, std::ios::in);
    const NoPlace noPlace;
    JsonStream json(text, noPlace);
    if (!follow(json, path))
        return std::nullopt;
    return json.nextPlace();
}

} // namespace

std::string locatedMessage(const ElementError& error, std::streambuf& text, std::streampos start)
{
    try {
        if (const std::optional<std::string> place = placeOf(error.path(), text, start))
            return *place + (error.pointer().empty() ? "" : " (in " + error.pointer() + ")") + ": " + error.problem();
    } catch (const FormatError&) {
        // The text changed since it was read: it has no place for the element.
    } catch (const std::ios_base::failure&) {
        // It cannot be read a second time.
    }
    return error.what();
}

} // namespace Quorl
