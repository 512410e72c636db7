// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/JsonStream.h"

#include "format/FormatError.h"
#include "format/QuotedText.h"
#include "format/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

namespace Quorl {

namespace {

// Reads tokens through a window on the source: m_at walks the buffered bytes, and fill fetches
// more once m_at reaches m_end. The token readers start with peek, directly or through consume and
// expect, which passes over whitespace and counts lines. Strings are returned as views of the
// buffer where possible; other strings, and the text of numbers, are gathered in m_text, which the
// next such token overwrites. m_dropped turns buffer positions into offsets in the whole text,
// from which messages get their column. Syntax errors go through syntaxError to failHere, which
// throws.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A byte that a string may hold as it stands, without a second look: printable
// ASCII that is neither a quote nor a backslash.
bool isPlain(char c)
{
    // Where char is signed, bytes from 0x80 up are negative, so the range is tested on the
    // unsigned value.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
}

// Takes a code point that is no surrogate; escape has combined or refused those. 0xE9, for
// example, takes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

// A chunk size of 0 becomes 1, so that fill always has room to read into. The place is kept by
// pointer and must live as long as messages may name it.
JsonStream::JsonStream(std::streambuf& source, const ElementPlace& place, std::size_t chunkBytes)
    : m_source(source),
      m_place(&place),
      m_chunkBytes(std::clamp<std::size_t>(chunkBytes, 1, kChunkBytes))
{
    m_buffer.resize(m_chunkBytes);
}

bool JsonStream::fill()
{
    if (m_at < m_end)
        return true;
    if (m_ended)
        return false;
    // Without recording, the used-up bytes are overwritten, so views into the buffer end here.
    // With recording, new bytes go behind the old ones and m_dropped stays as it is.
    if (!m_recording) {
        m_dropped += m_end;
        m_at = m_end = 0;
    } else if (m_buffer.size() - m_end < m_chunkBytes) {
        m_buffer.resize(m_buffer.size() + m_chunkBytes);
    }
    const std::streamsize read =
        m_source.sgetn(m_buffer.data() + m_end, static_cast<std::streamsize>(m_buffer.size() - m_end));
    // The end is remembered, so the source is not asked again.
    if (read <= 0) {
        m_ended = true;
        return false;
    }
    m_end += static_cast<std::size_t>(read);
    return true;
}

void JsonStream::skipWhitespace()
{
    while (fill()) {
        const char c = m_buffer[m_at];
        if (c == '\n') {
            ++m_line;
            // An offset in the whole text, which stays right when the buffer is refilled. Counting
            // lines here is enough, as a raw newline inside a string is refused.
            m_lineStart = m_dropped + m_at + 1;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            return;
        }
        ++m_at;
    }
}

char JsonStream::peek()
{
    skipWhitespace();
    return m_at < m_end ? m_buffer[m_at] : '\0';
}

bool JsonStream::consume(char c)
{
    // peek also gives '\0' at the end of the text, so the second test keeps m_at from moving past
    // m_end.
    if (peek() != c || m_at == m_end)
        return false;
    ++m_at;
    return true;
}

void JsonStream::expect(char c, const char* what)
{
    if (!consume(c))
        syntaxError(std::string("expected ") + what);
}

void JsonStream::syntaxError(const std::string& what) const
{
    std::string found;
    if (m_at < m_end) {
        const auto byte = static_cast<unsigned char>(m_buffer[m_at]);
        found =
            byte >= 0x20 && byte < 0x7F ? std::string("'") + m_buffer[m_at] + "'" : "the byte " + std::to_string(byte);
    } else {
        found = "the end of the text";
    }
    failHere("syntax error: " + what + ", found " + found);
}

void JsonStream::failHere(const std::string& message) const
{
    const std::string where = m_place->pointer();
    throw FormatError(place() + (where.empty() ? std::string() : " (in " + where + ")") + ": " + message);
}

std::string JsonStream::nextPlace()
{
    skipWhitespace();
    return place();
}

std::string JsonStream::place() const
{
    // Columns count bytes from 1: in "{\n  x" the line starts at offset 2 and x lies at offset 4,
    // so its column is 3.
    const std::uint64_t column = m_dropped + m_at - m_lineStart + 1;
    return "line " + std::to_string(m_line) + ", column " + std::to_string(column);
}

std::string_view JsonStream::string()
{
    expect('"', "a string");
    // Most strings are plain and lie in the buffer whole: a view of them.
    const std::size_t start = m_at;
    // Stays within the buffered bytes, since a refill could overwrite the start of the string.
    while (m_at < m_end && isPlain(m_buffer[m_at]))
        ++m_at;
    // The postfix increment consumes the closing quote but leaves it out of the view.
    if (m_at < m_end && m_buffer[m_at] == '"')
        return std::string_view(m_buffer.data() + start, m_at++ - start);
    // The part scanned so far is saved before slowString calls fill, which may overwrite it.
    m_text.assign(m_buffer.data() + start, m_at - start);
    slowString();
    return m_text;
}

void JsonStream::slowString()
{
    std::size_t firstByte = m_text.size(); // where the bytes that need a UTF-8 check start
    bool needsCheck = false;
    while (true) {
        if (!fill())
            syntaxError("expected the end of the string");
        const char c = m_buffer[m_at];
        if (c == '"') {
            ++m_at;
            break;
        }
        if (c == '\\') {
            ++m_at;
            escape();
        } else if (static_cast<unsigned char>(c) < 0x20) {
            syntaxError("a control character must be escaped in a string");
        } else {
            if (static_cast<unsigned char>(c) >= 0x80 && !needsCheck) {
                needsCheck = true;
                firstByte = m_text.size();
            }
            m_text += c;
            ++m_at;
        }
    }
    // Escapes make well-formed UTF-8 only, so checking what follows the first raw
    // byte above ASCII is enough.
    if (needsCheck && !TextEncoding::isValidUtf8(m_text.substr(firstByte)))
        syntaxError("the string is not well-formed UTF-8");
}

unsigned JsonStream::hexQuad()
{
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
        if (!fill())
            syntaxError("expected four hexadecimal digits after \\u");
        const char c = m_buffer[m_at];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            syntaxError("expected four hexadecimal digits after \\u");
        // Each digit shifts the earlier ones up four bits: 00e9 gives 0, 0, 0xE, 0xE9.
        code = code << 4 | digit;
        ++m_at;
    }
    return code;
}

void JsonStream::escape()
{
    if (!fill())
        syntaxError("expected an escape after \\");
    const char c = m_buffer[m_at];
    const char* const from = "\"\\/bfnrt";
    const char* const to = "\"\\/\b\f\n\r\t";
    // The two tables run in parallel: 'n' at index 5 gives the newline at index 5. strchr would
    // also match the terminator, so a zero byte is kept out first.
    if (const char* found = c != '\0' ? std::strchr(from, c) : nullptr) {
        m_text += to[found - from];
        ++m_at;
        return;
    }
    if (c != 'u')
        syntaxError("expected an escape after \\");
    ++m_at;
    unsigned code = hexQuad();
    if (code >= 0xDC00 && code <= 0xDFFF)
        syntaxError("a low surrogate \\u" + std::to_string(code) + " without a high one");
    if (code >= 0xD800 && code <= 0xDBFF) {
        if (!fill() || m_buffer[m_at] != '\\')
            syntaxError("a high surrogate must be followed by a low one");
        ++m_at;
        if (!fill() || m_buffer[m_at] != 'u')
            syntaxError("a high surrogate must be followed by a low one");
        ++m_at;
        const unsigned low = hexQuad();
        if (low < 0xDC00 || low > 0xDFFF)
            syntaxError("a high surrogate must be followed by a low one");
        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(m_text, code);
}

JsonStream::Number JsonStream::number()
{
    const char first = peek();
    if (first != '-' && !isDigit(first))
        syntaxError("expected a number");
    // The spelling is copied because a number may run across a refill, while from_chars needs it
    // in one piece.
    m_text.clear();
    const auto take = [&] {
        m_text += m_buffer[m_at++];
        return fill();
    };
    const auto digits = [&](const char* what) {
        if (!fill() || !isDigit(m_buffer[m_at]))
            syntaxError(what);
        while (fill() && isDigit(m_buffer[m_at]))
            take();
    };
    Number number;
    number.negative = first == '-';
    if (number.negative)
        take();
    // A leading zero stands alone: of 01 only the 0 is taken, and the 1 stays unread for the
    // caller's next read.
    if (fill() && m_buffer[m_at] == '0') {
        take();
    } else {
        digits("expected a digit");
    }
    if (fill() && m_buffer[m_at] == '.') {
        number.pointOrExponent = true;
        take();
        digits("expected a digit after the decimal point");
    }
    if (fill() && (m_buffer[m_at] == 'e' || m_buffer[m_at] == 'E')) {
        number.pointOrExponent = true;
        take();
        if (fill() && (m_buffer[m_at] == '+' || m_buffer[m_at] == '-'))
            take();
        digits("expected a digit in the exponent");
    }
    const char* const begin = m_text.data();
    const char* const end = begin + m_text.size();
    if (!number.pointOrExponent) {
        // from_chars accepts no minus for an unsigned type, so the sign is skipped and stays in
        // number.negative. 18446744073709551616 is one too large for 64 bits: whole stays false
        // and only value holds it.
        const std::from_chars_result parsed = std::from_chars(begin + (number.negative ? 1 : 0), end, number.magnitude);
        number.whole = parsed.ec == std::errc();
    }
    const std::from_chars_result real = std::from_chars(begin, end, number.value);
    // A whole number is at most about 1.8e19 and fits a double; 1e999 does not and throws.
    if (real.ec == std::errc::result_out_of_range && !number.whole)
        failHere("number overflow parsing '" + QuotedText::shown(m_text) + "'");
    return number;
}

// Callers have peeked at the first letter, so whitespace is already behind. Matching letters are
// consumed one by one, so for "trux" the error stands at the x.
void JsonStream::keyword(const char* word)
{
    for (const char* c = word; *c; ++c) {
        if (!fill() || m_buffer[m_at] != *c)
            syntaxError(std::string("expected ") + word);
        ++m_at;
    }
}

bool JsonStream::boolean()
{
    const char c = peek();
    if (c == 't') {
        keyword("true");
        return true;
    }
    if (c == 'f') {
        keyword("false");
        return false;
    }
    syntaxError("expected true or false");
}

void JsonStream::null()
{
    if (peek() != 'n')
        syntaxError("expected null");
    keyword("null");
}

void JsonStream::expectEnd()
{
    skipWhitespace();
    if (m_at < m_end)
        syntaxError("expected the end of the text");
}

std::string JsonStream::takeRecorded()
{
    m_recording = false;
    // Recording has kept the buffer from its first byte, so its first m_end bytes are the text
    // read so far, whatever m_at is.
    std::string recorded(m_buffer.data(), m_end);
    m_buffer.clear();
    m_at = m_end = 0;
    // With the buffer emptied, this makes fill report the end instead of reading on.
    m_ended = true;
    return recorded;
}

} // namespace Quorl
